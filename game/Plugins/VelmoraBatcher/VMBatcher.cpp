/*
 * Drives the per-frame merge loop and owns the single batcher object. Groups joining or leaving
 * are only queued; the before-render hook runs the loop, which first applies the queue and then
 * gives each registered group a turn to append rows to shared scratch vectors. A group's result
 * decides whether its rows are kept for merging or cut off again. Rebuilt groups then pass through
 * layout, buffer sizing, the parallel merge, bounds and apply, in that order, because each step
 * reads what the one before it wrote. Entry i of `_batchData`, entry i of `_groupsToBatch` and the
 * rows whose `batchIndex` is i belong together throughout.
 */
#include "Plugins/VelmoraBatcher/VMBatcher.h"

#include "Plugins/VelmoraBatcher/BatcherUtils.h"
#include "Plugins/VelmoraBatcher/Jobs/CalculateBatchesLayoutsJob.h"
#include "Plugins/VelmoraBatcher/Jobs/CalculateMeshBoundsJob.h"
#include "Plugins/VelmoraBatcher/Jobs/RawMeshBatchingJob.h"
#include "Plugins/VelmoraBatcher/VMBatcherStats.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/string/Hashes.h"
#include "engine/jobs/JobSystem.h"
#include "engine/render/BeforeRenderHook.h"
#include "engine/render/assets/Mesh.h"
#include "engine/render/assets/WritableMeshData.h"
#include "engine/render/components/Renderer.h"

#include <algorithm>

