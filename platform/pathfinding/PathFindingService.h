#pragma once
// The scene's path finder: owns the grid graphs (scanned from the scene's colliders at start), answers
// nearest-node questions, and each frame runs its queued work items (graph changes), then the queued
// searches (in parallel on the job workers when there are several), then hands each result to its
// requester, so searches never see a graph change. Main thread.

#include "engine/core/Behaviour.h"
#include "platform/pathfinding/GridGraph.h"
#include "platform/pathfinding/PathSearch.h"
#include "platform/pathfinding/RvoSimulator.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Platform
{

class Path;

struct NearestNodeInfo
{
    int graphIndex = -1;
    int node = -1;
    Engine::Vector3 position{0.0f};
};

// What a work item may reach while it runs.
struct WorkItemContext
{
    class PathFindingService& service;
};

class PathFindingService : public Engine::Behaviour
{
public:
    // Before the default order, so this frame's results reach their requesters' Update.
    static constexpr int ExecutionOrder = -500;
    // Returns true when the item is done; false keeps it for the next update. `force` asks it to
    // finish now (FlushWorkItems).
    using WorkItem = std::function<bool(WorkItemContext& context, bool force)>;
    using PathCallback = std::function<void(Path&)>;

    PathFindingService();
    ~PathFindingService() override;

    // The graph's index; graphs keep their index for the service's life.
    int AddGraph(std::unique_ptr<GridGraph> graph);
    int GraphCount() const { return static_cast<int>(_graphs.size()); }
    GridGraph* GetGraph(int index) const;
    // Scans every graph from the colliders of this object's scene; returns the walkable nodes.
    int Scan();

    // The walkable node nearest the point over every graph; none when no graph has one.
    std::optional<NearestNodeInfo> GetNearest(const Engine::Vector3& point) const;

    // Searches now, on the calling thread: snaps both ends to their nearest nodes and fills `path`
    // (state Complete; error set when no way joins them). Not while work items run.
    void FindPath(const Engine::Vector3& start, const Engine::Vector3& end, Path& path);
    // Queues a search for the next update; `onComplete` then gets the path. The path must stay
    // alive until it is delivered or Cancel is called. Queuing a pending path again restarts it.
    void QueuePath(Path& path, const Engine::Vector3& start, const Engine::Vector3& end, PathCallback onComplete);
    // Takes a pending path off the queue: it is never searched or delivered.
    void Cancel(Path& path);
    int PendingCount() const { return static_cast<int>(_queue.size()); }

    // Queues a graph change, run at the next update before any search.
    void AddWorkItem(WorkItem item);
    // Runs every queued work item to the end now (they are asked to finish) and re-links graphs.
    void FlushWorkItems();

    // Local avoidance of the agents of this scene, stepped once per frame.
    RvoSimulator& Rvo() { return _rvo; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Serialize(Engine::Archive& archive) override;

private:
    struct Pending
    {
        Path* path;
        PathCallback onComplete;
    };
    void RunWorkItems(bool force);
    void Search(Path& path, PathSearch& search) const;

    std::vector<std::unique_ptr<GridGraph>> _graphs;
    std::vector<GridGraphSettings> _graphSettings;
    bool _scanOnStart = true;
    std::vector<WorkItem> _workItems;
    bool _runningWorkItems = false;
    std::vector<Pending> _queue;
    std::vector<Pending> _running;
    // One per thread index, so parallel searches share nothing.
    std::vector<PathSearch> _searches;
    RvoSimulator _rvo;
};

} // namespace Platform
