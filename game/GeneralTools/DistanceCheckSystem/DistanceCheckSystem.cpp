#include "GeneralTools/DistanceCheckSystem/DistanceCheckSystem.h"

#include "GeneralTools/DistanceCheckSystem/Jobs/DistanceSortJob.h"

#include "engine/core/CallbackGuard.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"

#include <algorithm>
#include <iterator>
#include <numeric>

BIRDTOWN_REGISTER_COMPONENT(DistanceCheckSystem)

DistanceCheckSystem::~DistanceCheckSystem()
{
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
    _patternEvents.Clear();
    _membership.Init();
    _areaIndex.Clear();
    _indexedRevision = _membership.Revision();
    IsSystemReady = true;
    // The last step of every frame, after the late pass.
    _frameEndStep = _runtime->Loop().AddStep(
        Engine::FrameStage::FrameEnd, 1000000, [this] { PostLateUpdate(); }, "DistanceCheckSystem");
}

void DistanceCheckSystem::OnDestroy()
{
    IsSystemReady = false;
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
    ProcessSortJobResults();
    _membership.ApplyChanges();
    UpdatePositions();
}

void DistanceCheckSystem::PostLateUpdate()
{
    // Stops together with the frame step while the component is disabled, so that no change is applied
    // and no pass run over lists whose results nobody reads.
    if (!IsSystemReady || !IsActiveAndEnabled())
        return;
    _membership.ApplyChanges();
    DoJob();
}

// ---- membership -------------------------------------------------------------------------------------

void DistanceCheckSystem::RegisterAgent(DistanceCheckAgent& agent)
{
    _membership.RegisterAgent(agent);
}

void DistanceCheckSystem::UnregisterAgent(DistanceCheckAgent& agent)
{
    _membership.UnregisterAgent(agent);
}

void DistanceCheckSystem::RegisterArea(DistanceCheckArea& area)
{
    _membership.RegisterArea(area);
}

void DistanceCheckSystem::UnregisterArea(DistanceCheckArea& area)
{
    _membership.UnregisterArea(area);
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
                                         fmt::format("{} handler ({} event) of agent '{}' in area '{}'", kind, audience,
                                                     agent.GetGameObject().GetName(), area.GetGameObject().GetName()));
    }
}

// Every raise is guarded: a throwing handler costs only its own call, the other areas' events of this
// frame are still raised and the members are still committed below, so nothing is raised twice.
void DistanceCheckSystem::ProcessSortJobResults()
{
    if (!IsDistanceCalculated)
        return;
    const std::vector<SortJobResult>& results = _membership.SortJobResults;
    for (const int changed : _changedAreas)
    {
        const auto i = static_cast<size_t>(changed);
        if (i >= results.size())
            continue;
        const SortJobResult& r = results[i];
        // A change that only forgot the last entries raises nothing.
        if (!r.isChanged || (r.InArea.empty() && r.LeaveArea.empty()))
            continue;
        DistanceCheckArea* area = AreaAt(static_cast<int>(i));
        // An area disabled or destroyed since the pass ran is on its way out: it reports nothing more.
        if (area == nullptr || !area->IsActiveAndEnabled())
            continue;
        for (int a : r.InArea)
        {
            DistanceCheckAgent* agent = AgentAt(a);
            if (agent == nullptr || !agent->IsActiveAndEnabled())
                continue;
            RaiseGuarded("An enter", "pattern", *agent, *area, [&] { _patternEvents.SendInAreaEvent(*agent, *area); });
            RaiseGuarded("An enter", "system", *agent, *area, [&] { OnAgentInArea.Invoke(*agent, *area); });
            RaiseGuarded("An enter", "agent", *agent, *area, [&] { agent->OnAgentInArea.Invoke(*area); });
        }
        for (int a : r.LeaveArea)
        {
            DistanceCheckAgent* agent = AgentAt(a);
            if (agent == nullptr || !agent->IsActiveAndEnabled())
                continue;
            RaiseGuarded("A leave", "pattern", *agent, *area,
                         [&] { _patternEvents.SendLeaveAreaEvent(*agent, *area); });
            RaiseGuarded("A leave", "system", *agent, *area, [&] { OnAgentLeaveArea.Invoke(*agent, *area); });
            RaiseGuarded("A leave", "agent", *agent, *area, [&] { agent->OnAgentLeaveArea.Invoke(*area); });
        }
    }
    // The commit makes each changed area's last members its current ones and leaves it quiet.
    const bool tracked = _quietRevision == _membership.Revision() && _inSync.size() == results.size();
    _quieted.clear();
    if (tracked)
        for (const int changed : _changedAreas)
        {
            const auto i = static_cast<size_t>(changed);
            if (i < results.size() && i < _membership.DetectedAgentsResults.size() && results[i].isChanged)
            {
                _inSync[i] = 1;
                _quieted.push_back(changed);
            }
        }
    _membership.CommitDetectedMembers(_changedAreas);
    if (!_quieted.empty())
    {
        _comparedAreas.clear();
        std::set_difference(_awakeAreas.begin(), _awakeAreas.end(), _quieted.begin(), _quieted.end(),
                            std::back_inserter(_comparedAreas));
        _awakeAreas.swap(_comparedAreas);
    }
    _changedAreas.clear();
}

