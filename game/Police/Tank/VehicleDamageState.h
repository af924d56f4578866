#pragma once
// One row of a damage-look table, ordered from intact to wrecked: from `healthThreshold` hit points down the
// smoke shows (or stops) with this rate and colour, and the body parts take these meshes (one per part, in the
// owner's order, so a one-part body such as a drone's takes one; none gives them back the meshes they were
// authored with). Plain data inside the modules that own the tables; VehicleDamageLook shows it.

#include "engine/math/Color.h"
#include "engine/serialization/Archive.h"

#include <string>
#include <vector>

struct VehicleDamageState
{
    int healthThreshold = 0;
    bool playSmoke = false;
    float smokeRateOverTime = 0.0f; // particles per second
    Engine::Color smokeColor{0.2f, 0.2f, 0.2f, 0.8f};
    // Mesh asset paths ("meshes/TankHull").
    std::vector<std::string> bodyMeshes;

    void Serialize(Engine::Archive& archive)
    {
        archive.Field("healthThreshold", healthThreshold);
        archive.Field("playSmoke", playSmoke);
        archive.Field("smokeRateOverTime", smokeRateOverTime);
        archive.Field("smokeColor", smokeColor);
        archive.Field("bodyMeshes", bodyMeshes);
    }
};
