#pragma once
// One row of a damage-look table, ordered from intact to wrecked: from `healthThreshold` hit points down the
// smoke shows (or stops) with this rate and colour, and a body that swaps meshes shows `bodyMesh` (none: its
// authored mesh). Plain data inside the modules that own the tables.

#include "engine/math/Color.h"
#include "engine/serialization/Archive.h"

struct VehicleDamageState
{
    int healthThreshold = 0;
    bool playSmoke = false;
    float smokeRateOverTime = 0.0f; // particles per second
    Engine::Color smokeColor{0.2f, 0.2f, 0.2f, 0.8f};
    Engine::AssetPath bodyMesh;

    void Serialize(Engine::Archive& archive)
    {
        archive.Field("healthThreshold", healthThreshold);
        archive.Field("playSmoke", playSmoke);
        archive.Field("smokeRateOverTime", smokeRateOverTime);
        archive.Field("smokeColor", smokeColor);
        archive.Field("bodyMesh", bodyMesh);
    }
};
