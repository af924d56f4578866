#pragma once
// The distance test of one event sent for immediate delivery: for one receiver, whether the event reaches it.
// Same rules and ownership as CheckDistanceJobBatched; matches are written as {receiver, 0}.

#include "GameSystems/QueriedEventSystem/SortedResult.h"

#include "engine/jobs/NativeList.h"
#include "engine/math/Vector.h"

#include <span>

namespace Velmora::QES
{

struct CheckDistanceJob
{
    Engine::Vector3 position{0.0f};
    // Squared radius, metres squared.
    float radiusSq = 0.0f;
    std::span<const Engine::Vector3> receiverPositions;
    Engine::NativeList<SortedResult>::ParallelWriter sortedReceivers;

    void Execute(int receiverIndex) const;
};

} // namespace Velmora::QES
