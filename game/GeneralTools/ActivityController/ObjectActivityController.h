#pragma once
// The twin of ActivityController for object groups that sleep while no presence area of the player
// covers them: it reacts to the area function of the area entered (presence, or the preparation area when
// UseCatPrepareArea is set), collects its rigid bodies itself, can replace them by new ones on every wake
// (component-based mode), switches linked colliders off while asleep, and acts on presence only when
// IsCatPresensDependent is set. A component (execution order 999); main thread only.

#include "GeneralTools/ActivityController/ActivityBodies.h"
#include "GeneralTools/ActivityController/ActivityParticipant.h"
#include "GeneralTools/ActivityController/IActivationHandler.h"
#include "GeneralTools/ActivityController/IDeactivationBlocker.h"
#include "GeneralTools/DistanceCheckSystem/AreaFunction.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <vector>

class DistanceCheckAgent;
class DistanceCheckArea;
class DistanceCheckSystem;

class ObjectActivityController final : public Engine::Behaviour
{
public:
    static constexpr int ExecutionOrder = 999;
    static constexpr float MIN_SLEEP_THRESHOLD_SQR = ActivityBodies::MIN_SLEEP_THRESHOLD_SQR;
    using ArticulationData = ::ArticulationData;

    bool IsCatNearby = false;
    // Set once a start-time deactivation has completed; never cleared.
    bool IsWasOnStartForcedDeactivationCalled = false;
    // Presence handling, the start-time deactivation and non-forced DeactivateObject work only when set.
    bool IsCatPresensDependent = false;
    // Set means the start-time deactivation is skipped; cleared whenever the component is disabled.
    bool IsMustBeDeactivatedOnStart = false;
    bool NeedToManipulatePhysicsBody = true;
    bool UseCatPrepareArea = false;
    bool UnparentOnStart = false;
    std::vector<Engine::Ref<Engine::Component>> associatedHandlers;
    // Disabled while asleep, enabled on waking.
    std::vector<Engine::Ref<ActivityCollider>> linkedColliders;

    void Construct(DistanceCheckSystem& distanceCheckSystem);

    bool IsActive() const { return _isActive; }
    void SetIsActive(bool isActive) { _isActive = isActive; }
    const std::vector<Engine::Ref<ActivityArticulationBody>>& ArticulationBodies() const
    {
        return _bodies.ArticulationBodies;
    }
    const std::vector<Engine::Ref<ActivityRigidbody>>& Rigidbodies() const { return _bodies.Rigidbodies; }
    int PresenceZonesCount() const { return _presenceZonesCount; }
    // The handlers and blockers that are components, for inspection.
    const std::vector<Engine::Ref<Engine::Component>>& ActivityHandlerObjectsDebug() const
    {
        return _activityHandlerObjectsDebug;
    }

    void CheckCatInArea(DistanceCheckArea& distanceCheckArea);
    void CheckCatLeaveArea(DistanceCheckArea& distanceCheckArea);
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

    bool canIgnorePhysicsActivityOnDisable = false;
    bool forceUseMatchAnchors = false;
    bool useComponentBasedMethod = false;
    bool doNotDisableRoot = false;
    bool skipRootPhysicsBody = false;
    // The agent whose events drive the controller; the one on the same object when the data gives none.
    Engine::Ref<DistanceCheckAgent> _distanceCheckAgent;

private:
    Engine::Routine DeactivateObjectCoroutine(bool isFirstRun);
    Engine::Routine DeactivateObjectOnStartCoroutine();
    ActivityBodies::Options Options() const { return {forceUseMatchAnchors, doNotDisableRoot, skipRootPhysicsBody}; }
    void StopRoutineHandle(Engine::RoutineHandle& handle);
    bool IsWakeArea(const DistanceCheckArea& area) const;

    ActivityBodies _bodies;
    // Slot i: the object that held rigid body i when the controller was created.
    std::vector<Engine::Ref<Engine::GameObject>> _gameObjects;
    std::vector<Engine::Ref<Engine::Component>> _activityHandlerObjectsDebug;
    std::vector<Engine::Ref<Engine::Component>> _deactivationBlockerObjectsDebug;
    std::vector<ActivityParticipant<IActivationHandler>> _activityHandlerObjects;
    std::vector<ActivityParticipant<IDeactivationBlocker>> _deactivationBlockers;
    Engine::RoutineHandle _fallAsleepCoroutine;
    Engine::RoutineHandle _fallAsleepOnStartCoroutine;
    bool _isActive = true;
    AreaFunction _targetWakeAreaType = AreaFunction::ActivityPresenceArea;
    int _presenceZonesCount = 0;
    Engine::Ref<DistanceCheckSystem> _distanceCheckSystem;
    Engine::Ref<DistanceCheckAgent> _subscribedAgent;
    Engine::EventConnection _inAreaConnection;
    Engine::EventConnection _leaveAreaConnection;
};
