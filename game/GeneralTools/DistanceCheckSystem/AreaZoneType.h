#pragma once
// Zone type of a distance-check area: a designer-defined value named in "Enums/AreaZoneTypeEnum".
// Held inline by areas and by the components that filter areas on it; compares by Value. Any thread.

#include "engine/serialization/Archive.h"

#include <string>

class AreaZoneType
{
public:
    AreaZoneType() = default;
    explicit AreaZoneType(int value) : Value(value) {}

    int Value = 0;

    std::string GetAssociatedScriptableName() const { return "Enums/AreaZoneTypeEnum"; }
    void Serialize(Engine::Archive& archive) { archive.Field("Value", Value); }

    friend bool operator==(const AreaZoneType& a, const AreaZoneType& b) { return a.Value == b.Value; }
    friend bool operator==(const AreaZoneType& a, int value) { return a.Value == value; }
};
