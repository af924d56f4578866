/*
 * Blocks the grid cells under box footprints and later restores them, counting the footprints over
 * each cell so that overlapping ones can be lifted independently. Requests gather in a queue until
 * a work item of the path finding service runs Update, which applies the whole queue at once.
 * Apply first turns the boxes into cell rectangles split by bands of rows, then fills the bands,
 * using worker threads when the queue is long enough. Cover counts and remembered walkability
 * persist between batches and belong to the one graph that BindGrid last accepted.
 */
#include "NPC/Pathfinding/GridGraphCutter.h"

#include "engine/core/Log.h"
#include "engine/jobs/JobSystem.h"
#include "platform/pathfinding/GridGraph.h"
#include "platform/pathfinding/PathFindingService.h"

#include <algorithm>
#include <cmath>

namespace
{
// Keeps a box whose edge lies on a cell border from taking the neighbouring cell (in cells).
constexpr float EdgeMargin = 0.01f;
} // namespace

// `_self` points back to this cutter and is watched weakly by queued work items, so they can tell
// when it has gone. Without a job system the worker count is 0 and Apply stays on the calling
// thread.
GridGraphCutter::GridGraphCutter(Platform::PathFindingService* service, int graphIndex, int thresholdForParallel,
                                 Engine::JobSystem* jobs)
    : _service(service), _graphIndex(graphIndex), _countThresholdForParallel(thresholdForParallel), _jobs(jobs),
      _jobsMaxCount(jobs != nullptr ? jobs->JobWorkerCount() : 0), _self(std::make_shared<GridGraphCutter*>(this))
{
    _currentQueue.reserve(InitialQueueCapacity);
}

GridGraphCutter::~GridGraphCutter()
{
    Dispose();
}

void GridGraphCutter::Dispose()
{
    // A work item that runs after this finds an expired or null pointer and finishes without
    // touching the cutter. Footprints still queued are dropped.
    if (_self)
        *_self = nullptr;
    _self.reset();
    _currentQueue.clear();
    _currentQueue.shrink_to_fit();
}

void GridGraphCutter::ScheduleCut(const Engine::Bounds& bounds, CutOperation operation)
{
    _currentQueue.push_back({bounds, operation});
    ScheduleUpdate();
}

void GridGraphCutter::ScheduleUpdate()
{
    if (_updateScheduled || _service == nullptr || !_self)
        return;
    // One work item serves all footprints queued before it runs. The flag is set before the item
    // is handed over, so Update's reset cannot be overwritten afterwards.
    _updateScheduled = true;
    std::weak_ptr<GridGraphCutter*> self = _self;
    _service->AddWorkItem(
        [self](Platform::WorkItemContext& context, bool force)
        {
            std::shared_ptr<GridGraphCutter*> cutter = self.lock();
            if (!cutter || *cutter == nullptr)
                return true;
            return (*cutter)->Update(context, force);
        });
}

bool GridGraphCutter::Update(Platform::WorkItemContext& context, bool /*force*/)
{
    Platform::GridGraph* graph = context.service.GetGraph(_graphIndex);
    if (graph == nullptr)
        Engine::Log::Error("[GridGraphCutter] The path finder has no graph {}; {} footprints dropped", _graphIndex,
                           _currentQueue.size());
    else
        Apply(*graph, _currentQueue);
    // The queue is emptied even when the graph was not found, so its footprints are not retried.
    // Clearing the flag lets the next ScheduleCut add a new work item.
    _currentQueue.clear();
    _updateScheduled = false;
    return true;
}

bool GridGraphCutter::BindGrid(Platform::GridGraph& graph)
{
    // The same graph with an unchanged node count keeps its counts, which later restores depend
    // on. Otherwise everything starts from zero, and a restore for a cut made before the rebinding
    // has no effect.
    if (_graph == &graph && static_cast<int>(_coverCount.size()) == graph.NodeCount())
        return true;
    _graph = &graph;
    _gridWorldPosition = graph.Origin();
    _nodeSize = graph.NodeSize();
    _width = graph.Width();
    _depth = graph.Depth();
    _coverCount.assign(static_cast<size_t>(graph.NodeCount()), 0);
    _walkableBeforeCut.assign(static_cast<size_t>(graph.NodeCount()), 0);
    return _nodeSize > 0.0f;
}

