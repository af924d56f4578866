#pragma once
// The per-element record of the stillness selector: the state of the last run, the pose at the last
// change, when it was last judged and how long it must still stay still. A plain value.

#include "Plugins/VelmoraBatcher/Data/BatchState.h"

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace Velmora::Batcher
{

struct TransformBasedBatchSharedData
{
    Velmora::Batcher::BatchState BatchState = Velmora::Batcher::BatchState::CannotBeBatched;
    Engine::Vector3 lastPosition{0.0f};
    Engine::Quaternion lastRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Engine::Vector3 lastScale{1.0f};
    float lastTime = 0.0f;
    float remainingTime = 0.0f;
};

} // namespace Velmora::Batcher
