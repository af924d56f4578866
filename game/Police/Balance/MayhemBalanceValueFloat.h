#pragma once
// One row of a combo-keyed balance table with a float value: from `ComboScore` combo points on, the unit takes
// `Value`. Plain data inside the mayhem balance records that own the tables; read on the main thread.

#include "engine/serialization/Archive.h"

#include <cstdint>

struct MayhemBalanceValueFloat
{
    int32_t ComboScore = 0;
    float Value = 0.0f;

    int32_t Key() const { return ComboScore; }
    void Serialize(Engine::Archive& archive)
    {
        archive.Field("ComboScore", ComboScore);
        archive.Field("Value", Value);
    }
};
