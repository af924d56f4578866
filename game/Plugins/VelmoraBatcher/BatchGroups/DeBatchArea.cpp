/*
 * Forces an agent's batch element to sleep when the agent enters one particular area and wakes it
 * when the agent leaves. It never touches a group itself: the element raises its sleep and wake
 * events, and the groups subscribed to it react.
 */
#include "Plugins/VelmoraBatcher/BatchGroups/DeBatchArea.h"

#include "GeneralTools/DistanceCheckSystem/DistanceCheckAgent.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckArea.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckSystem.h"
#include "Plugins/VelmoraBatcher/BatchGroups/DefaultGroups/IManagedBatchBehaviour.h"

#include "engine/core/GameObject.h"

BIRDTOWN_REGISTER_COMPONENT(DeBatchArea)

void DeBatchArea::Construct(DistanceCheckSystem& distanceCheckSystem)
{
    _distanceCheckSystem = &distanceCheckSystem;
}

void DeBatchArea::Serialize(Engine::Archive& archive)
{
    archive.Field("_distanceCheckArea", _distanceCheckArea);
}

// With no distance-check system there is no subscription, and agents pass unnoticed.
void DeBatchArea::OnEnable()
{
    if (DistanceCheckSystem* system = _distanceCheckSystem.Get())
    {
        _inArea = system->OnAgentInArea.Subscribe([this](DistanceCheckAgent& agent, DistanceCheckArea& area)
                                                  { ExcludeObjectFromGroups(agent, area); });
        _leaveArea = system->OnAgentLeaveArea.Subscribe([this](DistanceCheckAgent& agent, DistanceCheckArea& area)
                                                        { IncludeObjectInGroups(agent, area); });
    }
}

void DeBatchArea::OnDisable()
{
    _inArea.Reset();
    _leaveArea.Reset();
}

// Gives null for any area but the watched one and for an agent with no element, so both handlers
// need just one check. With no area set, nothing matches.
IManagedBatchBehaviour* DeBatchArea::FirstElement(DistanceCheckAgent& agent, DistanceCheckArea& area) const
{
    if (_distanceCheckArea.Get() != &area)
        return nullptr;
    return agent.GetComponentInChildren<IManagedBatchBehaviour>(false);
}

void DeBatchArea::ExcludeObjectFromGroups(DistanceCheckAgent& agent, DistanceCheckArea& area)
{
    // This also raises the element's forced-sleep count, which makes a delayed wake still pending
    // in a BatchArea leave it asleep.
    if (IManagedBatchBehaviour* element = FirstElement(agent, area))
        element->ForceSleep();
}

void DeBatchArea::IncludeObjectInGroups(DistanceCheckAgent& agent, DistanceCheckArea& area)
{
    if (IManagedBatchBehaviour* element = FirstElement(agent, area))
        element->ForceWake();
}
