/*
 * Records every pair it subscribes along with the callbacks used, so that RemoveAll can hand the
 * same arguments back to the system. The system and callbacks are stored once for the whole list,
 * so calls to Register before a RemoveAll must all pass the same ones.
 */
#include "QuestSystem/Tasks/AreaTaskRegistrations.h"

#include "GeneralTools/DistanceCheckSystem/AreaFunction.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckSystem.h"

#include <algorithm>

void AreaTaskRegistrations::Register(DistanceCheckSystem& system, int agentTypeId, int zoneTypeId,
                                     const AreaEventCallback& onInArea, const AreaEventCallback& onLeaveArea)
{
    std::pair<int, int> pair{agentTypeId, zoneTypeId};
    if (std::find(_pairs.begin(), _pairs.end(), pair) != _pairs.end())
        return;
    _system = &system;
    _onInArea = onInArea;
    _onLeaveArea = onLeaveArea;
    _pairs.push_back(pair);
    int any = static_cast<int>(AreaFunction::Any);
    system.RegisterEventOnInArea(agentTypeId, zoneTypeId, any, onInArea);
    system.RegisterEventOnLeaveArea(agentTypeId, zoneTypeId, any, onLeaveArea);
}

void AreaTaskRegistrations::RemoveAll()
{
    int any = static_cast<int>(AreaFunction::Any);
    // _system is null until the first Register, but an empty list never reaches it, so removing
    // twice does nothing.
    for (const auto& [agentTypeId, zoneTypeId] : _pairs)
    {
        _system->RemoveEventOnInArea(agentTypeId, zoneTypeId, any, _onInArea);
        _system->RemoveEventOnLeaveArea(agentTypeId, zoneTypeId, any, _onLeaveArea);
    }
    _pairs.clear();
}
