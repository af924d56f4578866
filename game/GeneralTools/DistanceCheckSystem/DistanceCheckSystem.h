#pragma once
// Tells, once per frame, which distance-check agents are inside which areas, and raises enter and leave
// events for the changes. Agent positions are sampled in the frame step (execution order -999), a job
// chain (k-d tree rebuild, area placement, area queries, comparison with the last members) is scheduled
// in a step at the very end of the frame, and the next frame step waits for it and raises the events:
// events are one frame late. One per container context, made from a template by
// DistanceCheckSystemInstaller; agents and areas receive it by injection. Main thread only; the jobs
// touch only the system's native buffers, which the main thread leaves alone while a chain runs.

#include "GeneralTools/DistanceCheckSystem/AreaEventCallback.h"
#include "GeneralTools/DistanceCheckSystem/AreaFunction.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckAgent.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckArea.h"
#include "GeneralTools/DistanceCheckSystem/EventPattern.h"
#include "GeneralTools/DistanceCheckSystem/EventsData.h"
#include "GeneralTools/DistanceCheckSystem/Jobs/DistanceAreasUpdateJob.h"
#include "GeneralTools/DistanceCheckSystem/KNN-main/KnnContainer.h"
#include "GeneralTools/DistanceCheckSystem/KNN-main/QueryBatchParams.h"
#include "GeneralTools/DistanceCheckSystem/SortJobResult.h"
#include "GeneralTools/ScriptableEnum/AreaZoneType.h"
#include "GeneralTools/ScriptableEnum/CheckAgentType.h"
#include "GeneralTools/StaticList/StaticList.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/di/Lifecycle.h"
#include "engine/jobs/JobHandle.h"
#include "engine/jobs/NativeList.h"
#include "engine/loop/FrameLoop.h"

#include <memory>
#include <span>
#include <unordered_map>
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

    enum class ElementType
    {
        Agent = 0,
        Area = 1,
    };
    enum class ElementOperationType
    {
        Add = 0,
        Remove = 1,
    };

    // One pending registration or removal, applied at the next fixed point of the frame.
    class ElementChange
    {
    public:
        ElementType Type = ElementType::Agent;
        ElementOperationType OperationType = ElementOperationType::Add;
        // The element's slot when the change was recorded.
        int Index = 0;
        Engine::Ref<DistanceCheckAgent> Agent;
        Engine::Ref<DistanceCheckArea> Area;
        // The element's address, compared (never dereferenced) to check that a removal still finds its
        // own element in the recorded slot, also once that element has been destroyed.
        const void* Identity = nullptr;
    };

    // Orders the pending changes: adds first, highest Index first, then removals, lowest Index first;
    // they are applied from the back.
    class ElementChangeComparer
    {
    public:
        int Compare(const ElementChange& x, const ElementChange& y) const;
    };

    ~DistanceCheckSystem() override;

    // True from Init until the system is destroyed or disposed; the frame steps do nothing while false.
    bool IsSystemReady = false;
    // False until the first job chain was scheduled; no events before.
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

    // Apply one change now; the game calls these only while pending changes are applied, never while
    // a job chain runs.
    void AddAgent(DistanceCheckAgent* agent);
    void RemoveAgent(int index);
    void AddArea(DistanceCheckArea* area);
    void RemoveArea(int index);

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

    // Job output: valid only between the frame step and the frame-end step.
    // True when agent index `obj` is inside some area.
    bool CheckObject(int obj) const;
    // The members of the first area (in area order) that holds agent index `index`; empty when none does.
    std::span<const int> FindIndex(int index) const;

    // max(32, length / workerCount); 32 with no workers.
    static int GetJobBatchSize(int length, int workerCount);

    int AgentCount() const { return _distanceCheckAgents.Length(); }
    int AreaCount() const { return _distanceCheckAreas.Length(); }
    // The member in a slot, or nullptr for an empty, destroyed or out-of-range slot.
    DistanceCheckAgent* AgentAt(int index) const;
    DistanceCheckArea* AreaAt(int index) const;
    int PendingChangeCount() const { return static_cast<int>(_elementChanges.size()); }

    // Waits for a running chain, returns every per-area container to its pool, frees the buffers and
    // empties the pools. Called by the container when its context ends; the system stays inert afterwards.
    void Dispose() override;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void Serialize(Engine::Archive& archive) override;

    // World position of agent i at slot i: the k-d tree's points.
    Engine::NativeList<Engine::Vector3> AgentsPositions;
    // The query of area i.
    Engine::NativeList<QueryBatchParams> AreasData;
    // Placement of area i, copied from its transform at the end of the frame for the area job.
    Engine::NativeList<AreaPlacement> AreasTransforms;
    // Agent indices inside area i, from the last chain.
    std::vector<std::vector<int>> DetectedAgentsResults;
    // Members of area i as of its last change, sorted.
    std::vector<Engine::NativeList<int>> PreviousDetectedAgentsResultsList;
    std::vector<SortJobResult> SortJobResults;

private:
    template <typename T> struct Slot
    {
        T* Raw = nullptr;
        Engine::Ref<T> Life;
    };

    void Init();
    // The frame-end step: apply changes and schedule the chain.
    void PostLateUpdate();
    void CheckAgentsUpdateJobStatus();
    // The event pass.
    void ProcessSortJobResults();
    void ProcessElementChanges();
    void UpdatePositions();
    void DoJob();
    void RecordChange(const ElementChange& change);
    void SendInAreaEvent(DistanceCheckAgent& distanceCheckAgent, DistanceCheckArea& distanceCheckArea);
    void SendLeaveAreaEvent(DistanceCheckAgent& distanceCheckAgent, DistanceCheckArea& distanceCheckArea);
    // Runs one raise of an enter or leave; what its handlers throw is logged and goes no further.
    template <typename F>
    void RaiseGuarded(const char* kind, const char* audience, DistanceCheckAgent& agent, DistanceCheckArea& area,
                      F&& raise);
    EventsData* FindDispatchEntry(DistanceCheckAgent& agent, DistanceCheckArea& area);
    EventsData& EntryFor(const EventPattern& pattern);
    // Hands the departed agent's index over in every area's member records: `removed` is forgotten and
    // `moved` (the agent swapped into its slot, -1 for none) takes its number.
    void RemapAgentIndex(int removed, int moved);
    void ReleaseAreaContainers(size_t slot);
    void StopFrameEndStep();
    void ReleaseAll();

    Engine::Runtime* _runtime = nullptr;
    StaticList<DistanceCheckAgent> _distanceCheckAgents{1024};
    StaticList<DistanceCheckArea> _distanceCheckAreas{1024};
    // Liveness of the members, slot for slot with the two lists.
    std::vector<Slot<DistanceCheckAgent>> _agentSlots;
    std::vector<Slot<DistanceCheckArea>> _areaSlots;
    bool _isNeedCentersUpdate = true;
    KnnContainer _knnContainer;
    std::unordered_map<EventPattern, EventsData, EventPattern::Hash> _eventsData;
    std::vector<ElementChange> _elementChanges;
    Engine::JobHandle _agentsPositionsUpdateHandle;
    bool _agentsPositionsUpdateStarted = false;
    ElementChangeComparer _elementsChangeComparer;
    Engine::FrameStepHandle _frameEndStep;
};
