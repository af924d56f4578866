#pragma once
// The distance test of a whole batch: for one receiver, every event of the batch whose radius reaches it, in
// batch order. Runs on job workers over value copies: the event array and the receivers' sampled positions stay
// untouched by their owner (QueriedEventSystem) until the job completed; results go through a parallel writer
// into room the owner reserved beforehand.

#include "GameSystems/QueriedEventSystem/NativeSpatialEvent.h"
#include "GameSystems/QueriedEventSystem/SortedResult.h"

#include "engine/jobs/NativeList.h"
#include "engine/math/Vector.h"

#include <span>

namespace Velmora::QES
{

struct CheckDistanceJobBatched
{
    std::span<const NativeSpatialEvent> spatialEvents;
    // World positions index for index with the receiver list; NaN for a slot without a live receiver.
    std::span<const Engine::Vector3> receiverPositions;
    Engine::NativeList<SortedResult>::ParallelWriter sortedReceivers;

    void Execute(int receiverIndex) const;
};

} // namespace Velmora::QES
