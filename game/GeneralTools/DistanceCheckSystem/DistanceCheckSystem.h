#pragma once
// Tells, once per frame, which distance-check agents are inside which areas, and raises enter and leave
// events for the changes. Agent positions are sampled in the frame step (execution order -999); at the
// very end of the frame the area placements are read and the pass runs (the areas of each agent that
// moved, from a grid over the areas kept while they stay put, then the comparison with the last members),
// and the next frame step raises the events: events are one frame late. One per container context, made
// from a template by DistanceCheckSystemInstaller; agents and areas receive it by injection. Main thread
// only.

#include "GeneralTools/DistanceCheckSystem/AgentAreaIndex.h"
#include "GeneralTools/DistanceCheckSystem/AreaEventCallback.h"
#include "GeneralTools/DistanceCheckSystem/AreaFunction.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckAgent.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckArea.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckMembership.h"
#include "GeneralTools/DistanceCheckSystem/PatternEventRegistry.h"
#include "GeneralTools/ScriptableEnum/AreaZoneType.h"
#include "GeneralTools/ScriptableEnum/CheckAgentType.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/di/Lifecycle.h"
#include "engine/loop/FrameLoop.h"

#include <memory>
#include <span>
#include <vector>

namespace Engine
{
class Runtime;
}

class DistanceCheckSystem final : public Engine::Behaviour, public Engine::IDisposable
{
public:
    static constexpr int ExecutionOrder = -999;
    using Interfaces = Engine::TypeList<Engine::IDisposable>;

    ~DistanceCheckSystem() override;

    // True from Init until the system is destroyed or disposed; the frame steps do nothing while false.
    bool IsSystemReady = false;
    // False until the first pass ran; no events before.
    bool IsDistanceCalculated = false;
    // Kept for scene data. Agent transforms are main-thread objects, so the positions are always read on
    // the main thread, in the frame step.
    bool useMultithreadingForSmallJobs = true;

    // Raised for every enter and every leave of every area, after the pattern subscribers.
    Engine::Event<DistanceCheckAgent&, DistanceCheckArea&> OnAgentInArea;
    Engine::Event<DistanceCheckAgent&, DistanceCheckArea&> OnAgentLeaveArea;

    // Membership: each records a change that is applied in the next frame step or frame-end step.
    void RegisterAgent(DistanceCheckAgent& agent);
    void UnregisterAgent(DistanceCheckAgent& agent);
    void RegisterArea(DistanceCheckArea& area);
    void UnregisterArea(DistanceCheckArea& area);

    // Pattern subscriptions. A zone pattern matches an agent type, a zone type and an area function
    // (AreaFunction::Any for every function); an instance pattern an agent type and one area's InstanceID.
    void RegisterEventOnInArea(int agentTypeID, int areaZoneTypeID, int areaFunctionTypeID,
                               const AreaEventCallback& onInArea);
    void RegisterEventOnLeaveArea(int agentTypeID, int areaZoneTypeID, int areaFunctionTypeID,
                                  const AreaEventCallback& onLeaveArea);
    void RegisterEventOnInAreaId(int agentTypeID, int areaInstanceID, const AreaEventCallback& onInArea);
    void RegisterEventOnLeaveAreaId(int agentTypeID, int areaInstanceID, const AreaEventCallback& onLeaveArea);
    void RemoveEventOnInArea(int agentTypeID, int areaZoneTypeID, int areaFunctionTypeID,
                             const AreaEventCallback& onInArea);
    void RemoveEventOnLeaveArea(int agentTypeID, int areaZoneTypeID, int areaFunctionTypeID,
                                const AreaEventCallback& onLeaveArea);
    void RemoveEventOnInAreaId(int agentTypeID, int areaInstanceID, const AreaEventCallback& onInArea);
    void RemoveEventOnLeaveAreaId(int agentTypeID, int areaInstanceID, const AreaEventCallback& onLeaveArea);
    void RegisterEventOnInArea(const CheckAgentType& agentType, const AreaZoneType& areaZoneType,
                               AreaFunction areaFunction, const AreaEventCallback& onInArea);
    void RegisterEventOnLeaveArea(const CheckAgentType& agentType, const AreaZoneType& areaZoneType,
                                  AreaFunction areaFunction, const AreaEventCallback& onLeaveArea);
    void RemoveEventOnInArea(const CheckAgentType& agentType, const AreaZoneType& areaZoneType,
                             AreaFunction areaFunction, const AreaEventCallback& onInArea);
    void RemoveEventOnLeaveArea(const CheckAgentType& agentType, const AreaZoneType& areaZoneType,
                                AreaFunction areaFunction, const AreaEventCallback& onLeaveArea);

