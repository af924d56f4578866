#pragma once
// Copies the occludees' matrices and colours into the draw lists and sorts both by camera distance, nearest
// first, so the occludees are drawn front to back. Run synchronously on the main thread by ColorCullingSystem.

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

#include <span>

struct OccludeSortJob
{
    std::span<const Engine::Matrix4x4> sourceMatrices;
    std::span<const Engine::Vector4> sourceColors;
    std::span<Engine::Matrix4x4> destinationMatrices;
    std::span<Engine::Vector4> destinationColors;
    Engine::Vector3 cameraPosition{0.0f};

    void Execute() const;
};
