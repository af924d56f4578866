/*
 * Puts an object to sleep and wakes it by counting the presence areas around it. Awake collects
 * bodies, handlers and blockers once, and OnEnable ties the agent's events to the counter. The
 * first entry wakes the object, and the last exit starts the base class's deactivation routine,
 * whose closing step here is FinishDeactivation. Other controllers can skip the counter by calling
 * ActivateObject or a forced DeactivateObject. In component-based mode `_bodies.Rigidbodies` and
 * `_gameObjects` are parallel lists, and slot i must mean the same object in both.
 */
#include "GeneralTools/ActivityController/ObjectActivityController.h"

#include "GeneralTools/ActivityController/ActivityParticipants.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckAgent.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckArea.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(ObjectActivityController)

void ObjectActivityController::Serialize(Engine::Archive& archive)
{
    archive.Field("IsCatPresensDependent", IsCatPresensDependent);
    archive.Field("IsMustBeDeactivatedOnStart", IsMustBeDeactivatedOnStart);
    archive.Field("NeedToManipulatePhysicsBody", NeedToManipulatePhysicsBody);
    archive.Field("UseCatPrepareArea", UseCatPrepareArea);
    archive.Field("UnparentOnStart", UnparentOnStart);
    archive.Field("canIgnorePhysicsActivityOnDisable", canIgnorePhysicsActivityOnDisable);
    archive.Field("forceUseMatchAnchors", forceUseMatchAnchors);
    archive.Field("useComponentBasedMethod", useComponentBasedMethod);
    archive.Field("doNotDisableRoot", doNotDisableRoot);
    archive.Field("skipRootPhysicsBody", skipRootPhysicsBody);
    archive.Field("associatedHandlers", associatedHandlers);
    archive.Field("linkedColliders", linkedColliders);
    archive.Field("_distanceCheckAgent", _distanceCheckAgent);
    archive.Field("IsActive", _isActive);
}

void ObjectActivityController::Awake()
{
    if (UnparentOnStart)
        GetTransform().SetParent(nullptr, true);
    // Chosen once, so changing UseCatPrepareArea after Awake has no effect.
    _targetWakeAreaType =
        UseCatPrepareArea ? AreaFunction::ActivityPrepareToPresenceArea : AreaFunction::ActivityPresenceArea;
    _bodies.CollectArticulationBodies(GetGameObject());
    // Both lists are cleared and refilled together to keep their slots aligned. ActivateObject
    // uses `_gameObjects[i]` to find where the body of slot i has to be made again.
    _bodies.Rigidbodies.clear();
    _gameObjects.clear();
    for (ActivityRigidbody* body : GetGameObject().GetComponentsInChildren<ActivityRigidbody>(false))
    {
        _bodies.Rigidbodies.emplace_back(body);
        _gameObjects.emplace_back(&body->GetGameObject());
    }
    if (!_distanceCheckAgent)
        _distanceCheckAgent = GetComponent<DistanceCheckAgent>();
    // Collected only here, so handlers and blockers added to the hierarchy later do not take part.
    _activityHandlerObjects = ActivityParticipants::CollectHandlers(GetGameObject(), associatedHandlers);
    _activityHandlerObjectsDebug.clear();
    for (const auto& handler : _activityHandlerObjects)
        if (auto* component = dynamic_cast<Engine::Component*>(handler.Interface))
            _activityHandlerObjectsDebug.emplace_back(component);
    _deactivationBlockers = ActivityParticipants::CollectBlockers(GetGameObject());
    _deactivationBlockerObjectsDebug.clear();
    for (const auto& blocker : _deactivationBlockers)
        if (auto* component = dynamic_cast<Engine::Component*>(blocker.Interface))
            _deactivationBlockerObjectsDebug.emplace_back(component);
    _isActive = true;
}

void ObjectActivityController::OnEnable()
{
    _fallAsleepOnStartCoroutine = StartRoutine(DeactivateObjectOnStartCoroutine());
    // Without an agent there are no presence events, and the object then changes state only
    // through the start routine or direct calls.
    if (DistanceCheckAgent* agent = _distanceCheckAgent.Get())
    {
        _inAreaConnection = agent->OnAgentInArea.Subscribe([this](DistanceCheckArea& area) { CheckCatInArea(area); });
        _leaveAreaConnection =
            agent->OnAgentLeaveArea.Subscribe([this](DistanceCheckArea& area) { CheckCatLeaveArea(area); });
    }
}

void ObjectActivityController::OnDisable()
{
    // DeactivateOnStartIfAway does nothing while this flag is set, so clearing it lets that check
    // act after a later enable.
    IsMustBeDeactivatedOnStart = false;
    _inAreaConnection.Reset();
    _leaveAreaConnection.Reset();
    // As ActivityController: routines stop with the component and the count starts again.
    DisableDeactivationCoroutines();
    // Exits are not heard while unsubscribed, so a count kept from before could stay above zero
    // for good.
    _presenceZonesCount = 0;
}

bool ObjectActivityController::IsWakeArea(const DistanceCheckArea& area) const
{
    return area.AreaFunction == _targetWakeAreaType;
}

