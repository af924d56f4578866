#pragma once
// What one bruise looks like: the palette its blots mix their colours from, the brush size range of a
// blot (metres, x lower and y upper bound), how many blots a bruise has (x included, y excluded) and how
// far a blot may stray from the hit point on each axis (metres). Set in the actor template.

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/serialization/Archive.h"

#include <vector>

struct BruisesData
{
    std::vector<Engine::Color> Colors;
    Engine::Vector2 Size{0.03f, 0.06f};
    Engine::Vector2Int Count{2, 5};
    float MaxOffset = 0.03f;

    void Serialize(Engine::Archive& archive)
    {
        archive.Field("_colors", Colors);
        archive.Field("_size", Size);
        archive.Field("_count", Count);
        archive.Field("_maxOffset", MaxOffset);
    }
};
