#pragma once
// The agent type of a distance-check agent: what kind of thing moves through the areas (the player, pedestrians...).
// Its names and values are designer data in the list asset "Enums/CheckAgentTypeEnum". A plain value; any thread.

#include "GeneralTools/ScriptableEnum/ScriptableEnum.h"

class CheckAgentType final : public ScriptableEnum
{
public:
    CheckAgentType() = default;
    explicit CheckAgentType(int value) { Value = value; }

    std::string_view GetAssociatedScriptableName() const override { return "Enums/CheckAgentTypeEnum"; }
};
