#pragma once
// Takes the local-to-world matrix of every occludee transform into the slot-ordered matrix list. Run by
// ColorCullingSystem over its transforms, synchronously on the main thread at the start of a culling run.

#include "engine/math/Quaternion.h"

#include <span>

namespace Engine
{
class Transform;
}

struct UpdateMatricesJob
{
    std::span<Engine::Matrix4x4> matrices;

    void Execute(int index, const Engine::Transform& transform) const;
};
