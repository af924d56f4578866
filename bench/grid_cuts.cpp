// Applying 100 prop footprints to the town-sized path grid: spread over the job workers in parallel batches
// against one serial loop on the calling thread. Each iteration cuts all of them and restores all of them, so
// the grid ends as it began. The ratio of the two times is the speed-up. Arguments: workers (0 for the serial
// loop) and the footprint scale (1: street props of 4 to 40 m; 4: blocks of 16 to 160 m).

#include "Actors/Pathfinding/GridGraphCutter.h"

#include "engine/jobs/JobSystem.h"
#include "platform/pathfinding/GridGraph.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{

constexpr int FootprintCount = 100;
constexpr int GridSide = 1024;

Platform::GridGraph MakeGrid()
{
    Platform::GridGraphSettings settings;
    settings.width = GridSide;
    settings.depth = GridSide;
    return Platform::GridGraph(settings);
}

// Props of 4 to 40 metres a side times `scale`, spread over the whole grid, so the batches share rows.
std::vector<CutTask> Footprints(CutOperation operation, float scale)
{
    std::vector<CutTask> tasks;
    for (int i = 0; i < FootprintCount; ++i)
    {
        float x = static_cast<float>((i * 97) % GridSide);
        float z = static_cast<float>((i * 53) % GridSide);
        float extent = (2.0f + static_cast<float>(i % 10) * 2.0f) * scale;
        tasks.push_back({{{x, 0.0f, z}, {extent, 50.0f, extent}}, operation});
    }
    return tasks;
}

void Run(benchmark::State& state, Engine::JobSystem* jobs)
{
    Platform::GridGraph grid = MakeGrid();
    // Threshold 1: with 100 tasks every worker gets a batch.
    GridGraphCutter cutter(nullptr, 0, 1, jobs);
    float scale = static_cast<float>(state.range(1));
    std::vector<CutTask> cuts = Footprints(CutOperation::Cut, scale);
    std::vector<CutTask> restores = Footprints(CutOperation::Restore, scale);
    for (auto _ : state)
    {
        cutter.Apply(grid, cuts);
        cutter.Apply(grid, restores);
        benchmark::DoNotOptimize(grid.IsWalkable(0));
    }
    state.counters["batches"] = static_cast<double>(cutter.LastBatchSizes().size());
    state.SetItemsProcessed(state.iterations() * FootprintCount * 2);
}

void BM_GridCutsSerial(benchmark::State& state)
{
    Run(state, nullptr);
}
BENCHMARK(BM_GridCutsSerial)->Args({0, 1})->Args({0, 4})->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GridCutsParallel(benchmark::State& state)
{
    Engine::JobSystem jobs(static_cast<int>(state.range(0)));
    Run(state, &jobs);
    state.counters["workers"] = static_cast<double>(jobs.JobWorkerCount());
}
BENCHMARK(BM_GridCutsParallel)
    ->Args({4, 1})
    ->Args({14, 1})
    ->Args({4, 4})
    ->Args({14, 4})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
