#include "GeneralTools/DistanceCheckSystem/DistanceCheckSystem.h"

#include "GeneralTools/DistanceCheckSystem/Jobs/DistanceSortJob.h"
#include "GeneralTools/DistanceCheckSystem/KNN-main/KnnRebuildJob.h"
#include "GeneralTools/DistanceCheckSystem/KNN-main/QueryAnyFormBatchJob.h"
#include "GeneralTools/DistanceCheckSystem/NativeHashSetPool.h"
#include "GeneralTools/DistanceCheckSystem/NativeListPool.h"
#include "GeneralTools/DistanceCheckSystem/UnsafeListPool.h"

#include "engine/core/CallbackGuard.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"

#include <algorithm>

BIRDTOWN_REGISTER_COMPONENT(DistanceCheckSystem)

namespace
{
constexpr int c_listCapacity = 1024;
constexpr int c_bufferCapacity = 256;
constexpr int c_memberListCapacity = 256;
constexpr int c_setCapacity = 10;
constexpr int c_areaJobBatch = 32;
constexpr int c_sortJobBatch = 4;

// Drops `removed` from a member list and renames `moved` to `removed`; -1 for `moved` renames nothing.
template <typename List> bool RemapList(List& list, int removed, int moved)
{
    bool touched = false;
    int length = static_cast<int>(list.size());
    for (int i = 0; i < length;)
    {
        int& value = list[static_cast<size_t>(i)];
        if (value == removed)
        {
            value = list[static_cast<size_t>(length - 1)];
            --length;
            touched = true;
            continue;
        }
        if (value == moved)
        {
            value = removed;
            touched = true;
        }
        ++i;
    }
    list.resize(static_cast<size_t>(length));
    return touched;
}

// NativeList has no resize(); this adapter gives RemapList the three calls it uses.
struct NativeIntList
{
    Engine::NativeList<int>& List;
    size_t size() const { return static_cast<size_t>(List.Length()); }
    int& operator[](size_t i) const { return List[static_cast<int>(i)]; }
    void resize(size_t n) const { List.SetLength(static_cast<int>(n)); }
};
} // namespace

int DistanceCheckSystem::ElementChangeComparer::Compare(const ElementChange& x, const ElementChange& y) const
{
    const bool xRemove = x.OperationType == ElementOperationType::Remove;
    const bool yRemove = y.OperationType == ElementOperationType::Remove;
    if (xRemove && !yRemove)
        return 1;
    if (!xRemove && yRemove)
        return -1;
    if (xRemove)
        return x.Index < y.Index ? -1 : (x.Index > y.Index ? 1 : 0);
    return y.Index < x.Index ? -1 : (y.Index > x.Index ? 1 : 0);
}

DistanceCheckSystem::~DistanceCheckSystem()
{
    // Jobs may still read the buffers that die with this component.
    CheckAgentsUpdateJobStatus();
    StopFrameEndStep();
}

void DistanceCheckSystem::Serialize(Engine::Archive& archive)
{
    archive.Field("useMultithreadingForSmallJobs", useMultithreadingForSmallJobs);
    archive.Field("_isNeedCentersUpdate", _isNeedCentersUpdate);
}

void DistanceCheckSystem::Awake()
{
    Init();
}

void DistanceCheckSystem::Init()
{
    if (IsSystemReady)
        return;
    _runtime = &GetRuntime();
    _eventsData.clear();
    _agentSlots.reserve(c_listCapacity);
    _areaSlots.reserve(c_listCapacity);
    AreasData = Engine::NativeList<QueryBatchParams>(c_bufferCapacity, Engine::Allocator::Persistent);
    AreasTransforms = Engine::NativeList<AreaPlacement>(c_bufferCapacity, Engine::Allocator::Persistent);
    AgentsPositions = Engine::NativeList<Engine::Vector3>(c_bufferCapacity, Engine::Allocator::Persistent);
    _knnContainer = KnnContainer(AgentsPositions.AsSpan(), false);
    DetectedAgentsResults.reserve(c_bufferCapacity);
    SortJobResults.reserve(c_bufferCapacity);
    PreviousDetectedAgentsResultsList.reserve(c_bufferCapacity);
    _elementChanges.reserve(c_bufferCapacity);
    IsSystemReady = true;
    // The last step of every frame, after the late pass.
    _frameEndStep = _runtime->Loop().AddStep(
        Engine::FrameStage::FrameEnd, 1000000, [this] { PostLateUpdate(); }, "DistanceCheckSystem");
}

