/*
 * Runs a scene's path requests against its grids, once per frame and in a fixed order: work items
 * that change the graphs, the queued searches, their callbacks, then the _rvo step. Start fills
 * the graphs by a scan or from copies kept by an earlier scan of the same scene. QueuePath puts
 * requests in _queue, and Update moves them to _running, so callbacks can queue or cancel paths
 * while the batch is being reported. Graphs change only between searches, which is what lets
 * several searches read them at once. FindPath skips the queue and answers at once.
 */
#include "platform/pathfinding/PathFindingService.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/jobs/JobSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"
#include "platform/pathfinding/Path.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <limits>
#include <mutex>
#include <string>
#include <unordered_map>

namespace Platform
{

BIRDTOWN_REGISTER_COMPONENT(PathFindingService)

namespace
{
// Below this many searches in one update the job hand-off costs more than it saves.
constexpr int ParallelSearchThreshold = 4;

// The grids of each scene's last scan, with a fingerprint of everything that scan saw: a reload of an
// unchanged scene (the restart button) takes them over in place of a scan of tens of milliseconds.
struct ScannedScene
{
    uint64_t fingerprint = 0;
    // Held by value, so they outlive the service that scanned them.
    std::vector<GridGraph> graphs;
};

// Guards gScanned, which is shared by every service in the process.
std::mutex gScannedMutex;
std::unordered_map<std::string, ScannedScene> gScanned;

// Folds a value into the hash byte by byte, so the order of calls matters. T must be plain data
// that can be copied with memcpy, and any padding in it would count too.
template <typename T> void Mix(uint64_t& hash, const T& value)
{
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    for (unsigned char byte : bytes)
        hash = (hash ^ byte) * 1099511628211ull;
}

// The graph settings and every collider a scan of them can touch: shape, layer and world pose.
uint64_t Fingerprint(const Engine::PhysicsWorld& world, const std::vector<GridGraphSettings>& graphs)
{
    uint64_t hash = 14695981039346656037ull;
    std::vector<Engine::Collider*> found;
    for (const GridGraphSettings& s : graphs)
    {
        for (float value : {s.origin.x, s.origin.y, s.origin.z, s.nodeSize, s.scanHeight, s.agentRadius, s.agentHeight,
                            s.maxClimb, s.maxSlope})
            Mix(hash, value);
        for (int value : {s.width, s.depth, s.walkableMask, s.obstacleMask})
            Mix(hash, value);
        Engine::QueryParameters parameters;
        parameters.layerMask = s.walkableMask | s.obstacleMask;
        parameters.hitTriggers = Engine::QueryTriggerInteraction::Ignore;
        // Reaches agentRadius and another metre past the grid's sides, since a collider just
        // outside can still crowd a border node. For 100 nodes of 1 m and a radius of 0.4 the half
        // width is 51.4. Upwards it adds agentHeight to the range of the rays, for capsules
        // standing on the highest ground.
        const Engine::Vector3 half(0.5f * static_cast<float>(s.width) * s.nodeSize + s.agentRadius + 1.0f,
                                   s.scanHeight + s.agentHeight + 1.0f,
                                   0.5f * static_cast<float>(s.depth) * s.nodeSize + s.agentRadius + 1.0f);
        const Engine::Vector3 centre = s.origin + Engine::Vector3(0.5f * static_cast<float>(s.width) * s.nodeSize, 0.0f,
                                                                  0.5f * static_cast<float>(s.depth) * s.nodeSize);
        found.clear();
        world.OverlapBox(centre, half, Engine::Quaternions::Identity, parameters, found);
        // The count keeps the collider lists of successive graphs apart in the hash.
        Mix(hash, found.size());
        // Colliders are mixed in the order the query returns them. A different order gives a
        // different fingerprint, which costs a new scan and nothing else.
        for (Engine::Collider* collider : found)
        {
            const Engine::Bounds bounds = collider->GetBounds();
            const Engine::ColliderShape shape = collider->DescribeShape();
            const Engine::Transform& transform = collider->GetTransform();
            Mix(hash, bounds.center);
            Mix(hash, bounds.extents);
            Mix(hash, collider->GetGameObject().GetLayer());
            Mix(hash, shape.kind);
            Mix(hash, shape.center);
            Mix(hash, shape.size);
            Mix(hash, shape.radius);
            Mix(hash, shape.height);
            Mix(hash, shape.direction);
            // A mesh counts by its address, so the same mesh loaded at another one leads to a new
            // scan.
            Mix(hash, shape.mesh.get());
            Mix(hash, transform.GetRotation());
            Mix(hash, transform.GetLossyScale());
        }
    }
    return hash;
}
} // namespace

// Starts with one PathSearch, so _searches.front() exists for FindPath and for updates that search
// on the calling thread.
PathFindingService::PathFindingService() : _searches(1) {}

PathFindingService::~PathFindingService() = default;

// The returned index is what GetGraph takes. The graphs sit behind pointers, so a growing list
// does not move them and Path::graph stays valid.
int PathFindingService::AddGraph(std::unique_ptr<GridGraph> graph)
{
    _graphs.push_back(std::move(graph));
    return static_cast<int>(_graphs.size()) - 1;
}

GridGraph* PathFindingService::GetGraph(int index) const
{
    if (index < 0 || index >= GraphCount())
        return nullptr;
    return _graphs[static_cast<size_t>(index)].get();
}

int PathFindingService::Scan()
{
    auto* physics = GetRuntime().GetSubsystem<Engine::PhysicsSystem>();
    if (physics == nullptr)
    {
        Engine::Log::Error("[PathFindingService] '{}' cannot scan: the runtime has no PhysicsSystem",
                           GetGameObject().GetName());
        return 0;
    }
    Engine::PhysicsWorld& world = physics->WorldFor(GetScene());
    // The scan's worker queries do not sync the world, so moved colliders must be brought up to
    // date here first.
    world.SyncTransforms();
    int walkable = 0;
    for (auto& graph : _graphs)
        walkable += graph->Scan(world, &GetRuntime().Jobs());
    return walkable;
}

std::optional<NearestNodeInfo> PathFindingService::GetNearest(const Engine::Vector3& point) const
{
    std::optional<NearestNodeInfo> best;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (int i = 0; i < GraphCount(); ++i)
    {
        std::optional<NearestNode> nearest = _graphs[static_cast<size_t>(i)]->GetNearest(point);
        if (!nearest)
            continue;
        float d = Engine::SqrMagnitude(nearest->position - point);
        // Squared distances are enough for comparing. On a tie the graph with the lower index
        // wins.
        if (d < bestDistance)
        {
            bestDistance = d;
            best = NearestNodeInfo{i, nearest->node, nearest->position};
        }
    }
    return best;
}

// Writes only to the path and the search it is given and reads the graphs, so calls can run side
// by side as long as each has its own pair. Old results are cleared first because paths are
// reused.
void PathFindingService::Search(Path& path, PathSearch& search) const
{
    auto began = std::chrono::steady_clock::now();
    path.error = false;
    path.errorLog.clear();
    path.nodes.clear();
    path.vectorPath.clear();
    path.graphIndex = -1;
    path.graph = nullptr;
    std::optional<NearestNodeInfo> start = GetNearest(path.startPoint);
    // The end snaps onto the start's graph: a path never leaves the graph it began on.
    std::optional<NearestNode> end;
    if (start)
        end = GetGraph(start->graphIndex)->GetNearest(path.endPoint);
    if (!start || !end)
        path.Fail("No walkable node near the start or the end");
    else
    {
        const GridGraph& graph = *GetGraph(start->graphIndex);
        path.graphIndex = start->graphIndex;
        path.graph = &graph;
        // A failure here leaves graphIndex and graph set to the graph that was searched, while a
        // failure to find a node leaves them at -1 and null.
        if (!search.FindPath(graph, start->node, end->node, path.nodes))
            path.Fail("No path joins the start and the end");
        else
        {
            // One step of growth at most: the path's lists keep their capacity from request to request.
            if (path.vectorPath.capacity() < path.nodes.size())
                path.vectorPath.reserve(std::max(path.nodes.size(), 2 * path.vectorPath.capacity()));
            for (int node : path.nodes)
                path.vectorPath.push_back(graph.NodePosition(node));
        }
    }
    // Complete means searched, not found: failed paths get it too, and callers must look at error.
    path.state = PathState::Complete;
    path.duration = std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - began).count();
}

