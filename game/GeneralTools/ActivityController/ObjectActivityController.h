#pragma once
// The twin of ActivityController for object groups that sleep while no presence area of the player
// covers them: it reacts to the area function of the area entered (presence, or the preparation area when
// UseCatPrepareArea is set), collects its rigid bodies itself, can replace them by new ones on every wake
// (component-based mode), switches linked colliders off while asleep, and acts on presence only when
// IsCatPresensDependent is set. A component (execution order 999); main thread only.

#include "GeneralTools/ActivityController/ActivityControllerBase.h"
#include "GeneralTools/DistanceCheckSystem/AreaFunction.h"

#include "engine/core/Ref.h"

#include <vector>

class DistanceCheckAgent;
class DistanceCheckArea;
class DistanceCheckSystem;

class ObjectActivityController final : public ActivityControllerBase
{
public:
    bool IsCatNearby = false;
    // Set once a start-time deactivation has completed; never cleared.
    bool IsWasOnStartForcedDeactivationCalled = false;
    // Presence handling, the start-time deactivation and non-forced DeactivateObject work only when set.
    bool IsCatPresensDependent = false;
    bool UseCatPrepareArea = false;
    bool UnparentOnStart = false;
    // Disabled while asleep, enabled on waking.
    std::vector<Engine::Ref<ActivityCollider>> linkedColliders;

    // The handlers and blockers that are components, for inspection.
    const std::vector<Engine::Ref<Engine::Component>>& ActivityHandlerObjectsDebug() const
    {
        return _activityHandlerObjectsDebug;
    }

    void CheckCatInArea(DistanceCheckArea& distanceCheckArea);
    void CheckCatLeaveArea(DistanceCheckArea& distanceCheckArea);
    void ActivateObject();
    void DeactivateObject(bool isFirstRun, bool force);
    void DeactivateBodies();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Serialize(Engine::Archive& archive) override;

    bool useComponentBasedMethod = false;
    // The agent whose events drive the controller; the one on the same object when the data gives none.
    Engine::Ref<DistanceCheckAgent> _distanceCheckAgent;

private:
    bool IsWakeArea(const DistanceCheckArea& area) const;
    void ClearNearby() override { IsCatNearby = false; }
    void DeactivateOnStartIfAway() override;
    void FinishDeactivation(bool isFirstRun) override;

    // Slot i: the object that held rigid body i when the controller was created.
    std::vector<Engine::Ref<Engine::GameObject>> _gameObjects;
    std::vector<Engine::Ref<Engine::Component>> _activityHandlerObjectsDebug;
    std::vector<Engine::Ref<Engine::Component>> _deactivationBlockerObjectsDebug;
    AreaFunction _targetWakeAreaType = AreaFunction::ActivityPresenceArea;
};
