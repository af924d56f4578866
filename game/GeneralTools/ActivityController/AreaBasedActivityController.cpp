/*
 * Turns one agent's area events into group-wide wake and sleep calls. OnEnable subscribes either
 * the by-reference pair of callbacks or the zone-type pair, and these end in Activate or
 * Deactivate, which pass the switch on to each controller that still exists. `_wasActive` is the
 * shared state: it lets only changes through, so repeated entries do not wake the group again, and
 * it tells the delayed routine whether the agent has arrived.
 */
#include "GeneralTools/ActivityController/AreaBasedActivityController.h"

#include "GeneralTools/ActivityController/ObjectActivityController.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckAgent.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckArea.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(AreaBasedActivityController)

void AreaBasedActivityController::Serialize(Engine::Archive& archive)
{
    archive.Field("targetAgent", targetAgent);
    archive.Field("areaType", areaType);
    archive.Field("targetArea", targetArea);
    archive.Field("activityControllers", activityControllers);
    // Older scene data names the flag "useDelayed".
    archive.Field("useDelayed", useDelayedDeactivation);
    archive.Field("useDelayedDeactivation", useDelayedDeactivation);
    archive.Field("delay", delay);
    archive.Field("useAdvancedDeactivationConditions", useAdvancedDeactivationConditions);
}

void AreaBasedActivityController::Awake()
{
    // With a delay the group counts as inactive from the start, so an entry during the wait passes
    // the `!_wasActive` checks and sets the flag. Without one it counts as active, and entries do
    // nothing until a leave has been handled.
    _wasActive = !useDelayedDeactivation;
    if (useDelayedDeactivation)
        StartRoutine(DelayedDeactivation());
}

Engine::Routine AreaBasedActivityController::DelayedDeactivation()
{
    co_await Engine::WaitForSeconds(delay);
    // An entry during the wait has set the flag, so the group stays awake. With a delay of 4,
    // entering at 1 s and leaving at 3 s clears it again, and the group gets a second sleep
    // request at 4 s.
    if (_wasActive)
        co_return;
    // The forced call is needed because ObjectActivityController otherwise ignores requests when
    // it is not presence dependent or its object is inactive.
    for (const auto& controller : activityControllers)
        if (ObjectActivityController* c = controller.Get())
            c->DeactivateObject(false, true);
}

void AreaBasedActivityController::OnEnable()
{
    DistanceCheckAgent* agent = targetAgent.Get();
    if (agent == nullptr)
    {
        Engine::Log::Error("[AreaBasedActivityController] '{}' has no target agent", GetGameObject().GetName());
        return;
    }
    // The mode is read only here, so a change of `areaType` between zero and another value takes
    // effect at the next enable.
    if (NeedToCheckByReference())
    {
        _inAreaConnection =
            agent->OnAgentInArea.Subscribe([this](DistanceCheckArea& a) { OnAgentInAreaByReference(a); });
        _leaveAreaConnection =
            agent->OnAgentLeaveArea.Subscribe([this](DistanceCheckArea& a) { OnAgentLeaveAreaByReference(a); });
    }
    else
    {
        _inAreaConnection = agent->OnAgentInArea.Subscribe([this](DistanceCheckArea& a) { OnAgentInArea(a); });
        _leaveAreaConnection = agent->OnAgentLeaveArea.Subscribe([this](DistanceCheckArea& a) { OnAgentLeaveArea(a); });
    }
}

void AreaBasedActivityController::OnDisable()
{
    // The callbacks capture `this`, so they must not stay subscribed once the component is
    // disabled.
    _inAreaConnection.Reset();
    _leaveAreaConnection.Reset();
}

void AreaBasedActivityController::Activate()
{
    _wasActive = true;
    for (const auto& controller : activityControllers)
        if (ObjectActivityController* c = controller.Get())
            c->ActivateObject();
}

void AreaBasedActivityController::Deactivate()
{
    _wasActive = false;
    for (const auto& controller : activityControllers)
        if (ObjectActivityController* c = controller.Get())
            c->DeactivateObject(false, true);
}

void AreaBasedActivityController::OnAgentInAreaByReference(DistanceCheckArea& area)
{
    if (targetArea.Get() == &area && !_wasActive)
        Activate();
}

void AreaBasedActivityController::OnAgentLeaveAreaByReference(DistanceCheckArea& area)
{
    if (targetArea.Get() == &area && _wasActive)
        Deactivate();
}

void AreaBasedActivityController::OnAgentInArea(DistanceCheckArea& area)
{
    // Both the function and the zone type must match: a presence area with the right zone type
    // does not wake the group.
    if (area.AreaFunction == AreaFunction::GameZoneArea && area.AreaZoneType == areaType && !_wasActive)
        Activate();
}

void AreaBasedActivityController::OnAgentLeaveArea(DistanceCheckArea& area)
{
    if (!_wasActive)
        return;
    if (!useAdvancedDeactivationConditions)
    {
        // In the simple mode one matching exit is enough, even if the agent still stands in
        // another area of the same type.
        if (area.AreaFunction == AreaFunction::GameZoneArea && area.AreaZoneType == areaType)
            Deactivate();
        return;
    }
    // In the advanced mode the type of the area being left is not checked. What decides is whether
    // another area of `areaType` remains: with two of them overlapping, leaving the first returns
    // early and leaving the second deactivates.
    const DistanceCheckAgent* agent = targetAgent.Get();
    if (agent == nullptr)
        return;
    // The area being left does not count, whichever of the agent's handlers ran first.
    for (const Engine::Ref<DistanceCheckArea>& remaining : agent->Areas())
        if (const DistanceCheckArea* other = remaining.Get();
            other != nullptr && other != &area && other->AreaZoneType == areaType)
            return;
    Deactivate();
}
