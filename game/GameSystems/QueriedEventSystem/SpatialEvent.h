#pragma once
// One queued spatial event of QueriedEventSystem: where, how far, and the message it owns. Main thread only.

#include "GameSystems/QueriedEventSystem/QESEventMessage.h"

#include "engine/math/Vector.h"

#include <memory>

namespace Velmora::QES
{

struct SpatialEvent
{
    Engine::Vector3 eventPosition{0.0f};
    // Metres; receivers exactly this far away are inside.
    float eventRadius = 0.0f;
    std::unique_ptr<QESEventMessage> event;
};

} // namespace Velmora::QES
