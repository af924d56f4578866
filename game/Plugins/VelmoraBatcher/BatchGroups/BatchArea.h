#pragma once
// Hands the batch elements of distance-check agents to the managed groups below it while the agents
// are inside the areas it watches: an agent's elements join every group that takes their material when it
// enters, and leave when it has left every watched area it was in (overlapping areas count once).
// A component; its DistanceCheckSystem comes through Construct. Main thread only.

#include "Plugins/VelmoraBatcher/BatchGroups/DefaultGroups/IManagedBatchBehaviour.h"
#include "Plugins/VelmoraBatcher/BatchGroups/DefaultGroups/IManagedBatchGroup.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <map>
#include <vector>

class DistanceCheckAgent;
class DistanceCheckArea;
class DistanceCheckSystem;

class BatchArea : public Engine::Behaviour
{
public:
    static constexpr float SleepCooldown = 0.1f;

    void Construct(DistanceCheckSystem& distanceCheckSystem);
    void Serialize(Engine::Archive& archive) override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    bool CanSkipArea(const DistanceCheckArea& area) const;
    void TryAddElementToGroup(DistanceCheckAgent& agent, DistanceCheckArea& area);
    void TryRemoveElementFromGroup(DistanceCheckAgent& agent, DistanceCheckArea& area);
    Engine::Routine SleepElementStateStartCooldownCoroutine(Engine::Ref<Engine::Behaviour> element, int forcedSleeps);

    const std::vector<IManagedBatchGroup*>& BatchGroups() const { return _batchGroups; }
    void SetAreaDisabled(bool disabled) { _isAreaDisabled = disabled; }
    void SetWatchedArea(DistanceCheckArea* area);
    void SetWatchedAreas(const std::vector<DistanceCheckArea*>& areas);

private:
    std::vector<IManagedBatchBehaviour*> ElementsOf(DistanceCheckAgent& agent) const;

    std::vector<IManagedBatchGroup*> _batchGroups;
    bool useMultipleAreas = false;
    Engine::Ref<DistanceCheckArea> _distanceCheckArea;
    std::vector<Engine::Ref<DistanceCheckArea>> _distanceCheckAreas;
    bool _isAreaDisabled = false;
    Engine::Ref<DistanceCheckSystem> _distanceCheckSystem;
    Engine::ScopedConnection _inArea;
    Engine::ScopedConnection _leaveArea;
    std::map<int, int> _watchedAreasOfAgent; // agent instance id -> watched areas it is in
};
