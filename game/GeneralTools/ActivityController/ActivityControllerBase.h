#pragma once
// What the two activity controllers share: their body and participant lists, the settings that shape
// sleeping, the pending sleep routines and the routine that waits for blockers and rest before putting
// the object to sleep. Only ActivityController and ObjectActivityController derive from it; main thread
// only, in their callbacks and routines.

#include "GeneralTools/ActivityController/ActivityBodies.h"
#include "GeneralTools/ActivityController/ActivityParticipant.h"
#include "GeneralTools/ActivityController/IActivationHandler.h"
#include "GeneralTools/ActivityController/IDeactivationBlocker.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <vector>

class DistanceCheckSystem;

class ActivityControllerBase : public Engine::Behaviour
{
public:
    static constexpr int ExecutionOrder = 999;
    static constexpr float MIN_SLEEP_THRESHOLD_SQR = ActivityBodies::MIN_SLEEP_THRESHOLD_SQR;
    using ArticulationData = ::ArticulationData;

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
    int PresenceZonesCount() const { return _presenceZonesCount; }

    void DisableDeactivationCoroutines();
    void SaveArticulationSettings() { _bodies.SaveArticulationSettings(Options()); }
    void RestoreArticulationState() { _bodies.RestoreArticulationState(); }

    void Start() override;

    bool canIgnorePhysicsActivityOnDisable = false;
    bool forceUseMatchAnchors = false;
    bool doNotDisableRoot = false;
    bool skipRootPhysicsBody = false;

protected:
    ActivityControllerBase() = default;

    ActivityBodies::Options Options() const { return {forceUseMatchAnchors, doNotDisableRoot, skipRootPhysicsBody}; }
    void StopRoutineHandle(Engine::RoutineHandle& handle);
    // Replaces a pending sleep routine by a new one.
    void StartDeactivationRoutine(bool isFirstRun);
    Engine::Routine DeactivateObjectOnStartCoroutine();

    // The player (or cat) flag of the derived class goes false as a deactivation begins.
    virtual void ClearNearby() = 0;
    // Called once the start delay is over, while the start-time routine is no longer pending.
    virtual void DeactivateOnStartIfAway() = 0;
    // The rest of falling asleep, after the handlers have been told.
    virtual void FinishDeactivation(bool isFirstRun) = 0;

    ActivityBodies _bodies;
    std::vector<ActivityParticipant<IActivationHandler>> _activityHandlerObjects;
    std::vector<ActivityParticipant<IDeactivationBlocker>> _deactivationBlockers;
    Engine::RoutineHandle _fallAsleepCoroutine;
    Engine::RoutineHandle _fallAsleepOnStartCoroutine;
    bool _isActive = true;
    int _presenceZonesCount = 0;
    Engine::Ref<DistanceCheckSystem> _distanceCheckSystem;
    Engine::ScopedConnection _inAreaConnection;
    Engine::ScopedConnection _leaveAreaConnection;

private:
    Engine::Routine DeactivateObjectCoroutine(bool isFirstRun);
};