namespace Velmora::Batcher
{

namespace
{
// Owns the current batcher. `_instance` is only a raw pointer into it, so the two have to change
// together.
std::unique_ptr<VMBatcher>& Live()
{
    static std::unique_ptr<VMBatcher> live;
    return live;
}
// A disposed batcher stays allocated until the next one is disposed, so a caller still inside it is safe.
std::unique_ptr<VMBatcher>& Retired()
{
    static std::unique_ptr<VMBatcher> retired;
    return retired;
}
} // namespace

// Builds the batcher when `_initialized` is false, which holds on first use and again after
// Dispose has moved the old one out of Live().
VMBatcher& VMBatcher::Instance()
{
    if (!_initialized)
    {
        Live().reset(new VMBatcher());
        _instance = Live().get();
        _initialized = true;
    }
    return *_instance;
}

// Zero until the first Instance() call, because the constructor fills this static. The value then
// outlives Dispose.
int VMBatcher::AvailableThreads()
{
    return _threads;
}

VMBatcher::VMBatcher()
{
    _groupIds.reserve(10);
    _groups.reserve(10);
    _batchData.reserve(10);
    _temporaryManualAttributesList.reserve(8);
    _elementsData.reserve(50);
    _hashData.reserve(50);
    _temporaryNonBatchableIndexes.reserve(50);
    _threads = Engine::JobSystem::JobWorkerMaximumCount();
}

VMBatcher::~VMBatcher()
{
    Unhook();
}

// Attaches the loop to the group's runtime. Further groups of the same runtime return at once, so
// the settings are loaded once per attachment, not once per group.
void VMBatcher::Hook(Engine::Runtime& runtime)
{
    if (_hook != nullptr && &_hook->GetRuntime() == &runtime)
        return;
    Unhook();
    _hook = &Engine::BeforeRenderHook::Of(runtime);
    _beforeRender = _hook->BeforeRender.Subscribe([this] { BatchMeshes(); });
    // The runtime's groups are gone when its hook goes: start afresh with the next runtime.
    _hookDestroying = _hook->Destroying.Subscribe([this] { Dispose(); });
    _settings = BatcherSettings::Load(runtime.Assets());
}

// The early return makes a second call harmless, which matters because Dispose and the destructor
// both end up here.
void VMBatcher::Unhook()
{
    if (_hook == nullptr)
        return;
    _beforeRender.Reset();
    _hookDestroying.Reset();
    _hook = nullptr;
}

void VMBatcher::Dispose()
{
    // Only the current batcher gives up the global slot; one that is already retired must not
    // clear the pointer to its successor.
    if (_instance == this)
    {
        _instance = nullptr;
        _initialized = false;
        // This assignment frees the batcher retired before this one, while this one stays
        // allocated. The clean-up below therefore still works on a living object.
        Retired() = std::move(Live());
    }
    Unhook();
    _groupIds.clear();
    _groups.clear();
    _modificationRequests.clear();
    _batchData = {};
    _elementsData = {};
    _hashData = {};
    _temporaryNonBatchableIndexes = {};
    _temporaryManualAttributesList = {};
    _groupsToBatch.clear();
    _groupsToExclude.clear();
}

// Queues the group instead of adding it, so a group that registers during the frame loop cannot
// change `_groups` while it is being walked. The pointer is kept, not a copy, so the group has to
// stay alive while it is listed.
void VMBatcher::RegisterGroup(IBatchGroup& group)
{
    Hook(group.GroupRuntime());
    const int id = group.GroupInstanceID();
    // `_groupIds` holds only registrations that were already applied; one that is still queued is
    // not found here.
    if (std::find(_groupIds.begin(), _groupIds.end(), id) != _groupIds.end())
    {
        // Disabled and enabled again before the loop: the queued removal is dropped, the group stays.
        std::erase_if(_modificationRequests,
                      [id](const auto& r) { return r.Type == RequestType::Remove && r.InstanceID == id; });
        return;
    }
    _modificationRequests.insert({id, id, RequestType::Add, &group});
}

void VMBatcher::RemoveGroup(IBatchGroup& group)
{
    const int id = group.GroupInstanceID();
    // Enabled and disabled again before the loop: the queued registration is dropped.
    std::erase_if(_modificationRequests,
                  [id](const auto& r) { return r.Type == RequestType::Add && r.InstanceID == id; });
    // Stays -1 for a group whose registration was never applied, and ProcessGroup then ignores the
    // removal.
    int index = -1;
    for (int i = static_cast<int>(_groupIds.size()) - 1; i >= 0; --i)
        if (_groupIds[static_cast<size_t>(i)] == id)
        {
            index = i;
            break;
        }
    _modificationRequests.insert({id, index, RequestType::Remove, &group});
}

void VMBatcher::UpdateGroups()
{
    ApplyRequests(_modificationRequests, [this](const ListChangeRequest<IBatchGroup*>& r) { ProcessGroup(r); });
}

// Keeps `_groupIds` and `_groups` in step: both get the same swap or the same append, so index i
// names the same group in each.
void VMBatcher::ProcessGroup(const ListChangeRequest<IBatchGroup*>& request)
{
    if (request.Type == RequestType::Remove)
    {
        if (request.Index < 0 || request.Index >= static_cast<int>(_groups.size()))
            return;
        const size_t i = static_cast<size_t>(request.Index);
        // The last entry fills the gap, so removal is cheap but order is not kept. The index was
        // taken when the request was queued, so removals have to run from the highest index down:
        // with [A, B, C], removing 0 first gives [C, B], and a queued removal of 2 would then be
        // out of range and skipped.
        _groupIds[i] = _groupIds.back();
        _groupIds.pop_back();
        _groups[i] = _groups.back();
        _groups.pop_back();
    }
    else if (request.Type == RequestType::Add)
    {
        _groupIds.push_back(request.InstanceID);
        _groups.push_back(request.Value);
    }
}

// FNV-1a depends on order as well as content, so the same selection listed in another order counts
// as changed.
uint64_t VMBatcher::CalculateBatchHash(std::span<const int32_t> rows)
{
    return Engine::Hashes::Fnv1a64(rows);
}

// One pass of the loop. It has two full exits, one when nothing needs rebuilding and one after the
// merge, and both publish the statistics through EndBatchLoop.
void VMBatcher::BatchMeshes()
{
    if (!_settings.enabled || _hook == nullptr)
        return;
    const float now = _hook->GetRuntime().GetTime().GameTime();
    // Runs once per game time value, so a second call in the same frame or under a stopped clock
    // does nothing. The initial -1 lets a first frame at time 0 through.
    if (now == _lastUpdateTime)
        return;
    _lastUpdateTime = now;
    _stopWatchStart = std::chrono::steady_clock::now();
    _stopWatchRunning = true;
    // Stops the stopwatch whatever way the loop ends, a throwing group included.
    struct StopWatchGuard
    {
        VMBatcher& self;
        ~StopWatchGuard() { self._stopWatchRunning = false; }
    } guard{*this};

    // Clearing keeps the vectors' capacity, so later frames can fill them without allocating
    // again.
    _groupsToBatch.clear();
    _groupsToExclude.clear();
    _batchData.clear();
    _elementsData.clear();
    _hashData.clear();
    _temporaryNonBatchableIndexes.clear();

    UpdateGroups();

    _totalBatchedGroups = 0;
    _totalBatchedMeshes = 0;
    _currentMeshesToBatch = 0;
    int batchIndex = 0;
    bool fellOut = false;
    int elementSum = 0;

    // Each turn appends the group's rows and hash values to the shared vectors, settles its state
    // and then keeps or cuts those rows.
    for (int groupIndex = 0; groupIndex < static_cast<int>(_groups.size()); ++groupIndex)
    {
        IBatchGroup& group = *_groups[static_cast<size_t>(groupIndex)];
        group.UpdateGroup();
        // A skipped group keeps its state, hash and visibility from its last turn and is left out
        // of this frame's totals.
        if (!group.CanBatchGroup() && !group.NeedToBeForceReBatched())
            continue;
        const size_t count = static_cast<size_t>(group.ElementsCount());
        _elementsData.reserve(_elementsData.size() + count);
        _temporaryNonBatchableIndexes.reserve(_temporaryNonBatchableIndexes.size() + count);
        _hashData.reserve(_hashData.size() + count);
        // Marks where this group's part begins, since the vectors already hold the rows and hash
        // values of earlier groups.
        const size_t rowStart = _elementsData.size();
        const size_t hashStart = _hashData.size();

        // `batchIndex` is the slot the group takes in `_batchData` if it is rebuilt. It advances
        // only in the rebuild branch, so groups that stay static or drop out use up no slot.
        BatchState result =
            group.TryToBatch(groupIndex, batchIndex, _elementsData, _temporaryNonBatchableIndexes, _hashData);
        const int elements = group.ElementsCount();
        // A forced group takes its result as it is: no hash is compared and the stored one is left
        // alone.
        if (group.NeedToBeForceReBatched())
            group.SetBatchState(result);
        else
        {
            const uint64_t hash = CalculateBatchHash(
                std::span<const int32_t>(_hashData).subspan(hashStart, _hashData.size() - hashStart));
            // A changed hash turns a static result into a rebuild. With an unchanged hash the
            // group's own answer stands.
            if (result != BatchState::CannotBeBatched && hash != group.Hash())
                result = BatchState::ReBatchingRequired;
            group.SetHash(hash);
            // GetBatchState() still returns the previous state here, so this catches the change
            // itself. It has to come before the state is set below.
            if (result == BatchState::CannotBeBatched && group.GetBatchState() != BatchState::CannotBeBatched)
                fellOut = true;
            group.SetBatchState(result);
        }
        elementSum += elements;

        const int appended = static_cast<int>(_elementsData.size() - rowStart);
        if (result == BatchState::CannotBeBatched)
        {
            group.UpdateRenderVisibility(false);
            _groupsToExclude.push_back(&group);
        }
        else if (result == BatchState::BatchedAndStatic)
        {
            group.UpdateRenderVisibility(true);
            _totalBatchedMeshes += appended;
            // A static group keeps its merged mesh, so its rows must not reach the merge. If it
            // appended 12 rows after 30 earlier ones, 12 are counted and the vector goes back to
            // 30.
            _elementsData.resize(rowStart);
            _totalBatchedGroups += 1;
        }
        else if (result == BatchState::ReBatchingRequired)
        {
            _totalBatchedGroups += 1;
            group.UpdateRenderVisibility(true);
            _totalBatchedMeshes += appended;
            // The group gets the whole vector with its own range, start included and end excluded.
            group.SendOnAddedToBatchQueue(_elementsData, static_cast<int>(rowStart),
                                          static_cast<int>(_elementsData.size()));
            if (auto* instancing = dynamic_cast<IBatchInstancingGroup*>(&group))
                instancing->UploadInstancingData();
            // The seed box sits at the renderer's position in the group's own space, like the bounds.
            const Engine::Matrix4x4 toGroup = BatcherJobUtils::FastFromMatrixToFloat4X4(group.TransformMatrix());
            Engine::Vector3 seed(0.0f);
            if (Engine::Renderer* renderer = group.GroupRenderer())
                seed = Engine::Vector3(toGroup * Engine::Vector4(renderer->GetTransform().GetPosition(), 1.0f));
            BatchData batch;
            batch.parentTransform = toGroup;
            // Half a hundredth either way gives a cube 0.01 on a side instead of a single point.
            batch.boundsMin = seed - Engine::Vector3(0.005f);
            batch.boundsMax = seed + Engine::Vector3(0.005f);
            batch.availableAttributes = group.GetBaseVertexFlags();
            batch.useInstancing = dynamic_cast<IBatchInstancingGroup*>(&group) != nullptr;
            _batchData.push_back(batch);
            _groupsToBatch.push_back(&group);
            ++batchIndex;
        }
    }
    _totalElements = elementSum;

    if (_batchData.empty())
    {
        // With nothing rebuilt, the vertex total from before still holds unless a group has just
        // dropped out. Then all groups are counted again, and the dropped one adds nothing.
        if (fellOut)
            _totalBatchedVerticesCount = GroupsPostBatchUpdate(_groups);
        EndBatchLoop();
        return;
    }
    _currentMeshesToBatch = static_cast<int>(_elementsData.size());

    // Has to run before the split below, which reads each batch's `verticesCount`.
    CalculateBatchesLayoutsJob{_batchData, _elementsData}.Run();

    // A rebuild with no vertices leaves an empty mesh (not last frame's content) and is not merged.
    std::vector<IBatchGroup*> emptied;
    {
        // Maps old batch slots to new ones, with -1 for a dropped slot. If the second of three
        // batches is empty, the map is 0, -1, 1: rows of slot 1 are erased and rows of slot 2 move
        // to slot 1.
        std::vector<int> remap(_batchData.size());
        std::vector<BatchData> kept;
        std::vector<IBatchGroup*> keptGroups;
        for (size_t i = 0; i < _batchData.size(); ++i)
        {
            if (_batchData[i].verticesCount < 1)
            {
                remap[i] = -1;
                emptied.push_back(_groupsToBatch[i]);
                continue;
            }
            remap[i] = static_cast<int>(kept.size());
            kept.push_back(_batchData[i]);
            keptGroups.push_back(_groupsToBatch[i]);
        }
        if (!emptied.empty())
        {
            // Erasing comes before renumbering because the test looks rows up by their old slot.
            std::erase_if(_elementsData,
                          [&](const BatchElementData& row) { return remap[static_cast<size_t>(row.batchIndex)] < 0; });
            for (BatchElementData& row : _elementsData)
                row.batchIndex = remap[static_cast<size_t>(row.batchIndex)];
            _batchData = std::move(kept);
            _groupsToBatch = std::move(keptGroups);
        }
        for (IBatchGroup* group : emptied)
            if (group->BatchedMesh())
            {
                group->BatchedMesh()->Clear();
                group->BatchedMesh()->SetBounds({});
            }
    }

    // The writable data is owned here, so it is freed however the loop ends.
    std::vector<Engine::WritableMeshData> writable(_batchData.size());
    _resultMeshes.assign(_batchData.size(), nullptr);
    for (size_t i = 0; i < _batchData.size(); ++i)
    {
        BatchData& batch = _batchData[i];
        IBatchGroup& group = *_groupsToBatch[i];
        BatcherUtils::CreateAttributes(_temporaryManualAttributesList, batch.availableAttributes, false);
        // Chosen by vertex count: 65534 vertices have 65533 as their highest index and stay
        // 16-bit, while 65535 vertices switch to 32-bit.
        const Engine::IndexFormat format =
            batch.verticesCount > 65534 ? Engine::IndexFormat::UInt32 : Engine::IndexFormat::UInt16;
        Engine::WritableMeshData& data = writable[i];
        data.SetIndexBufferParams(batch.indicesCount, format);
        data.SetVertexBufferParams(batch.verticesCount, _temporaryManualAttributesList);
        data.SetSubMeshCount(1);
        Engine::SubMeshDescriptor sub;
        sub.IndexCount = batch.indicesCount;
        sub.VertexCount = batch.verticesCount;
        data.SetSubMesh(0, sub);
        // The mesh is made on the group's first rebuild and reused by later ones. It must exist
        // before `_resultMeshes` takes it below.
        if (!group.BatchedMesh())
        {
            auto mesh = std::make_shared<Engine::Mesh>(group.Name());
            mesh->MarkDynamic();
            group.SetupMesh(mesh);
        }
        _resultMeshes[i] = group.BatchedMesh();
        // Taken only after the index and vertex buffers have been sized above, since the merge
        // writes through them. `writable` must not be resized from here on.
        batch.trianglesArray = data.GetIndexData();
        batch.verticesArray = data.GetVertexData(0);
        batch.attributeByteSize = BatcherJobUtils::CalculateAttributesSize(_temporaryManualAttributesList);
        batch.useTangents = HasFlag(batch.availableAttributes, VertexAttributeFlags::Tangent);
        batch.indicesFormat = format;
    }

    Engine::JobSystem& jobs = _hook->GetRuntime().Jobs();
    const RawMeshBatchingJob merge{_batchData, _elementsData};
    const int rows = static_cast<int>(_elementsData.size());
    // One job index per row, not per batch, so a large group is spread over several workers.
    // Complete() waits for all of them, so the steps below see finished buffers.
    jobs.ScheduleParallelFor(rows, BatcherUtils::GetInnerLoopCounts(rows, AvailableThreads()),
                             [merge](int index) { merge.Execute(index); })
        .Complete();

    CalculateMeshBoundsJob bounds{_elementsData, _batchData};
    bounds.Run();
    for (size_t i = 0; i < _batchData.size(); ++i)
    {
        std::string error;
        // A mesh that is refused is logged under its group's name, and the loop goes on to the
        // others.
        if (!writable[i].ApplyToMesh(*_resultMeshes[i], &error))
            Engine::Log::Error("[VelmoraBatcher] merged mesh '{}' not applied: {}", _groupsToBatch[i]->Name(), error);
        writable[i].Clear();
        const BatchData& b = _batchData[i];
        _resultMeshes[i]->SetBounds(BatcherJobUtils::FromNativeMatrix({b.boundsMin, b.boundsMax}));
    }

    // Every post-update call adds to the one total. A dropped (emptied) group gets none this frame: its
    // state and hash stay as its turn left them.
    _totalBatchedVerticesCount = GroupsPostBatchUpdate(_groupsToBatch) + GroupsPostBatchUpdate(_groupsToExclude);
    EndBatchLoop();
}

// Calls PostBatchUpdate on each group, even those that add nothing to the sum. A group counts only
// if it can be batched and has a mesh: states static, excluded and rebuilt with 300, 200 and 100
// vertices give 400.
int VMBatcher::GroupsPostBatchUpdate(const std::vector<IBatchGroup*>& groups)
{
    int sum = 0;
    for (IBatchGroup* group : groups)
    {
        group->PostBatchUpdate();
        if (group->GetBatchState() != BatchState::CannotBeBatched && group->BatchedMesh())
            sum += group->BatchedMesh()->VertexCount();
    }
    return sum;
}

// Copies the frame's counters to the public statistics in one go. BatchTime is in nanoseconds and
// covers everything since the stopwatch started, including the queued requests. Frames that return
// before the stopwatch starts leave the previous figures in place.
void VMBatcher::EndBatchLoop()
{
    VMBatcherStats::BatchTime =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - _stopWatchStart)
            .count();
    VMBatcherStats::TotalVerticesCount = _totalBatchedVerticesCount;
    VMBatcherStats::TotalRegisteredBatches = static_cast<int32_t>(_groups.size());
    VMBatcherStats::TotalActiveBatches = _totalBatchedGroups;
    VMBatcherStats::TotalRegisteredMeshes = _totalElements;
    VMBatcherStats::TotalBatchedMeshes = _totalBatchedMeshes;
    VMBatcherStats::DynamicBatchedMeshes = _currentMeshesToBatch;
    VMBatcherStats::DynamicBatchedMeshesLastFrame = _currentMeshesToBatch;
    _stopWatchRunning = false;
}

} // namespace Velmora::Batcher
