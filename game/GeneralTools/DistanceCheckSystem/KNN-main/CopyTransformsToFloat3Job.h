#pragma once
// Job body that samples agent positions for the k-d tree: one call per transform of a transform-access array,
// read-only on the transforms, writing only Points[index]. Must complete before the rebuild that reads Points.

#include "engine/math/Vector.h"

#include <span>

struct CopyTransformsToFloat3Job
{
    // Owned by the caller; one slot per transform.
    std::span<Engine::Vector3> Points;

    explicit CopyTransformsToFloat3Job(std::span<Engine::Vector3> points) : Points(points) {}

    void Execute(int index, const Engine::Vector3& worldPosition) const
    {
        if (index >= 0 && static_cast<size_t>(index) < Points.size())
            Points[static_cast<size_t>(index)] = worldPosition;
    }
};