void ObjectActivityController::CheckCatInArea(DistanceCheckArea& distanceCheckArea)
{
    if (!IsCatPresensDependent || !GetGameObject().ActiveInHierarchy() || !IsWakeArea(distanceCheckArea))
        return;
    // Only the step from 0 to 1 acts. With two overlapping areas the first entry wakes the object,
    // and the second just raises the count to 2.
    if (_presenceZonesCount++ != 0)
        return;
    IsCatNearby = true;
    if (!_isActive)
        ActivateObject();
    // Runs even if the object was still awake, so an entry during a pending deactivation calls it
    // off.
    DisableDeactivationCoroutines();
}

void ObjectActivityController::CheckCatLeaveArea(DistanceCheckArea& distanceCheckArea)
{
    if (!IsCatPresensDependent || !GetGameObject().ActiveInHierarchy() || !IsWakeArea(distanceCheckArea) || !_isActive)
        return;
    // The count never goes below zero. An exit whose entry was not counted, for instance after a
    // disable reset the count, leaves it at 0 and still requests the deactivation below. From 2,
    // the first exit gives 1 and keeps the object awake.
    if (_presenceZonesCount > 0)
        --_presenceZonesCount;
    if (_presenceZonesCount == 0)
    {
        IsCatNearby = false;
        DeactivateObject(false, false);
    }
}

void ObjectActivityController::DeactivateObject(bool isFirstRun, bool force)
{
    // `force` skips both conditions; AreaBasedActivityController relies on this to put objects to
    // sleep that do not depend on presence.
    if (!force && (!GetGameObject().ActiveInHierarchy() || !IsCatPresensDependent))
        return;
    StartDeactivationRoutine(isFirstRun);
}

void ObjectActivityController::DeactivateOnStartIfAway()
{
    // Passing true for the first run is what later makes FinishDeactivation record the start-time
    // deactivation.
    if (IsCatPresensDependent && !IsMustBeDeactivatedOnStart && !IsCatNearby)
        DeactivateObject(true, false);
}

void ObjectActivityController::FinishDeactivation(bool isFirstRun)
{
    // Linked colliders are switched whether or not the controller handles physics bodies.
    for (const auto& collider : linkedColliders)
        if (ActivityCollider* c = collider.Get())
            c->SetEnabled(false);
    if (NeedToManipulatePhysicsBody)
        DeactivateBodies();
    // Set at the very end, so a start-time deactivation that was stopped while waiting does not
    // count.
    if (isFirstRun)
        IsWasOnStartForcedDeactivationCalled = true;
}

void ObjectActivityController::DeactivateBodies()
{
    const ActivityBodies::Options options = Options();
    if (useComponentBasedMethod)
    {
        // The bodies go; their slots keep the dead references until the next wake fills them.
        for (size_t i = skipRootPhysicsBody ? 1 : 0; i < _bodies.Rigidbodies.size(); ++i)
            if (ActivityRigidbody* body = _bodies.Rigidbodies[i].Get())
                Engine::Object::Destroy(body);
    }
    else
    {
        _bodies.FreezeRigidbodies(options);
    }
    // Saved before the articulations are disabled, so the record describes them as they were while
    // awake.
    _bodies.SaveArticulationSettings(options);
    _bodies.DisableArticulations(options);
}

void ObjectActivityController::ActivateObject()
{
    // A deactivation still waiting must stop first, or it could finish after this wake and freeze
    // the bodies again.
    if (_fallAsleepCoroutine)
        StopRoutine(_fallAsleepCoroutine);
    if (NeedToManipulatePhysicsBody)
    {
        const ActivityBodies::Options options = Options();
        if (useComponentBasedMethod)
        {
            // Slot 0 is left alone when `skipRootPhysicsBody` is set, matching DeactivateBodies,
            // which did not destroy it either.
            for (size_t i = skipRootPhysicsBody ? 1 : 0; i < _bodies.Rigidbodies.size(); ++i)
            {
                // A body that still exists (a wake while awake, or before a destroy has gone through) is
                // kept: a second body on one object would be a duplicate.
                ActivityRigidbody* current = _bodies.Rigidbodies[i].Get();
                if (current != nullptr && !current->IsPendingDestroy())
                    continue;
                // The object may have been destroyed since Awake; its slot then stays empty and
                // the others are still filled.
                Engine::GameObject* holder = i < _gameObjects.size() ? _gameObjects[i].Get() : nullptr;
                if (holder == nullptr)
                    continue;
                ActivityRigidbody* existing = holder->GetComponent<ActivityRigidbody>();
                // Storing the new body in its old slot lets the next DeactivateBodies find and
                // destroy it.
                _bodies.Rigidbodies[i] = existing != nullptr ? existing : holder->AddComponent<ActivityRigidbody>();
            }
        }
        else
        {
            _bodies.WakeRigidbodies(options);
        }
        _bodies.EnableArticulations(options);
    }
    for (const auto& handler : _activityHandlerObjects)
        if (IActivationHandler* h = handler.Get())
        {
            // Sent before OnActivateObject, so a handler already knows the current body when it is
            // told to wake. In this mode it is sent on every wake with a body in slot 0, even if
            // that body was kept.
            if (useComponentBasedMethod && !_bodies.Rigidbodies.empty())
                if (ActivityRigidbody* first = _bodies.Rigidbodies[0].Get())
                    h->OnRigidbodyUpdated(*first);
            h->OnActivateObject();
        }
    for (const auto& collider : linkedColliders)
        if (ActivityCollider* c = collider.Get())
            c->SetEnabled(true);
    // Set last, so `_isActive` still has its earlier value while the handlers run.
    _isActive = true;
}