// Searches on the calling thread before it returns, without the queue or a callback. Inside a work
// item it fails the path, because flags may have changed while links and areas have not yet
// followed.
void PathFindingService::FindPath(const Engine::Vector3& start, const Engine::Vector3& end, Path& path)
{
    if (_runningWorkItems)
    {
        Engine::Log::Error("[PathFindingService] A path was asked for while the graphs change; it fails");
        path.startPoint = start;
        path.endPoint = end;
        path.Fail("Graphs were changing");
        path.state = PathState::Complete;
        return;
    }
    path.startPoint = start;
    path.endPoint = end;
    Search(path, _searches.front());
}

// The queue keeps a bare pointer, so the path must stay alive until its callback has run or Cancel
// is called. A path queued from a callback is searched at the next Update.
void PathFindingService::QueuePath(Path& path, const Engine::Vector3& start, const Engine::Vector3& end,
                                   PathCallback onComplete)
{
    // Dropping an older request keeps a path in the queue at most once. Otherwise two workers
    // could write to it at the same time.
    Cancel(path);
    path.Reset();
    path.startPoint = start;
    path.endPoint = end;
    path.state = PathState::Pending;
    _queue.push_back({&path, std::move(onComplete)});
}

void PathFindingService::Cancel(Path& path)
{
    // Entries in _running are emptied and not erased, because Update may be walking that list
    // while a callback cancels. Entries in _queue can be erased outright.
    auto drop = [&](std::vector<Pending>& list)
    {
        for (Pending& pending : list)
            if (pending.path == &path)
                pending.path = nullptr;
    };
    drop(_running);
    size_t before = _queue.size();
    std::erase_if(_queue, [&](const Pending& pending) { return pending.path == &path; });
    // A path that was already searched keeps its Complete state and its result.
    if (_queue.size() != before || path.state == PathState::Pending)
        path.state = PathState::Idle;
}