void DistanceCheckSystem::OnDestroy()
{
    IsSystemReady = false;
    CheckAgentsUpdateJobStatus();
    StopFrameEndStep();
}

void DistanceCheckSystem::StopFrameEndStep()
{
    if (_frameEndStep && _runtime != nullptr)
        _runtime->Loop().RemoveStep(_frameEndStep);
    _frameEndStep = {};
}

void DistanceCheckSystem::Update()
{
    if (!IsSystemReady)
        return;
    CheckAgentsUpdateJobStatus();
    ProcessSortJobResults();
    ProcessElementChanges();
    UpdatePositions();
}

void DistanceCheckSystem::PostLateUpdate()
{
    // Stops together with the frame step while the component is disabled, so that no change is applied
    // and no chain scheduled over lists whose results nobody reads.
    if (!IsSystemReady || !IsActiveAndEnabled())
        return;
    CheckAgentsUpdateJobStatus();
    ProcessElementChanges();
    DoJob();
}

void DistanceCheckSystem::CheckAgentsUpdateJobStatus()
{
    if (!_agentsPositionsUpdateStarted)
        return;
    _agentsPositionsUpdateHandle.Complete();
    _agentsPositionsUpdateStarted = false;
}

// ---- membership -------------------------------------------------------------------------------------

void DistanceCheckSystem::RecordChange(const ElementChange& change)
{
    auto it = std::lower_bound(_elementChanges.begin(), _elementChanges.end(), change,
                               [this](const ElementChange& a, const ElementChange& b)
                               { return _elementsChangeComparer.Compare(a, b) < 0; });
    _elementChanges.insert(it, change);
}

void DistanceCheckSystem::RegisterAgent(DistanceCheckAgent& agent)
{
    RecordChange({ElementType::Agent, ElementOperationType::Add, agent.ElementIndex(), &agent, nullptr, &agent});
}

void DistanceCheckSystem::UnregisterAgent(DistanceCheckAgent& agent)
{
    RecordChange({ElementType::Agent, ElementOperationType::Remove, agent.ElementIndex(), &agent, nullptr, &agent});
}

void DistanceCheckSystem::RegisterArea(DistanceCheckArea& area)
{
    RecordChange({ElementType::Area, ElementOperationType::Add, area.ElementIndex(), nullptr, &area, &area});
}

void DistanceCheckSystem::UnregisterArea(DistanceCheckArea& area)
{
    RecordChange({ElementType::Area, ElementOperationType::Remove, area.ElementIndex(), nullptr, &area, &area});
}

void DistanceCheckSystem::ProcessElementChanges()
{
    // Members destroyed without a removal of their own are removed too, so that no slot keeps a dead
    // element that a later swap-back would touch.
    for (int i = 0; i < static_cast<int>(_agentSlots.size()); ++i)
        if (!_agentSlots[static_cast<size_t>(i)].Life)
            RecordChange({ElementType::Agent, ElementOperationType::Remove, i, nullptr, nullptr,
                          _agentSlots[static_cast<size_t>(i)].Raw});
    for (int i = 0; i < static_cast<int>(_areaSlots.size()); ++i)
        if (!_areaSlots[static_cast<size_t>(i)].Life)
            RecordChange({ElementType::Area, ElementOperationType::Remove, i, nullptr, nullptr,
                          _areaSlots[static_cast<size_t>(i)].Raw});

    // Removals from the highest slot down, then adds. Every removal of a batch was recorded against the
    // same list state, and a swap-back at slot s only moves the last member, which lies above every slot
    // still to be removed.
    while (!_elementChanges.empty())
    {
        const ElementChange change = _elementChanges.back();
        _elementChanges.pop_back();
        const bool isAgent = change.Type == ElementType::Agent;
        if (change.OperationType == ElementOperationType::Remove)
        {
            const int index = change.Index;
            const int count = isAgent ? AgentCount() : AreaCount();
            // A duplicate removal (disabled, enabled and disabled again before this point) finds another
            // element in the slot, or none, and is dropped.
            if (index < 0 || index >= count)
                continue;
            const void* occupant = isAgent ? static_cast<const void*>(_agentSlots[static_cast<size_t>(index)].Raw)
                                           : static_cast<const void*>(_areaSlots[static_cast<size_t>(index)].Raw);
            if (occupant != change.Identity)
                continue;
            // Enabled again since the removal was recorded: it stays a member.
            Engine::Behaviour* live =
                isAgent ? static_cast<Engine::Behaviour*>(_agentSlots[static_cast<size_t>(index)].Life.Get())
                        : static_cast<Engine::Behaviour*>(_areaSlots[static_cast<size_t>(index)].Life.Get());
            if (live != nullptr && live->IsActiveAndEnabled())
                continue;
            if (isAgent)
                RemoveAgent(index);
            else
                RemoveArea(index);
        }
        else if (isAgent)
        {
            DistanceCheckAgent* agent = change.Agent.Get();
            // Disabled again since the add was recorded: it does not join.
            if (agent != nullptr && agent->IsActiveAndEnabled())
                AddAgent(agent);
        }
        else
        {
            DistanceCheckArea* area = change.Area.Get();
            if (area != nullptr && area->IsActiveAndEnabled())
                AddArea(area);
        }
    }
}

