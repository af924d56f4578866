#pragma once
// The zone type of a distance-check area: what kind of place it marks (hub, hide zone, checkpoint...).
// Its names and values are designer data in the list asset "Enums/AreaZoneTypeEnum". A plain value; any thread.

#include "GeneralTools/ScriptableEnum/ScriptableEnum.h"

class AreaZoneType final : public ScriptableEnum
{
public:
    AreaZoneType() = default;
    explicit AreaZoneType(int value) { Value = value; }

    std::string_view GetAssociatedScriptableName() const override { return "Enums/AreaZoneTypeEnum"; }
};
