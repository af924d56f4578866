#pragma once
// Orders matrices by the squared distance of their translations to a camera position, as the standard float
// comparison does (-1, 0, 1; NaN before every number). A comparer for the engine's sort and merge jobs; any thread.

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

#include <cmath>

struct DistanceComparer
{
    Engine::Vector3 cameraPosition{0.0f};

    explicit DistanceComparer(const Engine::Vector3& position = Engine::Vector3(0.0f)) : cameraPosition(position) {}

    int Compare(const Engine::Matrix4x4& x, const Engine::Matrix4x4& y) const
    {
        const Engine::Vector3 dx = Engine::Vector3(x[3]) - cameraPosition;
        const Engine::Vector3 dy = Engine::Vector3(y[3]) - cameraPosition;
        const float a = Engine::Dot(dx, dx);
        const float b = Engine::Dot(dy, dy);
        if (std::isnan(a))
            return std::isnan(b) ? 0 : -1;
        if (std::isnan(b))
            return 1;
        return a < b ? -1 : (a > b ? 1 : 0);
    }
};