void PathFindingService::AddWorkItem(WorkItem item)
{
    _workItems.push_back(std::move(item));
}

// Calls each waiting item once and keeps none, even those that report more to do. Called from
// inside a work item, it returns without doing anything.
void PathFindingService::FlushWorkItems()
{
    RunWorkItems(true);
}

void PathFindingService::RunWorkItems(bool force)
{
    if (_runningWorkItems)
        return;
    _runningWorkItems = true;
    WorkItemContext context{*this};
    // Items queued by running items run in the same pass; the index walk sees them.
    size_t kept = 0;
    for (size_t i = 0; i < _workItems.size(); ++i)
    {
        // Moved out before the call, since an item that adds another can make _workItems
        // reallocate and would destroy the function being run.
        WorkItem item = std::move(_workItems[i]);
        // Stays true if the item throws, so a failing item is dropped and not retried every frame.
        bool done = true;
        try
        {
            done = item(context, force) || force;
        }
        catch (const std::exception& e)
        {
            Engine::Log::Error("[PathFindingService] A graph work item failed and was dropped: {}", e.what());
        }
        if (!done)
            _workItems[kept++] = std::move(item);
    }
    _workItems.resize(kept);
    // Once after all items, so many small changes share one relink and flood per graph. The flag
    // is cleared only afterwards, which keeps FindPath from searching old links.
    for (auto& graph : _graphs)
        graph->UpdateDirty();
    _runningWorkItems = false;
}

void PathFindingService::Start()
{
    if (!_scanOnStart || _graphSettings.empty())
        return;
    auto began = std::chrono::steady_clock::now();
    for (const GridGraphSettings& settings : _graphSettings)
        AddGraph(std::make_unique<GridGraph>(settings));
    auto* physics = GetRuntime().GetSubsystem<Engine::PhysicsSystem>();
    if (physics == nullptr)
    {
        Scan(); // says why it cannot
        return;
    }
    Engine::PhysicsWorld& world = physics->WorldFor(GetScene());
    // The fingerprint queries the world too, so it has to see current poses.
    world.SyncTransforms();
    const uint64_t fingerprint = Fingerprint(world, _graphSettings);
    const std::string& scene = GetScene().GetName();
    {
        std::lock_guard lock(gScannedMutex);
        auto it = gScanned.find(scene);
        // The loop below pairs graphs by index, and _graphs may already hold some added before
        // Start, so the counts must agree as well.
        if (it != gScanned.end() && it->second.fingerprint == fingerprint && it->second.graphs.size() == _graphs.size())
        {
            int walkable = 0;
            // Copies into the existing objects, which leaves the stored grids whole for the next
            // reload. The walkable nodes are counted again only for the log.
            for (size_t i = 0; i < _graphs.size(); ++i)
            {
                *_graphs[i] = it->second.graphs[i];
                for (int node = 0; node < _graphs[i]->NodeCount(); ++node)
                    walkable += _graphs[i]->IsWalkable(node) ? 1 : 0;
            }
            float ms = std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - began).count();
            Engine::Log::Info("[PathFindingService] Took over the last scan of {} graph(s) in {:.0f} ms: {} walkable "
                              "nodes",
                              _graphSettings.size(), ms, walkable);
            return;
        }
    }
    // The lock is not held during the scan, so other services are not kept waiting for it.
    int walkable = Scan();
    {
        std::lock_guard lock(gScannedMutex);
        // Each scene name has one entry, and a new scan replaces it. Copies are stored before
        // later work items can change the live graphs.
        ScannedScene& scanned = gScanned[scene];
        scanned.fingerprint = fingerprint;
        scanned.graphs.clear();
        for (const auto& graph : _graphs)
            scanned.graphs.push_back(*graph);
    }
    float ms = std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - began).count();
    Engine::Log::Info("[PathFindingService] Scanned {} graph(s) in {:.0f} ms: {} walkable nodes", _graphSettings.size(),
                      ms, walkable);
}