    // Pass output: valid only between the frame step and the frame-end step.
    // True when agent index `obj` is inside some area.
    bool CheckObject(int obj) const;
    // The members of the first area (in area order) that holds agent index `index`; empty when none does.
    std::span<const int> FindIndex(int index) const;

    // Areas per work item of the area query job: max(32, areaCount / workerCount); 32 with no workers.
    static int AreaQueryBatchSize(int areaCount, int workerCount);

    int AgentCount() const { return _membership.AgentCount(); }
    int AreaCount() const { return _membership.AreaCount(); }
    // The member in a slot, or nullptr for an empty, destroyed or out-of-range slot.
    DistanceCheckAgent* AgentAt(int index) const { return _membership.AgentAt(index); }
    DistanceCheckArea* AreaAt(int index) const { return _membership.AreaAt(index); }
    int PendingChangeCount() const { return _membership.PendingChangeCount(); }

    // Returns every per-area container to its pool, frees the buffers and
    // empties the pools. Called by the container when its context ends; the system stays inert afterwards.
    void Dispose() override;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void Serialize(Engine::Archive& archive) override;

private:
    void Init();
    // The frame-end step: apply changes and run the pass.
    void PostLateUpdate();
    // The event pass.
    void ProcessSortJobResults();
    void UpdatePositions();
    void DoJob();
    // Runs one raise of an enter or leave; what its handlers throw is logged and goes no further.
    template <typename F>
    void RaiseGuarded(const char* kind, const char* audience, DistanceCheckAgent& agent, DistanceCheckArea& area,
                      F&& raise);
    void StopFrameEndStep();
    void ReleaseAll();

    Engine::Runtime* _runtime = nullptr;
    // The members, slot for slot with the buffers the pass reads and writes.
    DistanceCheckMembership _membership;
    // Subscriptions by pattern; they hear each enter and leave before the system's own events.
    PatternEventRegistry _patternEvents;
    bool _isNeedCentersUpdate = true;
    // Which areas hold each agent, across frames.
    AgentAreaIndex _areaIndex;
    // The membership revision the index's agent slots stand for, and the one its sampled positions do.
    uint64_t _indexedRevision = 0;
    uint64_t _sampledRevision = ~uint64_t{0};
    Engine::FrameStepHandle _frameEndStep;
    // Per area slot, the transform version its query was last made from (0: not yet); as of membership
    // revision _placedRevision.
    std::vector<uint64_t> _placedVersions;
    uint64_t _placedRevision = 0;
    // The areas the last comparison did not leave quiet (something entered, left or pending, or the
    // members not as last committed), ascending; as of membership revision _quietRevision. A quiet area
    // stays quiet while the index does not edit its members: the comparison would find just that.
    std::vector<int> _awakeAreas;
    // Scratch: the areas one pass compares.
    std::vector<int> _comparedAreas;
    // The areas the last commit left quiet, ascending.
    std::vector<int> _quieted;
    // Per area, whether its last members are known to equal its current ones (the index has not edited
    // them since they were compared or committed); as of _quietRevision too.
    std::vector<char> _inSync;
    uint64_t _quietRevision = 0;
    // The areas the last pass marked changed, ascending: the event pass and the commit read only these.
    std::vector<int> _changedAreas;
    // Scratch for one area's edits in the pass.
    std::vector<int> _entered;
    std::vector<int> _left;
};