CellRect GridGraphCutter::CellsOf(const Engine::Bounds& bounds, const Engine::Vector3& origin, float nodeSize,
                                  int width, int depth)
{
    CellRect rect;
    // Written as a negation so that a NaN size is refused as well.
    if (!(nodeSize > 0.0f))
        return rect;
    float cx = (bounds.center.x - origin.x) / nodeSize;
    float cz = (bounds.center.z - origin.z) / nodeSize;
    float ex = bounds.extents.x / nodeSize;
    float ez = bounds.extents.z / nodeSize;
    // Far outside the grid the float floors would overflow an int; such a box covers nothing anyway.
    auto cell = [](float v, int hi) { return static_cast<int>(std::floor(std::clamp(v, -1.0f, float(hi) + 1.0f))); };
    // A box far left of the grid gives first 0 and last -1; one far right of a 10-cell width gives
    // first 11 and last 9. Such reversed ranges contain no cells.
    rect.firstX = std::max(0, cell(cx - ex + EdgeMargin, width));
    rect.lastX = std::min(width - 1, cell(cx + ex - EdgeMargin, width));
    rect.firstZ = std::max(0, cell(cz - ez + EdgeMargin, depth));
    rect.lastZ = std::min(depth - 1, cell(cz + ez - EdgeMargin, depth));
    return rect;
}

void GridGraphCutter::Select(std::span<const CutTask> tasks, int bands, std::vector<std::vector<Piece>>& out) const
{
    out.resize(static_cast<size_t>(bands));
    // The lists are reused between batches and still hold the previous pieces.
    for (std::vector<Piece>& band : out)
        band.clear();
    for (const CutTask& task : tasks)
    {
        CellRect rect = CellsOf(task.bounds, _gridWorldPosition, _nodeSize, _width, _depth);
        if (rect.Empty())
            continue;
        int8_t delta = task.operation == CutOperation::Cut ? 1 : -1;
        // Cuts the rectangle at band borders. With 4 rows per band, rows 2 to 9 become 2 to 3 in
        // band 0, 4 to 7 in band 1 and 8 to 9 in band 2.
        for (int band = rect.firstZ / _rowsPerBand; band <= rect.lastZ / _rowsPerBand; ++band)
        {
            CellRect piece = rect;
            piece.firstZ = std::max(rect.firstZ, band * _rowsPerBand);
            piece.lastZ = std::min(rect.lastZ, (band + 1) * _rowsPerBand - 1);
            out[static_cast<size_t>(band)].push_back({piece, delta});
        }
    }
}

void GridGraphCutter::Fill(int band, std::span<const std::vector<std::vector<Piece>>> batches, Dirty& dirty)
{
    dirty = {};
    for (const std::vector<std::vector<Piece>>& batch : batches)
        for (const Piece& piece : batch[static_cast<size_t>(band)])
        {
            bool changed = false;
            for (int z = piece.cells.firstZ; z <= piece.cells.lastZ; ++z)
                for (int x = piece.cells.firstX; x <= piece.cells.lastX; ++x)
                {
                    size_t node = static_cast<size_t>(x + z * _width);
                    uint16_t& count = _coverCount[node];
                    if (piece.delta > 0)
                    {
                        if (count == 0)
                        {
                            // The original walkability is saved only when the first footprint
                            // arrives, before it is overwritten, so a cell that was already
                            // blocked is blocked again after the last restore. With two
                            // overlapping cuts, the first restore lowers the count to 1 and leaves
                            // the cell shut.
                            _walkableBeforeCut[node] = _graph->IsWalkable(static_cast<int>(node)) ? 1 : 0;
                            _graph->SetWalkableUnmarked(static_cast<int>(node), false);
                            changed = true;
                        }
                        // The count stops at its maximum; wrapping to 0 would make the next cut
                        // save the blocked state as the original.
                        if (count < UINT16_MAX)
                            ++count;
                    }
                    else if (count > 0 && --count == 0)
                    {
                        // A restore without a cut before it changes nothing.
                        _graph->SetWalkableUnmarked(static_cast<int>(node), _walkableBeforeCut[node] != 0);
                        changed = true;
                    }
                }
            if (changed)
            {
                // The region grows by the whole piece, so it may include unchanged cells but
                // misses no changed one.
                dirty.minX = std::min(dirty.minX, piece.cells.firstX);
                dirty.maxX = std::max(dirty.maxX, piece.cells.lastX);
                dirty.minZ = std::min(dirty.minZ, piece.cells.firstZ);
                dirty.maxZ = std::max(dirty.maxZ, piece.cells.lastZ);
            }
        }
}