void DistanceCheckSystem::AddAgent(DistanceCheckAgent* agent)
{
    if (agent == nullptr || agent->IsPendingDestroy() || agent->AddedToList())
        return;
    _distanceCheckAgents.Add(agent);
    if (!agent->AddedToList())
        return;
    _agentSlots.push_back({agent, Engine::Ref<DistanceCheckAgent>(agent)});
    AgentsPositions.Add(agent->GetTransform().GetPosition());
}

void DistanceCheckSystem::RemoveAgent(int index)
{
    const int count = AgentCount();
    if (count == 0 || index < 0 || index >= count)
        return;
    const size_t slot = static_cast<size_t>(index);
    // A destroyed member must not be touched by the list.
    if (!_agentSlots[slot].Life)
        _distanceCheckAgents.Set(index, nullptr);
    const int last = count - 1;
    if (!_agentSlots[static_cast<size_t>(last)].Life)
        _distanceCheckAgents.Set(last, nullptr);
    const int s = _distanceCheckAgents.RemoveSwapBack(index);
    if (s < 0)
        return;
    _agentSlots[slot] = _agentSlots.back();
    _agentSlots.pop_back();
    AgentsPositions.RemoveAtSwapBack(s);
    RemapAgentIndex(s, last == s ? -1 : last);
}

void DistanceCheckSystem::RemapAgentIndex(int removed, int moved)
{
    for (size_t i = 0; i < PreviousDetectedAgentsResultsList.size(); ++i)
    {
        NativeIntList previous{PreviousDetectedAgentsResultsList[i]};
        // The sort job merges sorted member lists.
        if (RemapList(previous, removed, moved))
            std::sort(previous.List.begin(), previous.List.end());
    }
    for (std::vector<int>& detected : DetectedAgentsResults)
        if (RemapList(detected, removed, moved))
            std::sort(detected.begin(), detected.end());
    for (SortJobResult& result : SortJobResults)
    {
        result.LastInArea.Remove(removed);
        if (moved >= 0 && result.LastInArea.Remove(moved))
            result.LastInArea.Add(removed);
    }
}

void DistanceCheckSystem::AddArea(DistanceCheckArea* area)
{
    if (area == nullptr || area->IsPendingDestroy() || area->AddedToList())
        return;
    _distanceCheckAreas.Add(area);
    if (!area->AddedToList())
        return;
    _areaSlots.push_back({area, Engine::Ref<DistanceCheckArea>(area)});
    const Engine::Transform& t = area->GetTransform();
    QueryBatchParams query;
    query.position = t.GetPosition();
    query.size = t.GetLocalScale();
    query.rotation = Engine::Quaternion(0.0f, 0.0f, 0.0f, 0.0f);
    query.formType = static_cast<int>(area->AreaFormType);
    AreasData.Add(query);
    AreasTransforms.Add({query.position, query.size, t.GetRotation()});
    DetectedAgentsResults.push_back(
        UnsafeListPool<int>::ClaimArray(c_memberListCapacity, Engine::Allocator::Persistent));
    PreviousDetectedAgentsResultsList.push_back(
        NativeListPool<int>::ClaimArray(c_memberListCapacity, Engine::Allocator::Persistent));
    SortJobResult result;
    result.InArea = NativeHashSetPool<int>::ClaimArray(c_setCapacity, Engine::Allocator::Persistent);
    result.LeaveArea = NativeHashSetPool<int>::ClaimArray(c_setCapacity, Engine::Allocator::Persistent);
    result.LastInArea = NativeHashSetPool<int>::ClaimArray(c_setCapacity, Engine::Allocator::Persistent);
    result.isChanged = false;
    SortJobResults.push_back(result);
}

