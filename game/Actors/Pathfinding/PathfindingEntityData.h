#pragma once
// One record of the steering pass per registered entity: its inputs (position, look-ahead
// distance, a view of its path points, read in place) and the pass's results. Plain data; the
// pass fills and reads it on the main thread.

#include "engine/math/Vector.h"

#include <cstdint>

struct PathfindingEntityData
{
    Engine::Vector3 position{0.0f};
    float targetDistance = 0.0f;
    int32_t pathLength = 0;
    // The first of pathLength points, owned by the entity's path; null without points.
    const Engine::Vector3* pathPoints = nullptr;
    Engine::Vector3 nearestPoint{0.0f};
    int32_t nearestSegmentIndex = 0;
    Engine::Vector3 avangardPoint{0.0f};
};
