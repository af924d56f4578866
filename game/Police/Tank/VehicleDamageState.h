#pragma once
// One row of a damage-look table, ordered from intact to wrecked: from `healthThreshold` hit points down the
// smoke shows (or stops) with this rate and colour, and the body takes this look's mesh: a one-part body (a car's,
// a drone's) `bodyMesh`, a body of several parts (the tank's) `bodyMeshes`, one per part in the owner's order;
// none gives them back the meshes they were authored with. A car also switches on this look's collider group
// and off the others'. Plain data inside the components that own the tables; VehicleDamageLook shows it.

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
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
    std::string bodyMesh;
    std::vector<std::string> bodyMeshes;
    // The collider group of this look; only the current look's group is active.
    Engine::Ref<Engine::GameObject> colliders;

    void Serialize(Engine::Archive& archive)
    {
        archive.Field("healthThreshold", healthThreshold);
        archive.Field("playSmoke", playSmoke);
        archive.Field("smokeRateOverTime", smokeRateOverTime);
        archive.Field("smokeColor", smokeColor);
        archive.Field("bodyMesh", bodyMesh);
        archive.Field("bodyMeshes", bodyMeshes);
        archive.Field("colliders", colliders);
    }
};