void DistanceCheckSystem::RemoveArea(int index)
{
    const int count = AreaCount();
    if (count == 0 || index < 0 || index >= count)
        return;
    const size_t slot = static_cast<size_t>(index);
    const Slot<DistanceCheckArea> removed = _areaSlots[slot];
    if (!removed.Life)
        _distanceCheckAreas.Set(index, nullptr);
    const int last = count - 1;
    if (!_areaSlots[static_cast<size_t>(last)].Life)
        _distanceCheckAreas.Set(last, nullptr);
    const int s = _distanceCheckAreas.RemoveSwapBack(index);
    if (s < 0)
        return;
    const size_t sIndex = static_cast<size_t>(s);
    _areaSlots[sIndex] = _areaSlots.back();
    _areaSlots.pop_back();
    AreasData.RemoveAtSwapBack(s);
    AreasTransforms.RemoveAtSwapBack(s);
    ReleaseAreaContainers(sIndex);
    DetectedAgentsResults[sIndex] = std::move(DetectedAgentsResults.back());
    DetectedAgentsResults.pop_back();
    PreviousDetectedAgentsResultsList[sIndex] = PreviousDetectedAgentsResultsList.back();
    PreviousDetectedAgentsResultsList.pop_back();
    SortJobResults[sIndex] = SortJobResults.back();
    SortJobResults.pop_back();

    // Removing an area raises no leave events, so the agents that keep area lists forget it here.
    for (const Slot<DistanceCheckAgent>& agentSlot : _agentSlots)
        if (DistanceCheckAgent* agent = agentSlot.Life.Get(); agent != nullptr && agent->collectAreas)
            agent->DropArea(removed.Life.Get());
}

void DistanceCheckSystem::ReleaseAreaContainers(size_t slot)
{
    UnsafeListPool<int>::ReleaseArray(std::move(DetectedAgentsResults[slot]));
    NativeListPool<int>::ReleaseArray(PreviousDetectedAgentsResultsList[slot]);
    SortJobResult& result = SortJobResults[slot];
    NativeHashSetPool<int>::ReleaseArray(result.InArea);
    NativeHashSetPool<int>::ReleaseArray(result.LeaveArea);
    NativeHashSetPool<int>::ReleaseArray(result.LastInArea);
}

DistanceCheckAgent* DistanceCheckSystem::AgentAt(int index) const
{
    if (index < 0 || index >= static_cast<int>(_agentSlots.size()))
        return nullptr;
    return _agentSlots[static_cast<size_t>(index)].Life.Get();
}

DistanceCheckArea* DistanceCheckSystem::AreaAt(int index) const
{
    if (index < 0 || index >= static_cast<int>(_areaSlots.size()))
        return nullptr;
    return _areaSlots[static_cast<size_t>(index)].Life.Get();
}

// ---- frame work ----------------------------------------------------------------------------------------

template <typename F>
void DistanceCheckSystem::RaiseGuarded(const char* kind, const char* audience, DistanceCheckAgent& agent,
                                       DistanceCheckArea& area, F&& raise)
{
    try
    {
        raise();
    }
    catch (...)
    {
        // Destruction waits for the end of the frame, so both are still there to be named.
        Engine::CallbackGuard::LogCaught("DistanceCheckSystem",
                                         fmt::format("{} handler ({} event) of agent '{}' in area '{}'", kind,
                                                     audience, agent.GetGameObject().GetName(),
                                                     area.GetGameObject().GetName()));
    }
}

