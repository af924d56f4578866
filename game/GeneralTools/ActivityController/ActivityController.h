#pragma once
// Keeps a physics-driven object awake only while the player is near: beside a DistanceCheckAgent on the
// same object, it wakes the object's bodies and tells its activation handlers when the agent enters an
// area of the player zone type, and once the agent has left the last such area it waits for every
// deactivation blocker and for the bodies to come to rest, tells the handlers and freezes the bodies. An
// object enabled away from the player falls asleep 3 s later without waiting for rest. A component
// (execution order 999); main thread only, in its callbacks and its routines.

#include "GeneralTools/ActivityController/ActivityControllerBase.h"
#include "GeneralTools/ScriptableEnum/AreaZoneType.h"

#include "engine/core/Ref.h"

#include <vector>

class DistanceCheckAgent;
class DistanceCheckArea;
class DistanceCheckSystem;

class ActivityController final : public ActivityControllerBase
{
public:
    // True from the first entry into a matching area until the last one is left or a deactivation starts.
    bool IsPlayerNearby = false;

    // The rigid bodies this controller freezes and wakes (scene data; code never collects them).
    void SetRigidbodies(std::vector<Engine::Ref<ActivityRigidbody>> rigidbodies)
    {
        _bodies.Rigidbodies = std::move(rigidbodies);
    }

    void CheckInPlayerArea(DistanceCheckArea& distanceCheckArea);
    void CheckLeavePlayerArea(DistanceCheckArea& distanceCheckArea);
    void ActivateObject();
    void DeactivateObject(bool isFirstRun, bool force);
    void DeactivateBodies();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Serialize(Engine::Archive& archive) override;

    AreaZoneType _playerZoneType;

private:
    void ClearNearby() override { IsPlayerNearby = false; }
    void DeactivateOnStartIfAway() override;
    void FinishDeactivation(bool isFirstRun) override;

    Engine::Ref<DistanceCheckAgent> _distanceCheckAgent;
};