void PathFindingService::Update()
{
    // Comes before the searches, so paths asked for since the last frame see the changed links.
    RunWorkItems(false);
    if (_queue.empty())
    {
        // Both ways out of Update step _rvo, so it advances once per call whether or not paths
        // were waiting.
        _rvo.Step(GetRuntime().GetTime().DeltaTime());
        return;
    }
    // Callbacks add to _queue while _running keeps its size, so the loop below ends even if each
    // callback asks for another path.
    _running.swap(_queue);
    _queue.clear();
    Engine::JobSystem& jobs = GetRuntime().Jobs();
    int count = static_cast<int>(_running.size());
    if (count >= ParallelSearchThreshold && jobs.JobWorkerCount() > 0)
    {
        // Each thread index gets its own PathSearch. The list must grow before the jobs start, as
        // a resize would move the ones in use.
        if (static_cast<int>(_searches.size()) < jobs.ThreadIndexCount())
            _searches.resize(static_cast<size_t>(jobs.ThreadIndexCount()));
        // The job reads the graphs and writes only its own paths; nothing changes them meanwhile.
        Pending* running = _running.data();
        // Blocks of one path, so that a long search does not hold back short ones behind it.
        Engine::JobHandle handle = jobs.ScheduleParallelFor(
            count, 1,
            [this, running](int index)
            { Search(*running[index].path, _searches[static_cast<size_t>(Engine::JobSystem::ThreadIndex())]); });
        jobs.ScheduleBatchedJobs();
        // Waits for the whole batch, so callbacks run on this thread and find every path of it
        // searched.
        handle.Complete();
    }
    else
        for (Pending& pending : _running)
            Search(*pending.path, _searches.front());
    // A callback may queue, restart or cancel paths: those land in _queue or clear their entry here.
    for (size_t i = 0; i < _running.size(); ++i)
    {
        Pending& pending = _running[i];
        // An earlier callback in this loop cancelled the path.
        if (pending.path == nullptr)
            continue;
        Path& path = *pending.path;
        // Emptied before the call, so a callback can queue this path again without touching this
        // entry. The path is not used after the call either, so the callback may destroy it.
        pending.path = nullptr;
        PathCallback callback = std::move(pending.onComplete);
        // A request without a callback is still searched, and its owner reads the result from the
        // path's state.
        if (!callback)
            continue;
        // A callback that throws is logged, and the paths after it are still reported.
        try
        {
            callback(path);
        }
        catch (const std::exception& e)
        {
            Engine::Log::Error("[PathFindingService] A path callback failed: {}", e.what());
        }
    }
    _running.clear();
    _rvo.Step(GetRuntime().GetTime().DeltaTime());
}

// Hands waiting paths back as Idle, so their owners do not see them pending forever. Their
// callbacks are not called, and waiting work items are dropped unrun. Each path pointer is set
// here because Cancel erases entries from _queue.
void PathFindingService::OnDestroy()
{
    for (Pending& pending : _queue)
        pending.path->state = PathState::Idle;
    _queue.clear();
    _workItems.clear();
}

// Stores the settings and not the scanned nodes, which Start produces again.
void PathFindingService::Serialize(Engine::Archive& archive)
{
    archive.Field("graphs", _graphSettings);
    archive.Field("scanOnStart", _scanOnStart);
}

} // namespace Platform
