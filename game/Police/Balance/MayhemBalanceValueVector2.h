#pragma once
// One row of a combo-keyed balance table whose value is a range (minimum, maximum) the unit draws from. Plain
// data inside the mayhem balance records that own the tables; read on the main thread.

#include "engine/math/Vector.h"
#include "engine/serialization/Archive.h"

#include <cstdint>

struct MayhemBalanceValueVector2
{
    int32_t ComboScore = 0;
    Engine::Vector2 Value{0.0f};

    int32_t Key() const { return ComboScore; }
    void Serialize(Engine::Archive& archive)
    {
        archive.Field("ComboScore", ComboScore);
        archive.Field("Value", Value);
    }
};