void DistanceCheckSystem::UpdatePositions()
{
    // Transforms are main-thread objects: read here, written into the buffer the pass reads and handed to
    // the index as they come. Run right after ApplyChanges, so every slot holds a live agent.
    const std::span<Engine::Vector3> positions = _membership.AgentsPositions.AsSpan();
    const int count = std::min(AgentCount(), static_cast<int>(positions.size()));
    AgentAreaIndex::Sampler sampler = _areaIndex.BeginSampling(static_cast<size_t>(count));
    const std::span<const Engine::Transform* const> transforms = _membership.LiveAgentTransforms();
    // Each transform lies apart on the heap: the one a few agents ahead is started on its way.
    constexpr int ahead = 8;
    for (int i = 0; i < count; ++i)
    {
        if (i + ahead < count)
            transforms[static_cast<size_t>(i + ahead)]->PrefetchPosition();
        const Engine::Vector3 position = transforms[static_cast<size_t>(i)]->GetPosition();
        positions[static_cast<size_t>(i)] = position;
        sampler.Sample(static_cast<size_t>(i), position);
    }
    _sampledRevision = _membership.Revision();
}

void DistanceCheckSystem::DoJob()
{
    DistanceCheckMembership& m = _membership;
    const int n = m.AreasData.Length();
    // Whether any query may differ from the one the index last saw.
    bool requeried = false;

    if (_isNeedCentersUpdate)
    {
        // Run right after ApplyChanges, so every slot holds a live area. An area whose transform has not
        // changed since it was last read (in the same slot) keeps its query.
        bool look = m.TakeAreaMoves();
        if (m.Revision() != _placedRevision || _placedVersions.size() != static_cast<size_t>(n))
        {
            _placedVersions.assign(static_cast<size_t>(n), 0);
            _placedRevision = m.Revision();
            look = true;
        }
        // Every area's transform is heard when it changes: while none did, none needs reading.
        const DistanceAreasUpdateJob areaJob{m.AreasData.AsSpan()};
        for (int i = 0; look && i < n; ++i)
        {
            if (i + 8 < n)
                m.LiveAreaTransform(i + 8).PrefetchPosition();
            const Engine::Transform& t = m.LiveAreaTransform(i);
            uint64_t& placed = _placedVersions[static_cast<size_t>(i)];
            const uint64_t version = t.Version();
            if (placed != 0 && version == placed)
                continue;
            m.AreasTransforms[i] = {t.GetPosition(), t.GetLocalScale(), t.GetRotation()};
            areaJob.Execute(i, m.AreasTransforms[i]);
            requeried = true;
            // Read after the pose, which a dirty transform rebuilds.
            placed = t.Version();
        }
    }
    // Slots renumbered since the last pass: every agent's list is out of date.
    if (m.Revision() != _indexedRevision)
    {
        _areaIndex.Invalidate();
        _indexedRevision = m.Revision();
        requeried = true;
    }

    // Run here rather than as a job: with the areas indexed, the pass over the agents costs a few tens of
    // microseconds, less than waking a worker and waiting for it in the next frame step.
    // The positions sampled in the frame step stand for the same agents unless a member joined or left
    // since; otherwise the buffer, which follows the slots, is taken afresh.
    if (_sampledRevision == m.Revision())
        _areaIndex.Update(m.AreasData.AsSpan(), m.DetectedAgentsResults, requeried);
    else
        _areaIndex.Update(m.AgentsPositions.AsSpan(), m.AreasData.AsSpan(), m.DetectedAgentsResults, requeried);
    const DistanceSortJob sortJob{std::span<const Engine::NativeList<int>>(m.PreviousDetectedAgentsResultsList),
                                  std::span<std::vector<int>>(m.DetectedAgentsResults),
                                  std::span<SortJobResult>(m.SortJobResults)};
    // An area left quiet by the last comparison (nothing entered, left or pending, the members as last
    // committed) stays quiet while its member list is not edited: the comparison would find just that.
    const size_t areaCount = m.SortJobResults.size();
    if (m.Revision() != _quietRevision || _inSync.size() != areaCount)
    {
        _inSync.assign(areaCount, 0);
        _awakeAreas.resize(areaCount);
        std::iota(_awakeAreas.begin(), _awakeAreas.end(), 0);
        _quietRevision = m.Revision();
    }
    // The areas the index edited and the ones not left quiet, ascending; a quiet area is not marked
    // changed either, so the areas compared here are the only ones that can be.
    const std::span<const int> touchedAreas = _areaIndex.TouchedAreas();
    _comparedAreas.clear();
    std::set_union(touchedAreas.begin(), touchedAreas.end(), _awakeAreas.begin(), _awakeAreas.end(),
                   std::back_inserter(_comparedAreas));
    _awakeAreas.clear();
    _changedAreas.clear();
    for (const int compared : _comparedAreas)
    {
        const auto i = static_cast<size_t>(compared);
        if (i >= areaCount)
            continue;
        const bool touched = _areaIndex.Touched(i);
        // The last members are the current ones while the index leaves them be: no lists to compare.
        if (!touched && _inSync[i] != 0)
            sortJob.ExecuteUnchanged(static_cast<int>(i));
        else if (_inSync[i] != 0 && !_areaIndex.Refilled())
        {
            // The last members were the current ones before the index edited them: its edits are the
            // whole difference.
            _entered.clear();
            _left.clear();
            for (const AgentAreaIndex::Edit& edit : _areaIndex.EditsOf(i))
                (edit.Joined ? _entered : _left).push_back(edit.Agent);
            sortJob.ExecuteEdited(compared, _entered, _left);
        }
        else
            sortJob.Execute(static_cast<int>(i));
        const SortJobResult& result = m.SortJobResults[i];
        if (result.isChanged)
            _changedAreas.push_back(static_cast<int>(i));
        // Nobody entered or left: the current members are the last ones (the lists hold each agent once).
        const bool same = result.InArea.empty() && result.LeaveArea.empty();
        _inSync[i] = same ? 1 : 0;
        if (result.isChanged || !same || !result.LastInArea.empty())
            _awakeAreas.push_back(compared);
    }
    IsDistanceCalculated = true;
}

