#pragma once
// The one physics query an overlap batch runs per sphere, and the records it reads and fills. The query is
// called from worker jobs between physics steps, so it may only read the physics world. Plain values; any
// thread may copy them.

#include "engine/math/Vector.h"

#include <cstdint>
#include <functional>
#include <span>

namespace Engine
{
class PhysicsSystem;
}

// One sphere: centre and radius in metres. Several faces of one collider are never reported, back faces
// never hit, and trigger colliders are found as the physics settings' global default says.
struct OverlapSphereCommand
{
    Engine::Vector3 center{0.0f};
    float radius = 0.0f;
    int32_t layerMask = -1;
};

// One collider found, by its instance id; 0 means no collider.
struct ColliderHit
{
    int32_t instanceID = 0;
};

// Writes the ids of at most hits.size() overlapping colliders from hits[0] on and returns how many it wrote.
using OverlapSphereQuery = std::function<int(const OverlapSphereCommand& command, std::span<ColliderHit> hits)>;

// The overlap test of every physics world of `system`, safe to run from jobs between physics steps; the
// colliders come in registration order. With no physics system no sphere overlaps anything.
OverlapSphereQuery PhysicsOverlapSphereQuery(const Engine::PhysicsSystem* system);
