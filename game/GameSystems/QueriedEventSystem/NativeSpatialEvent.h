#pragma once
// One event of the current batch as the distance job reads it: a plain value, safe to copy to workers.

#include "engine/math/Vector.h"

#include <cstdint>

namespace Velmora::QES
{

struct NativeSpatialEvent
{
    Engine::Vector3 eventPosition{0.0f};
    float eventRadius = 0.0f;
    // Index of the event in its batch, which is also the index of its message.
    int32_t eventTypeIndex = 0;
};

} // namespace Velmora::QES