// Every raise is guarded: a throwing handler costs only its own call, the other areas' events of this
// frame are still raised and the members are still committed below, so nothing is raised twice.
void DistanceCheckSystem::ProcessSortJobResults()
{
    if (!IsDistanceCalculated)
        return;
    for (size_t i = 0; i < SortJobResults.size(); ++i)
    {
        const SortJobResult& r = SortJobResults[i];
        if (!r.isChanged)
            continue;
        DistanceCheckArea* area = AreaAt(static_cast<int>(i));
        // An area disabled or destroyed since the chain ran is on its way out: it reports nothing more.
        if (area == nullptr || !area->IsActiveAndEnabled())
            continue;
        for (int a : r.InArea)
        {
            DistanceCheckAgent* agent = AgentAt(a);
            if (agent == nullptr || !agent->IsActiveAndEnabled())
                continue;
            RaiseGuarded("An enter", "pattern", *agent, *area, [&] { SendInAreaEvent(*agent, *area); });
            RaiseGuarded("An enter", "system", *agent, *area, [&] { OnAgentInArea.Invoke(*agent, *area); });
            RaiseGuarded("An enter", "agent", *agent, *area, [&] { agent->OnAgentInArea.Invoke(*area); });
        }
        for (int a : r.LeaveArea)
        {
            DistanceCheckAgent* agent = AgentAt(a);
            if (agent == nullptr || !agent->IsActiveAndEnabled())
                continue;
            RaiseGuarded("A leave", "pattern", *agent, *area, [&] { SendLeaveAreaEvent(*agent, *area); });
            RaiseGuarded("A leave", "system", *agent, *area, [&] { OnAgentLeaveArea.Invoke(*agent, *area); });
            RaiseGuarded("A leave", "agent", *agent, *area, [&] { agent->OnAgentLeaveArea.Invoke(*area); });
        }
    }
    for (size_t i = 0; i < DetectedAgentsResults.size() && i < SortJobResults.size(); ++i)
    {
        SortJobResult& r = SortJobResults[i];
        if (!r.isChanged)
            continue;
        Engine::NativeList<int>& previous = PreviousDetectedAgentsResultsList[i];
        previous.Clear();
        previous.AddRange(DetectedAgentsResults[i]);
        // Consumed: a frame step that finds no new chain (the system was disabled) raises nothing twice.
        r.isChanged = false;
    }
}

void DistanceCheckSystem::UpdatePositions()
{
    // Transforms are main-thread objects: read here, written into the buffer the k-d tree is built from.
    const int count = AgentCount();
    for (int i = 0; i < count; ++i)
        if (DistanceCheckAgent* agent = _agentSlots[static_cast<size_t>(i)].Life.Get())
            AgentsPositions[i] = agent->GetTransform().GetPosition();
    _knnContainer.Points = AgentsPositions.AsSpan();
}

void DistanceCheckSystem::DoJob()
{
    Engine::JobSystem& jobs = _runtime->Jobs();
    const int n = AreasData.Length();
    _knnContainer.Points = AgentsPositions.AsSpan();

    Engine::JobHandle handle =
        jobs.Schedule([job = KnnRebuildJob(_knnContainer)]() mutable { job.Execute(); }, _agentsPositionsUpdateHandle);

    if (_isNeedCentersUpdate)
    {
        for (int i = 0; i < n; ++i)
            if (DistanceCheckArea* area = _areaSlots[static_cast<size_t>(i)].Life.Get())
            {
                const Engine::Transform& t = area->GetTransform();
                AreasTransforms[i] = {t.GetPosition(), t.GetLocalScale(), t.GetRotation()};
            }
        const DistanceAreasUpdateJob areaJob{AreasData.AsSpan()};
        const std::span<const AreaPlacement> placements = AreasTransforms.AsSpan();
        handle = jobs.ScheduleParallelFor(
            n, c_areaJobBatch,
            [areaJob, placements](int index) { areaJob.Execute(index, placements[static_cast<size_t>(index)]); },
            handle);
    }

    const QueryAnyFormBatchJob queryJob(_knnContainer, AreasData.AsSpan(),
                                        std::span<std::vector<int>>(DetectedAgentsResults));
    handle = jobs.ScheduleParallelFor(
        n, GetJobBatchSize(n, jobs.JobWorkerCount()), [queryJob](int index) { queryJob.Execute(index); }, handle);

    const DistanceSortJob sortJob{std::span<const Engine::NativeList<int>>(PreviousDetectedAgentsResultsList),
                                  std::span<std::vector<int>>(DetectedAgentsResults),
                                  std::span<SortJobResult>(SortJobResults)};
    _agentsPositionsUpdateHandle = jobs.ScheduleParallelFor(
        static_cast<int>(SortJobResults.size()), c_sortJobBatch, [sortJob](int index) { sortJob.Execute(index); },
        handle);

    jobs.ScheduleBatchedJobs();
    _agentsPositionsUpdateStarted = true;
    IsDistanceCalculated = true;
}

