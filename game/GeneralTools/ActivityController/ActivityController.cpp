/*
 * Turns enter and leave events of the distance agent into waking and sleeping. Awake gathers
 * bodies, handlers and blockers; OnEnable subscribes and starts the delayed first sleep; from then
 * on the count of occupied matching areas decides. When it falls to zero, the base class's waiting
 * routine starts and later calls FinishDeactivation to freeze the bodies. The first entry cancels
 * that routine, and wakes the object if it is already asleep.
 */
#include "GeneralTools/ActivityController/ActivityController.h"

#include "GeneralTools/ActivityController/ActivityParticipants.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckAgent.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckArea.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(ActivityController)

void ActivityController::Serialize(Engine::Archive& archive)
{
    archive.Field("_playerZoneType", _playerZoneType);
    archive.Field("IsMustBeDeactivatedOnStart", IsMustBeDeactivatedOnStart);
    archive.Field("NeedToManipulatePhysicsBody", NeedToManipulatePhysicsBody);
    archive.Field("canIgnorePhysicsActivityOnDisable", canIgnorePhysicsActivityOnDisable);
    archive.Field("associatedHandlers", associatedHandlers);
    archive.Field("forceUseMatchAnchors", forceUseMatchAnchors);
    archive.Field("doNotDisableRoot", doNotDisableRoot);
    archive.Field("skipRootPhysicsBody", skipRootPhysicsBody);
    archive.Field("_rigidbodies", _bodies.Rigidbodies);
    archive.Field("IsActive", _isActive);
}

void ActivityController::Awake()
{
    // Must be filled before Start, which resets these bodies and does nothing when the list is
    // empty.
    _bodies.CollectArticulationBodies(GetGameObject());
    _distanceCheckAgent = GetComponent<DistanceCheckAgent>();
    // The component carries on without an agent: OnEnable then skips the subscriptions, but the
    // start-time sleep still runs.
    if (!_distanceCheckAgent)
        Engine::Log::Error("[ActivityController] '{}' has no DistanceCheckAgent; it will not notice the player",
                           GetGameObject().GetName());
    _activityHandlerObjects = ActivityParticipants::CollectHandlers(GetGameObject(), associatedHandlers);
    _deactivationBlockers = ActivityParticipants::CollectBlockers(GetGameObject());
    // Replaces any value loaded before this. CheckLeavePlayerArea ignores leaves while this is
    // false, so an object must start out as awake.
    _isActive = true;
}

void ActivityController::OnEnable()
{
    // Started on every enable, not only the first; an area entry within the delay cancels it.
    _fallAsleepOnStartCoroutine = StartRoutine(DeactivateObjectOnStartCoroutine());
    if (DistanceCheckAgent* agent = _distanceCheckAgent.Get())
    {
        _inAreaConnection =
            agent->OnAgentInArea.Subscribe([this](DistanceCheckArea& area) { CheckInPlayerArea(area); });
        _leaveAreaConnection =
            agent->OnAgentLeaveArea.Subscribe([this](DistanceCheckArea& area) { CheckLeavePlayerArea(area); });
    }
}

void ActivityController::OnDisable()
{
    // The exemption from the start-time sleep thus covers only the current enabled period; after
    // the next enable the object can fall asleep by itself.
    IsMustBeDeactivatedOnStart = false;
    _inAreaConnection.Reset();
    _leaveAreaConnection.Reset();
    // A disabled controller hears no leaves, so its routines must not act on what it no longer knows, and
    // the agent reports its areas afresh once it is back.
    DisableDeactivationCoroutines();
    _presenceZonesCount = 0;
}

void ActivityController::CheckInPlayerArea(DistanceCheckArea& distanceCheckArea)
{
    if (!GetGameObject().ActiveInHierarchy() || !(distanceCheckArea.AreaZoneType == _playerZoneType))
        return;
    // Only the step from 0 to 1 acts. Entering A and then B counts 1, 2; leaving A gives 1 and
    // changes nothing, and leaving B gives 0 and starts the sleep.
    if (_presenceZonesCount++ != 0)
        return;
    IsPlayerNearby = true;
    // Asleep: wake, whatever routine is pending.
    if (!_isActive)
        ActivateObject();
    // Needed for an awake object too: a player who returns while the routine still waits for
    // blockers or rest would otherwise see the object freeze.
    DisableDeactivationCoroutines();
}

void ActivityController::CheckLeavePlayerArea(DistanceCheckArea& distanceCheckArea)
{
    if (!GetGameObject().ActiveInHierarchy() || !(distanceCheckArea.AreaZoneType == _playerZoneType) || !_isActive)
        return;
    // Keeps a leave whose entry was never counted from taking the count below zero.
    if (_presenceZonesCount > 0)
        --_presenceZonesCount;
    if (_presenceZonesCount == 0)
    {
        IsPlayerNearby = false;
        DeactivateObject(false, false);
    }
}

// The two flags are independent: isFirstRun skips the waits for blockers and rest, while force
// only lifts the demand that the object be active in the hierarchy.
void ActivityController::DeactivateObject(bool isFirstRun, bool force)
{
    if (!force && !GetGameObject().ActiveInHierarchy())
        return;
    StartDeactivationRoutine(isFirstRun);
}

void ActivityController::DeactivateOnStartIfAway()
{
    if (!IsMustBeDeactivatedOnStart && !IsPlayerNearby)
        DeactivateObject(true, false);
}

void ActivityController::FinishDeactivation(bool /*isFirstRun*/)
{
    // Without body handling the object still counts as asleep and its handlers have been told;
    // only the physics stays untouched.
    if (NeedToManipulatePhysicsBody)
        DeactivateBodies();
}

void ActivityController::DeactivateBodies()
{
    const ActivityBodies::Options options = Options();
    _bodies.FreezeRigidbodies(options);
    // Must come before the disabling: the first save records which bodies were enabled, and one
    // saved after being switched off would never be enabled again.
    _bodies.SaveArticulationSettings(options);
    _bodies.DisableArticulations(options);
}

// Does not check whether the object is asleep, so a call on an awake one zeroes its velocities and
// tells the handlers again. Bodies wake before the handlers run, so a handler can already act on
// moving physics.
void ActivityController::ActivateObject()
{
    if (_fallAsleepCoroutine)
        StopRoutine(_fallAsleepCoroutine);
    if (NeedToManipulatePhysicsBody)
    {
        const ActivityBodies::Options options = Options();
        _bodies.WakeRigidbodies(options);
        _bodies.EnableArticulations(options);
    }
    for (const auto& handler : _activityHandlerObjects)
        if (IActivationHandler* h = handler.Get())
            h->OnActivateObject();
    // Set last, so a handler that reads IsActive during a wake-up from sleep still sees false.
    _isActive = true;
}
