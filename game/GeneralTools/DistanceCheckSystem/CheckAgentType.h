#pragma once
// Agent type of a distance-check agent: a designer-defined value named in "Enums/CheckAgentTypeEnum".
// Held inline by agents; its Value selects the pattern subscriptions of the system. Any thread.

#include "engine/serialization/Archive.h"

#include <string>

class CheckAgentType
{
public:
    CheckAgentType() = default;
    explicit CheckAgentType(int value) : Value(value) {}

    int Value = 0;

    std::string GetAssociatedScriptableName() const { return "Enums/CheckAgentTypeEnum"; }
    void Serialize(Engine::Archive& archive) { archive.Field("Value", Value); }

    friend bool operator==(const CheckAgentType& a, const CheckAgentType& b) { return a.Value == b.Value; }
    friend bool operator==(const CheckAgentType& a, int value) { return a.Value == value; }
};