void GridGraphCutter::Apply(Platform::GridGraph& graph, std::span<const CutTask> tasks)
{
    _lastBatchSizes.clear();
    if (tasks.empty())
        return;
    if (!BindGrid(graph))
    {
        Engine::Log::Error("[GridGraphCutter] The grid's node size is not positive; nothing cut");
        return;
    }
    int length = static_cast<int>(tasks.size());
    int workers = _jobs != nullptr ? _jobsMaxCount : 0;
    // Whole division decides: with 8 workers and a threshold of 4, 31 footprints give 3 and stay
    // serial, while 32 give 4 and run in parallel.
    int per = workers > 0 ? length / workers : 0;
    bool parallel = workers > 0 && per >= _countThresholdForParallel;
    int batchCount = parallel ? workers : 1;
    int bands = parallel ? std::min(workers, std::max(1, _depth)) : 1;
    // Rounded up so that no footprint is left over. With 35 footprints and 8 batches, seven
    // batches take 5 each and the last is empty.
    int perBatch = (length + batchCount - 1) / batchCount;

    // Rounding up keeps the last row's band index below `bands`: 10 rows in 4 bands give 3 rows
    // each, so row 9 falls in band 3. Rounding down to 2 would send it to band 4, past the end.
    _rowsPerBand = std::max(1, (_depth + bands - 1) / bands);
    _selected.resize(static_cast<size_t>(batchCount));
    _dirty.assign(static_cast<size_t>(bands), {});
    auto select = [&](int b)
    {
        int begin = std::min(b * perBatch, length);
        int end = std::min(begin + perBatch, length);
        Select(tasks.subspan(static_cast<size_t>(begin), static_cast<size_t>(end - begin)), bands,
               _selected[static_cast<size_t>(b)]);
    };
    std::span<const std::vector<std::vector<Piece>>> selected(_selected.data(), static_cast<size_t>(batchCount));
    auto fill = [&](int band) { Fill(band, selected, _dirty[static_cast<size_t>(band)]); };
    for (int b = 0; b < batchCount; ++b)
        _lastBatchSizes.push_back(std::min((b + 1) * perBatch, length) - std::min(b * perBatch, length));

    if (parallel)
    {
        // Selection first, then the fill: each band of rows is owned by one fill, so no cell is written twice
        // at once, and every band reads the batches in queue order.
        Engine::JobHandle selection = _jobs->ScheduleParallelFor(batchCount, 1, select);
        _jobs->ScheduleBatchedJobs();
        selection.Complete();
        Engine::JobHandle filling = _jobs->ScheduleParallelFor(bands, 1, fill);
        _jobs->ScheduleBatchedJobs();
        filling.Complete();
    }
    else
    {
        select(0);
        fill(0);
    }
    // The graph's record of changed cells is not for several threads: the bands report theirs here.
    for (const Dirty& dirty : _dirty)
        graph.MarkDirtyRegion(dirty.minX, dirty.minZ, dirty.maxX, dirty.maxZ);
}
