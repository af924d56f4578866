#pragma once
// Marks the path grid's cells under standing props unwalkable and gives them back when the props go. Footprints
// are queued and applied together in one path-finding work item, spread over the job workers when the batch is
// large. Each cell counts the footprints over it and keeps what the scan made of it, so a restore clears a cell
// only when no other footprint covers it and never opens a cell the scan had closed. A plain object owned by
// GlobalGraphCutterInstaller for its scene; ScheduleCut on the main thread, Update inside the service's work items.

#include "engine/di/Lifecycle.h"
#include "engine/math/Bounds.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace Engine
{
class JobSystem;
}

namespace Platform
{
class GridGraph;
class PathFindingService;
struct WorkItemContext;
} // namespace Platform

enum class CutOperation : int32_t
{
    Cut = 0,
    Restore = 1,
};

struct CutTask
{
    Engine::Bounds bounds; // world box; its height plays no part
    CutOperation operation = CutOperation::Cut;
};

// Inclusive cell ranges; empty when first > last on either axis.
struct CellRect
{
    int firstX = 0, lastX = -1, firstZ = 0, lastZ = -1;
    bool Empty() const { return firstX > lastX || firstZ > lastZ; }
};

class GridGraphCutter final : public Engine::IDisposable
{
public:
    static constexpr int InitialQueueCapacity = 1024;

    // The grid is graph `graphIndex` of the service, taken at each update (the service builds its graphs when it
    // starts). Without a service only Apply works; without jobs every batch runs on the calling thread.
    GridGraphCutter(Platform::PathFindingService* service, int graphIndex, int thresholdForParallel,
                    Engine::JobSystem* jobs);
    ~GridGraphCutter() override;

    void ScheduleCut(const Engine::Bounds& bounds, CutOperation operation);
    // Hands the service one work item for everything queued until it runs.
    void ScheduleUpdate();
    // The work item: applies the queue. Always done in one call.
    bool Update(Platform::WorkItemContext& context, bool force);

    // Applies tasks to the grid now, in queue order (tests and the benchmark drive this directly).
    void Apply(Platform::GridGraph& graph, std::span<const CutTask> tasks);

    // The cells of a box on a grid of `nodeSize` cells whose corner is `origin`, clipped to the grid.
    static CellRect CellsOf(const Engine::Bounds& bounds, const Engine::Vector3& origin, float nodeSize, int width,
                            int depth);

    bool UpdateScheduled() const { return _updateScheduled; }
    int QueuedCount() const { return static_cast<int>(_currentQueue.size()); }
    // How the last Apply split the queue: its batch sizes (one when it ran inline). Run in parallel, the work
    // itself goes by bands of rows, each band taking its rows of the whole queue in order.
    const std::vector<int>& LastBatchSizes() const { return _lastBatchSizes; }
    void SetThresholdForParallel(int threshold) { _countThresholdForParallel = threshold; }

    void Dispose() override;

private:
    // One task's cells.
    struct Piece
    {
        CellRect cells;
        int8_t delta; // +1 a footprint arrives, -1 one leaves
    };
    // Cells whose flag a fill changed, as a box.
    struct Dirty
    {
        int minX = INT32_MAX, minZ = INT32_MAX, maxX = -1, maxZ = -1;
    };
    // Fill of one band of rows: applies the part of every piece in that band in queue order, writing the flags
    // that flip. Each band is owned by one fill, so no cell is written twice at once.
    void Fill(int band, Dirty& dirty);
    bool BindGrid(Platform::GridGraph& graph);

    Platform::PathFindingService* _service = nullptr;
    int _graphIndex = 1;
    int _countThresholdForParallel = 64;
    Engine::JobSystem* _jobs = nullptr;
    int _jobsMaxCount = 0;
    Platform::GridGraph* _graph = nullptr;
    Engine::Vector3 _gridWorldPosition{0.0f};
    float _nodeSize = 1.0f;
    int _width = 0, _depth = 0;
    std::vector<CutTask> _currentQueue;
    bool _updateScheduled = false;
    // Per cell: footprints over it, and whether the cell was walkable before the first of them arrived.
    std::vector<uint16_t> _coverCount;
    std::vector<uint8_t> _walkableBeforeCut;
    std::vector<int> _lastBatchSizes;
    int _rowsPerBand = 1;
    // Reused between updates: the queue's cell rectangles in order, and one dirty box per band.
    std::vector<Piece> _pieces;
    std::vector<Dirty> _dirty;
    // Lets a work item still queued at the service find out that this cutter is gone.
    std::shared_ptr<GridGraphCutter*> _self;
};
