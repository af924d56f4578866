#pragma once
// Takes an agent's batch element out of the merged meshes while the agent is inside its area (the
// element is put to sleep and draws itself), and wakes it again when the agent leaves. A component;
// its DistanceCheckSystem comes through Construct. Main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include "GeneralTools/DistanceCheckSystem/DistanceCheckArea.h"

class DistanceCheckAgent;
class DistanceCheckArea;
class DistanceCheckSystem;
class IManagedBatchBehaviour;

class DeBatchArea : public Engine::Behaviour
{
public:
    void Construct(DistanceCheckSystem& distanceCheckSystem);
    void Serialize(Engine::Archive& archive) override;
    void OnEnable() override;
    void OnDisable() override;

    void ExcludeObjectFromGroups(DistanceCheckAgent& agent, DistanceCheckArea& area);
    void IncludeObjectInGroups(DistanceCheckAgent& agent, DistanceCheckArea& area);
    void SetWatchedArea(DistanceCheckArea* area) { _distanceCheckArea = area; }

private:
    IManagedBatchBehaviour* FirstElement(DistanceCheckAgent& agent, DistanceCheckArea& area) const;

    Engine::Ref<DistanceCheckArea> _distanceCheckArea;
    Engine::Ref<DistanceCheckSystem> _distanceCheckSystem;
    Engine::ScopedConnection _inArea;
    Engine::ScopedConnection _leaveArea;
};
