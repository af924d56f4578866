#pragma once
// Switches a group of ObjectActivityControllers together from one agent's entries into and exits from
// game-zone areas of a zone type, or from one particular area (zone type value 0), optionally starting
// asleep after a delay. A component; main thread only.

#include "GeneralTools/ScriptableEnum/AreaZoneType.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <vector>

class DistanceCheckAgent;
class DistanceCheckArea;
class ObjectActivityController;

class AreaBasedActivityController final : public Engine::Behaviour
{
public:
    Engine::Ref<DistanceCheckAgent> targetAgent;
    // Zone type of the areas that count; value 0 selects the single-area mode.
    AreaZoneType areaType;
    Engine::Ref<DistanceCheckArea> targetArea;
    std::vector<Engine::Ref<ObjectActivityController>> activityControllers;
    // Start inactive and put the group to sleep `delay` seconds after creation unless the agent entered.
    bool useDelayedDeactivation = false;
    float delay = 4.0f; // seconds of game time
    // Decide a leave by the agent's remaining areas (the agent must collect its areas).
    bool useAdvancedDeactivationConditions = false;

    bool NeedToCheckByReference() const { return areaType.Value == 0; }
    bool WasActive() const { return _wasActive; }

    void OnAgentInAreaByReference(DistanceCheckArea& area);
    void OnAgentLeaveAreaByReference(DistanceCheckArea& area);
    void OnAgentInArea(DistanceCheckArea& area);
    void OnAgentLeaveArea(DistanceCheckArea& area);
    void Activate();
    void Deactivate();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Serialize(Engine::Archive& archive) override;

private:
    Engine::Routine DelayedDeactivation();

    bool _wasActive = true;
    Engine::ScopedConnection _inAreaConnection;
    Engine::ScopedConnection _leaveAreaConnection;
};