int DistanceCheckSystem::GetJobBatchSize(int length, int workerCount)
{
    const int q = workerCount > 0 ? length / workerCount : 0;
    return q > 32 ? q : 32;
}

// ---- pattern events ------------------------------------------------------------------------------------

EventsData& DistanceCheckSystem::EntryFor(const EventPattern& pattern)
{
    return _eventsData[pattern];
}

EventsData* DistanceCheckSystem::FindDispatchEntry(DistanceCheckAgent& agent, DistanceCheckArea& area)
{
    const int t = agent.agentType.Value;
    const int z = area.AreaZoneType.Value;
    const EventPattern patterns[] = {
        EventPattern(t, z, static_cast<int>(AreaFunction::Any)),
        EventPattern(t, area.InstanceID()),
        EventPattern(t, z, static_cast<int>(area.AreaFunction)),
    };
    // The first pattern with subscribers wins; an entry whose subscribers have all gone no longer hides
    // the patterns after it.
    for (const EventPattern& pattern : patterns)
        if (auto it = _eventsData.find(pattern); it != _eventsData.end() && it->second.HasSubscribers())
            return &it->second;
    return nullptr;
}

void DistanceCheckSystem::SendInAreaEvent(DistanceCheckAgent& distanceCheckAgent, DistanceCheckArea& distanceCheckArea)
{
    if (EventsData* entry = FindDispatchEntry(distanceCheckAgent, distanceCheckArea))
        entry->OnAgentInArea.Invoke(distanceCheckAgent, distanceCheckArea);
}

void DistanceCheckSystem::SendLeaveAreaEvent(DistanceCheckAgent& distanceCheckAgent,
                                             DistanceCheckArea& distanceCheckArea)
{
    if (EventsData* entry = FindDispatchEntry(distanceCheckAgent, distanceCheckArea))
        entry->OnAgentLeaveArea.Invoke(distanceCheckAgent, distanceCheckArea);
}

void DistanceCheckSystem::RegisterEventOnInArea(int agentTypeID, int areaZoneTypeID, int areaFunctionTypeID,
                                                const AreaEventCallback& onInArea)
{
    EntryFor(EventPattern(agentTypeID, areaZoneTypeID, areaFunctionTypeID)).OnAgentInArea.Add(onInArea);
}

void DistanceCheckSystem::RegisterEventOnLeaveArea(int agentTypeID, int areaZoneTypeID, int areaFunctionTypeID,
                                                   const AreaEventCallback& onLeaveArea)
{
    EntryFor(EventPattern(agentTypeID, areaZoneTypeID, areaFunctionTypeID)).OnAgentLeaveArea.Add(onLeaveArea);
}

void DistanceCheckSystem::RegisterEventOnInAreaId(int agentTypeID, int areaInstanceID,
                                                  const AreaEventCallback& onInArea)
{
    EntryFor(EventPattern(agentTypeID, areaInstanceID)).OnAgentInArea.Add(onInArea);
}

void DistanceCheckSystem::RegisterEventOnLeaveAreaId(int agentTypeID, int areaInstanceID,
                                                     const AreaEventCallback& onLeaveArea)
{
    EntryFor(EventPattern(agentTypeID, areaInstanceID)).OnAgentLeaveArea.Add(onLeaveArea);
}

void DistanceCheckSystem::RemoveEventOnInArea(int agentTypeID, int areaZoneTypeID, int areaFunctionTypeID,
                                              const AreaEventCallback& onInArea)
{
    EntryFor(EventPattern(agentTypeID, areaZoneTypeID, areaFunctionTypeID)).OnAgentInArea.Remove(onInArea);
}

