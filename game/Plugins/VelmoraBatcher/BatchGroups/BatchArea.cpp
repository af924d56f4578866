/*
 * Listens to the distance-check system and passes an agent's batch elements to the groups below
 * this object, or takes them back. Both handlers apply the same filter on the area, then a
 * per-agent count of watched areas decides whether the agent is really arriving or really leaving.
 * Groups are gathered once in Start, and each element is offered to all of them by its material.
 * An arriving element also gets a short delayed wake, which gives way to a forced sleep that
 * happens in between.
 */
#include "Plugins/VelmoraBatcher/BatchGroups/BatchArea.h"

#include "GeneralTools/DistanceCheckSystem/DistanceCheckAgent.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckArea.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckSystem.h"
#include "Plugins/VelmoraBatcher/Core/IBatchBehaviour.h"

#include "engine/core/GameObject.h"

#include <algorithm>

BIRDTOWN_REGISTER_COMPONENT(BatchArea)

void BatchArea::Construct(DistanceCheckSystem& distanceCheckSystem)
{
    _distanceCheckSystem = &distanceCheckSystem;
}

void BatchArea::Serialize(Engine::Archive& archive)
{
    archive.Field("useMultipleAreas", useMultipleAreas);
    archive.Field("_distanceCheckArea", _distanceCheckArea);
    archive.Field("_distanceCheckAreas", _distanceCheckAreas);
    archive.Field("_isAreaDisabled", _isAreaDisabled);
}

// Without a distance-check system nothing is subscribed and the component stays idle. The handlers
// capture this object, so they must not outlive it; the scoped connections tie them to the enabled
// state.
void BatchArea::OnEnable()
{
    if (DistanceCheckSystem* system = _distanceCheckSystem.Get())
    {
        _inArea = system->OnAgentInArea.Subscribe([this](DistanceCheckAgent& agent, DistanceCheckArea& area)
                                                  { TryAddElementToGroup(agent, area); });
        _leaveArea = system->OnAgentLeaveArea.Subscribe([this](DistanceCheckAgent& agent, DistanceCheckArea& area)
                                                        { TryRemoveElementFromGroup(agent, area); });
    }
}

void BatchArea::OnDisable()
{
    _inArea.Reset();
    _leaveArea.Reset();
}

void BatchArea::Start()
{
    _batchGroups = GetComponentsInChildren<IManagedBatchGroup>(false);
}

// Switches to single-area mode; a list set earlier is kept but no longer looked at. With null
// every area is skipped, as no real area has a null address.
void BatchArea::SetWatchedArea(DistanceCheckArea* area)
{
    useMultipleAreas = false;
    _distanceCheckArea = area;
}

// Switches to list mode and replaces the former list; an empty list makes every area skipped.
void BatchArea::SetWatchedAreas(const std::vector<DistanceCheckArea*>& areas)
{
    useMultipleAreas = true;
    _distanceCheckAreas.assign(areas.begin(), areas.end());
}

bool BatchArea::CanSkipArea(const DistanceCheckArea& area) const
{
    // The cast only lets a Ref be built for the comparison; the area is not changed.
    if (useMultipleAreas)
        return std::find(_distanceCheckAreas.begin(), _distanceCheckAreas.end(),
                         Engine::Ref<DistanceCheckArea>(const_cast<DistanceCheckArea*>(&area))) ==
               _distanceCheckAreas.end();
    return _distanceCheckArea.Get() != &area;
}

// The search below the agent can also reach elements that name another agent, for example one
// nested further down. Those are left out, so each element follows just the agent it refers to.
std::vector<IManagedBatchBehaviour*> BatchArea::ElementsOf(DistanceCheckAgent& agent) const
{
    std::vector<IManagedBatchBehaviour*> elements;
    for (IManagedBatchBehaviour* element : agent.GetComponentsInChildren<IManagedBatchBehaviour>(false))
        if (element->GetDistanceCheckAgent() == &agent)
            elements.push_back(element);
    return elements;
}

// The count goes up on each watched entry, but only the step from 0 to 1 hands elements over. An
// agent that enters A and then B counts 1, then 2, and is handed over once, at A.
void BatchArea::TryAddElementToGroup(DistanceCheckAgent& agent, DistanceCheckArea& area)
{
    if (_isAreaDisabled || CanSkipArea(area))
        return;
    // Already inside another watched area: its elements are handed over already.
    if (_watchedAreasOfAgent[agent.GetInstanceID()]++ > 0)
        return;
    for (IManagedBatchBehaviour* element : ElementsOf(agent))
    {
        // The sleep count is taken now, so the routine can tell later whether a forced sleep came
        // after this entry.
        StartRoutine(SleepElementStateStartCooldownCoroutine(&element->AsBehaviour(), element->ForcedSleepCount()));
        // The managed and the batcher interfaces are separate bases of an element, so going from
        // one to the other needs a dynamic cast.
        auto* batchable = dynamic_cast<Velmora::Batcher::IBatchBehaviour*>(element);
        for (IManagedBatchGroup* group : _batchGroups)
            if (group->AcceptsMaterial(element->GroupMaterial()))
            {
                group->SubscribeToBatchElement(batchable);
                group->AddElementToGroup(batchable);
            }
    }
}

// Mirror of the entry: an agent in A and B goes from 2 to 1 on leaving A and keeps its elements in
// the groups; leaving B brings it to 0 and takes them out.
void BatchArea::TryRemoveElementFromGroup(DistanceCheckAgent& agent, DistanceCheckArea& area)
{
    if (_isAreaDisabled || CanSkipArea(area))
        return;
    // Uses find rather than the index operator, so that a leave with no counted entry adds no
    // empty record and removes nothing.
    auto it = _watchedAreasOfAgent.find(agent.GetInstanceID());
    if (it == _watchedAreasOfAgent.end() || it->second <= 0)
        return;
    if (--it->second > 0)
        return;
    _watchedAreasOfAgent.erase(it);
    for (IManagedBatchBehaviour* element : ElementsOf(agent))
    {
        auto* batchable = dynamic_cast<Velmora::Batcher::IBatchBehaviour*>(element);
        for (IManagedBatchGroup* group : _batchGroups)
            if (group->AcceptsMaterial(element->GroupMaterial()))
            {
                // Unsubscribed before removal, so a later wake of the element cannot bring it back
                // into the group.
                group->UnsubscribeFromBatchElement(batchable);
                group->RemoveElementFromGroup(batchable);
            }
    }
}

// Holds the element through a Ref because it may be destroyed during the wait; the cast then
// yields null and nothing happens. If the count was 2 at entry and a forced sleep makes it 3
// within the 0.1 seconds, the values differ and the flag is left alone. Otherwise only the flag is
// cleared.
Engine::Routine BatchArea::SleepElementStateStartCooldownCoroutine(Engine::Ref<Engine::Behaviour> element,
                                                                   int forcedSleeps)
{
    co_await Engine::WaitForSeconds{SleepCooldown};
    // A de-batch area that put the element to sleep meanwhile keeps it asleep.
    if (auto* managed = dynamic_cast<IManagedBatchBehaviour*>(element.Get()))
        if (managed->ForcedSleepCount() == forcedSleeps)
            managed->SetIsSleeping(false);
}
