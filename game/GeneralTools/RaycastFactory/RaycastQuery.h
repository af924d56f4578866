#pragma once
// The one physics query a raycast batch runs per ray, and the records it reads and fills. The query is
// called from worker jobs between physics steps, so it may only read the physics world; it must leave
// `hit` as the empty record for a miss. Plain values; any thread may copy them.

#include "engine/math/Vector.h"
#include "engine/physics/PhysicsTypes.h"

#include <cstdint>
#include <functional>
#include <span>

namespace Engine
{
class PhysicsSystem;
}

// One ray: from `origin` along the unit `direction` up to `distance` metres. Several faces of one collider
// are never reported; trigger colliders are hit as `hitTriggers` says (the physics settings' global default
// unless the caller asks otherwise).
struct RaycastCommand
{
    Engine::Vector3 origin{0.0f};
    Engine::Vector3 direction{0.0f};
    float distance = 0.0f;
    int32_t layerMask = -1;
    bool hitBackfaces = false;
    Engine::QueryTriggerInteraction hitTriggers = Engine::QueryTriggerInteraction::UseGlobal;
};

// The nearest hit of one ray; a record without a collider is a miss.
using RaycastHit = Engine::RaycastHit;

using RaycastQuery = std::function<void(const RaycastCommand& command, RaycastHit& hit)>;

// The ray test of every physics world of `system`, safe to run from jobs between physics steps. With no
// physics system every ray misses.
RaycastQuery PhysicsRaycastQuery(const Engine::PhysicsSystem* system);

// The same test for a run of rays, hits[i] for commands[i] (`hits` is as long as `commands`): what a batch
// job runs on its share, so the physics worlds are locked once per share rather than once per ray.
void PhysicsRaycastBatch(const Engine::PhysicsSystem* system, std::span<const RaycastCommand> commands,
                         std::span<RaycastHit> hits);