void DistanceCheckSystem::RemoveEventOnLeaveArea(int agentTypeID, int areaZoneTypeID, int areaFunctionTypeID,
                                                 const AreaEventCallback& onLeaveArea)
{
    EntryFor(EventPattern(agentTypeID, areaZoneTypeID, areaFunctionTypeID)).OnAgentLeaveArea.Remove(onLeaveArea);
}

void DistanceCheckSystem::RemoveEventOnInAreaId(int agentTypeID, int areaInstanceID, const AreaEventCallback& onInArea)
{
    EntryFor(EventPattern(agentTypeID, areaInstanceID)).OnAgentInArea.Remove(onInArea);
}

void DistanceCheckSystem::RemoveEventOnLeaveAreaId(int agentTypeID, int areaInstanceID,
                                                   const AreaEventCallback& onLeaveArea)
{
    EntryFor(EventPattern(agentTypeID, areaInstanceID)).OnAgentLeaveArea.Remove(onLeaveArea);
}

void DistanceCheckSystem::RegisterEventOnInArea(const CheckAgentType& agentType, const AreaZoneType& areaZoneType,
                                                AreaFunction areaFunction, const AreaEventCallback& onInArea)
{
    RegisterEventOnInArea(agentType.Value, areaZoneType.Value, static_cast<int>(areaFunction), onInArea);
}

void DistanceCheckSystem::RegisterEventOnLeaveArea(const CheckAgentType& agentType, const AreaZoneType& areaZoneType,
                                                   AreaFunction areaFunction, const AreaEventCallback& onLeaveArea)
{
    RegisterEventOnLeaveArea(agentType.Value, areaZoneType.Value, static_cast<int>(areaFunction), onLeaveArea);
}

void DistanceCheckSystem::RemoveEventOnInArea(const CheckAgentType& agentType, const AreaZoneType& areaZoneType,
                                              AreaFunction areaFunction, const AreaEventCallback& onInArea)
{
    RemoveEventOnInArea(agentType.Value, areaZoneType.Value, static_cast<int>(areaFunction), onInArea);
}

void DistanceCheckSystem::RemoveEventOnLeaveArea(const CheckAgentType& agentType, const AreaZoneType& areaZoneType,
                                                 AreaFunction areaFunction, const AreaEventCallback& onLeaveArea)
{
    RemoveEventOnLeaveArea(agentType.Value, areaZoneType.Value, static_cast<int>(areaFunction), onLeaveArea);
}

// ---- queries -------------------------------------------------------------------------------------------

bool DistanceCheckSystem::CheckObject(int obj) const
{
    for (const std::vector<int>& members : DetectedAgentsResults)
        if (std::find(members.begin(), members.end(), obj) != members.end())
            return true;
    return false;
}

std::span<const int> DistanceCheckSystem::FindIndex(int index) const
{
    for (const std::vector<int>& members : DetectedAgentsResults)
        if (std::find(members.begin(), members.end(), index) != members.end())
            return members;
    return {};
}

// ---- disposal ------------------------------------------------------------------------------------------

void DistanceCheckSystem::Dispose()
{
    CheckAgentsUpdateJobStatus();
    IsSystemReady = false;
    StopFrameEndStep();
    ReleaseAll();
}

void DistanceCheckSystem::ReleaseAll()
{
    _knnContainer.Dispose();
    AgentsPositions.Dispose();
    AreasData.Dispose();
    AreasTransforms.Dispose();
    for (size_t i = 0; i < SortJobResults.size(); ++i)
        ReleaseAreaContainers(i);
    DetectedAgentsResults.clear();
    PreviousDetectedAgentsResultsList.clear();
    SortJobResults.clear();
    UnsafeListPool<int>::DisposeAll();
    NativeListPool<int>::DisposeAll();
    NativeHashSetPool<int>::DisposeAll();
    _elementChanges.clear();
    // The members are no longer in any list: a later enable registers them again with whatever system
    // they are given.
    for (const Slot<DistanceCheckAgent>& slot : _agentSlots)
        if (DistanceCheckAgent* agent = slot.Life.Get())
            agent->SetAddedToList(false);
    for (const Slot<DistanceCheckArea>& slot : _areaSlots)
        if (DistanceCheckArea* area = slot.Life.Get())
            area->SetAddedToList(false);
    _agentSlots.clear();
    _areaSlots.clear();
    _distanceCheckAgents.Clear();
    _distanceCheckAreas.Clear();
}
