#pragma once
// The distance-check subscriptions of an area task: one enter and one leave callback for each distinct
// (agent type, zone type) pair, so that a pair named twice still reports each event once, and removal of
// exactly what was added. Owned by its task; main thread only.

#include "GeneralTools/DistanceCheckSystem/AreaEventCallback.h"

#include <utility>
#include <vector>

class DistanceCheckSystem;

class AreaTaskRegistrations
{
public:
    // Adds the pair unless it is registered already.
    void Register(DistanceCheckSystem& system, int agentTypeId, int zoneTypeId, const AreaEventCallback& onInArea,
                  const AreaEventCallback& onLeaveArea);
    void RemoveAll();
    bool Empty() const { return _pairs.empty(); }

private:
    DistanceCheckSystem* _system = nullptr;
    std::vector<std::pair<int, int>> _pairs;
    AreaEventCallback _onInArea;
    AreaEventCallback _onLeaveArea;
};
