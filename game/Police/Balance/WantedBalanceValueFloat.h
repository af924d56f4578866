#pragma once
// One row of a star-keyed balance table: from `Stars` stars on, the unit takes `Value`. Plain data inside the
// accuracy records that own the tables; read on the main thread.

#include "engine/serialization/Archive.h"

#include <cstdint>

struct WantedBalanceValueFloat
{
    int32_t Stars = 0;
    float Value = 0.0f;

    int32_t Key() const { return Stars; }
    void Serialize(Engine::Archive& archive)
    {
        archive.Field("Stars", Stars);
        archive.Field("Value", Value);
    }
};
