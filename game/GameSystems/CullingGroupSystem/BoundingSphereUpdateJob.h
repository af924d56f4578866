#pragma once
// Moves each registered culling sphere onto its element's current world position, keeping its radius.
// Run by CullingGroupSystem over its transform array, synchronously on the main thread in the late pass;
// each execution writes only its own index.

#include "engine/render/CullingGroup.h"

#include <span>

namespace Engine
{
class Transform;
}

struct BoundingSphereUpdateJob
{
    std::span<Engine::BoundingSphere> BoundingSpheres;

    void Execute(int index, const Engine::Transform& transform) const;
};