int DistanceCheckSystem::AreaQueryBatchSize(int areaCount, int workerCount)
{
    const int q = workerCount > 0 ? areaCount / workerCount : 0;
    return q > 32 ? q : 32;
}

// ---- pattern events ------------------------------------------------------------------------------------

void DistanceCheckSystem::RegisterEventOnInArea(int agentTypeID, int areaZoneTypeID, int areaFunctionTypeID,
                                                const AreaEventCallback& onInArea)
{
    _patternEvents.AddOnInArea(EventPattern(agentTypeID, areaZoneTypeID, areaFunctionTypeID), onInArea);
}

void DistanceCheckSystem::RegisterEventOnLeaveArea(int agentTypeID, int areaZoneTypeID, int areaFunctionTypeID,
                                                   const AreaEventCallback& onLeaveArea)
{
    _patternEvents.AddOnLeaveArea(EventPattern(agentTypeID, areaZoneTypeID, areaFunctionTypeID), onLeaveArea);
}

void DistanceCheckSystem::RegisterEventOnInAreaId(int agentTypeID, int areaInstanceID,
                                                  const AreaEventCallback& onInArea)
{
    _patternEvents.AddOnInArea(EventPattern(agentTypeID, areaInstanceID), onInArea);
}

void DistanceCheckSystem::RegisterEventOnLeaveAreaId(int agentTypeID, int areaInstanceID,
                                                     const AreaEventCallback& onLeaveArea)
{
    _patternEvents.AddOnLeaveArea(EventPattern(agentTypeID, areaInstanceID), onLeaveArea);
}

void DistanceCheckSystem::RemoveEventOnInArea(int agentTypeID, int areaZoneTypeID, int areaFunctionTypeID,
                                              const AreaEventCallback& onInArea)
{
    _patternEvents.RemoveOnInArea(EventPattern(agentTypeID, areaZoneTypeID, areaFunctionTypeID), onInArea);
}

void DistanceCheckSystem::RemoveEventOnLeaveArea(int agentTypeID, int areaZoneTypeID, int areaFunctionTypeID,
                                                 const AreaEventCallback& onLeaveArea)
{
    _patternEvents.RemoveOnLeaveArea(EventPattern(agentTypeID, areaZoneTypeID, areaFunctionTypeID), onLeaveArea);
}

void DistanceCheckSystem::RemoveEventOnInAreaId(int agentTypeID, int areaInstanceID, const AreaEventCallback& onInArea)
{
    _patternEvents.RemoveOnInArea(EventPattern(agentTypeID, areaInstanceID), onInArea);
}

void DistanceCheckSystem::RemoveEventOnLeaveAreaId(int agentTypeID, int areaInstanceID,
                                                   const AreaEventCallback& onLeaveArea)
{
    _patternEvents.RemoveOnLeaveArea(EventPattern(agentTypeID, areaInstanceID), onLeaveArea);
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
    for (const std::vector<int>& members : _membership.DetectedAgentsResults)
        if (std::find(members.begin(), members.end(), obj) != members.end())
            return true;
    return false;
}

std::span<const int> DistanceCheckSystem::FindIndex(int index) const
{
    for (const std::vector<int>& members : _membership.DetectedAgentsResults)
        if (std::find(members.begin(), members.end(), index) != members.end())
            return members;
    return {};
}

// ---- disposal ------------------------------------------------------------------------------------------

void DistanceCheckSystem::Dispose()
{
    IsSystemReady = false;
    StopFrameEndStep();
    ReleaseAll();
}

void DistanceCheckSystem::ReleaseAll()
{
    _areaIndex.Clear();
    _changedAreas.clear();
    _awakeAreas.clear();
    _inSync.clear();
    _placedVersions.clear();
    _membership.Release();
}
