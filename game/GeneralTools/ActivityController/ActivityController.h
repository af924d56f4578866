#pragma once
// Keeps a physics-driven object awake only while the player is near: beside a DistanceCheckAgent on the
// same object, it wakes the object's bodies and tells its activation handlers when the agent enters an
// area of the player zone type, and once the agent has left the last such area it waits for every
// deactivation blocker and for the bodies to come to rest, tells the handlers and freezes the bodies. An
// object enabled away from the player falls asleep 3 s later without waiting for rest. A component
// (execution order 999); main thread only, in its callbacks and its routines.

#include "GeneralTools/ActivityController/ActivityBodies.h"
#include "GeneralTools/ActivityController/ActivityParticipant.h"
#include "GeneralTools/ActivityController/IActivationHandler.h"
#include "GeneralTools/ActivityController/IDeactivationBlocker.h"
#include "GeneralTools/ScriptableEnum/AreaZoneType.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <vector>

class DistanceCheckAgent;
class DistanceCheckArea;
class DistanceCheckSystem;

class ActivityController final : public Engine::Behaviour
{
public:
    static constexpr int ExecutionOrder = 999;
    static constexpr float MIN_SLEEP_THRESHOLD_SQR = ActivityBodies::MIN_SLEEP_THRESHOLD_SQR;
    using ArticulationData = ::ArticulationData;

    // True from the first entry into a matching area until the last one is left or a deactivation starts.
    bool IsPlayerNearby = false;
    // Set means the start-time deactivation is skipped; cleared whenever the component is disabled.
    bool IsMustBeDeactivatedOnStart = false;
    // Whether waking and sleeping touch the bodies at all.
    bool NeedToManipulatePhysicsBody = true;
    // Further handler components outside the object's hierarchy.
    std::vector<Engine::Ref<Engine::Component>> associatedHandlers;

    void Construct(DistanceCheckSystem& distanceCheckSystem);

    bool IsActive() const { return _isActive; }
    void SetIsActive(bool isActive) { _isActive = isActive; }
    const std::vector<Engine::Ref<ActivityArticulationBody>>& ArticulationBodies() const
    {
        return _bodies.ArticulationBodies;
    }
    const std::vector<Engine::Ref<ActivityRigidbody>>& Rigidbodies() const { return _bodies.Rigidbodies; }
    // The rigid bodies this controller freezes and wakes (scene data; code never collects them).
    void SetRigidbodies(std::vector<Engine::Ref<ActivityRigidbody>> rigidbodies)
    {
        _bodies.Rigidbodies = std::move(rigidbodies);
    }
    int PresenceZonesCount() const { return _presenceZonesCount; }

    void CheckInPlayerArea(DistanceCheckArea& distanceCheckArea);
    void CheckLeavePlayerArea(DistanceCheckArea& distanceCheckArea);
    void ActivateObject();
    void DeactivateObject(bool isFirstRun, bool force);
    void DisableDeactivationCoroutines();
    void SaveArticulationSettings() { _bodies.SaveArticulationSettings(Options()); }
    void RestoreArticulationState() { _bodies.RestoreArticulationState(); }
    void DeactivateBodies();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Serialize(Engine::Archive& archive) override;

    AreaZoneType _playerZoneType;
    bool canIgnorePhysicsActivityOnDisable = false;
    bool forceUseMatchAnchors = false;
    bool doNotDisableRoot = false;
    bool skipRootPhysicsBody = false;

private:
    Engine::Routine DeactivateObjectCoroutine(bool isFirstRun);
    Engine::Routine DeactivateObjectOnStartCoroutine();
    ActivityBodies::Options Options() const { return {forceUseMatchAnchors, doNotDisableRoot, skipRootPhysicsBody}; }
    void StopRoutineHandle(Engine::RoutineHandle& handle);

    ActivityBodies _bodies;
    std::vector<ActivityParticipant<IActivationHandler>> _activityHandlerObjects;
    std::vector<ActivityParticipant<IDeactivationBlocker>> _deactivationBlockers;
    Engine::Ref<DistanceCheckAgent> _distanceCheckAgent;
    Engine::RoutineHandle _fallAsleepCoroutine;
    Engine::RoutineHandle _fallAsleepOnStartCoroutine;
    bool _isActive = true;
    int _presenceZonesCount = 0;
    Engine::Ref<DistanceCheckSystem> _distanceCheckSystem;
    Engine::EventConnection _inAreaConnection;
    Engine::EventConnection _leaveAreaConnection;
};
