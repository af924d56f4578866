#include "Actors/Pathfinding/GridGraphCutter.h"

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
// Bands of rows per thread (the workers and the waiting caller): more, smaller bands even out footprints that
// crowd some rows, as a thread that finishes early takes the next band.
constexpr int BandsPerWorker = 4;
} // namespace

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
    _currentQueue.clear();
    _updateScheduled = false;
    return true;
}

bool GridGraphCutter::BindGrid(Platform::GridGraph& graph)
{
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
    if (!(nodeSize > 0.0f))
        return rect;
    float cx = (bounds.center.x - origin.x) / nodeSize;
    float cz = (bounds.center.z - origin.z) / nodeSize;
    float ex = bounds.extents.x / nodeSize;
    float ez = bounds.extents.z / nodeSize;
    // Far outside the grid the float floors would overflow an int; such a box covers nothing anyway.
    auto cell = [](float v, int hi) { return static_cast<int>(std::floor(std::clamp(v, -1.0f, float(hi) + 1.0f))); };
    rect.firstX = std::max(0, cell(cx - ex + EdgeMargin, width));
    rect.lastX = std::min(width - 1, cell(cx + ex - EdgeMargin, width));
    rect.firstZ = std::max(0, cell(cz - ez + EdgeMargin, depth));
    rect.lastZ = std::min(depth - 1, cell(cz + ez - EdgeMargin, depth));
    return rect;
}

void GridGraphCutter::Fill(int band, Dirty& dirty)
{
    dirty = {};
    const int bandFirstZ = band * _rowsPerBand;
    const int bandLastZ = std::min(_depth, bandFirstZ + _rowsPerBand) - 1;
    for (const Piece& piece : _pieces)
    {
        const int firstZ = std::max(piece.cells.firstZ, bandFirstZ);
        const int lastZ = std::min(piece.cells.lastZ, bandLastZ);
        if (firstZ > lastZ)
            continue;
        bool changed = false;
        for (int z = firstZ; z <= lastZ; ++z)
            for (int x = piece.cells.firstX; x <= piece.cells.lastX; ++x)
            {
                size_t node = static_cast<size_t>(x + z * _width);
                uint16_t& count = _coverCount[node];
                if (piece.delta > 0)
                {
                    if (count == 0)
                    {
                        _walkableBeforeCut[node] = _graph->IsWalkable(static_cast<int>(node)) ? 1 : 0;
                        _graph->SetWalkableUnmarked(static_cast<int>(node), false);
                        changed = true;
                    }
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
            dirty.minX = std::min(dirty.minX, piece.cells.firstX);
            dirty.maxX = std::max(dirty.maxX, piece.cells.lastX);
            dirty.minZ = std::min(dirty.minZ, firstZ);
            dirty.maxZ = std::max(dirty.maxZ, lastZ);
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
    int per = workers > 0 ? length / workers : 0;
    bool parallel = workers > 0 && per >= _countThresholdForParallel;
    int batchCount = parallel ? workers : 1;
    int bands = parallel ? std::min(BandsPerWorker * (workers + 1), std::max(1, _depth)) : 1;
    int perBatch = (length + batchCount - 1) / batchCount;

    _rowsPerBand = std::max(1, (_depth + bands - 1) / bands);
    // The cells of every footprint, once and in queue order; each band then takes its rows of them.
    _pieces.clear();
    for (const CutTask& task : tasks)
    {
        CellRect rect = CellsOf(task.bounds, _gridWorldPosition, _nodeSize, _width, _depth);
        if (!rect.Empty())
            _pieces.push_back({rect, static_cast<int8_t>(task.operation == CutOperation::Cut ? 1 : -1)});
    }
    _dirty.assign(static_cast<size_t>(bands), {});
    for (int b = 0; b < batchCount; ++b)
        _lastBatchSizes.push_back(std::min((b + 1) * perBatch, length) - std::min(b * perBatch, length));

    if (parallel)
    {
        // One job per band and a single hand-off: the rectangles take microseconds on this thread, less than
        // waking the workers for a selection pass of their own.
        Engine::JobHandle filling =
            _jobs->ScheduleParallelFor(bands, 1, [this](int band) { Fill(band, _dirty[static_cast<size_t>(band)]); });
        _jobs->ScheduleBatchedJobs();
        filling.Complete();
    }
    else
    {
        Fill(0, _dirty[0]);
    }
    // The graph's record of changed cells is not for several threads: the bands report theirs here.
    for (const Dirty& dirty : _dirty)
        graph.MarkDirtyRegion(dirty.minX, dirty.minZ, dirty.maxX, dirty.maxZ);
}
