// The coverage of a 1024 x 1024 single-channel paint texture against its target: the comparer's parallel
// counting job (its slices, its per-thread counter) on 14 workers, against one thread looping over the same
// bytes. Ends with the milliseconds of each (real time per measurement, the least of the repetitions), their
// ratio, and a check that both give the same similarity.

#include "Actors/Scripts/ActorTexturePainter/ActorCalculateDifferencesDeltaJob.h"
#include "Actors/Scripts/ActorTexturePainter/ActorTextureComparer.h"
#include "Plugins/TexturePainter/TexturesComparer/ComparerUtils.h"
#include "Plugins/TexturePainter/TexturesComparer/NativePerThreadCounter.h"

#include "engine/jobs/JobSystem.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace
{
using Velmora::TexturePainter::ComparerUtils;
using Velmora::TexturePainter::NativePerThreadCounter;

constexpr int c_side = 1024;
constexpr int c_length = c_side * c_side;
constexpr int c_workers = 14;

// A half-painted texture (random strokes of value) and a target that wants paint over a disc.
struct Textures
{
    // Both vectors get their full size, filled with zeros, before the constructor's body writes to
    // them by index.
    std::vector<uint8_t> Paint = std::vector<uint8_t>(c_length);
    std::vector<uint8_t> Target = std::vector<uint8_t>(c_length);
    Textures()
    {
        // The fixed seed gives both measurements and the final check the same texture on each run.
        std::mt19937 random(7);
        std::uniform_int_distribution<int> byte(0, 255);
        for (int y = 0; y < c_side; ++y)
            for (int x = 0; x < c_side; ++x)
            {
                const int i = y * c_side + x;
                const int dx = x - c_side / 2;
                const int dy = y - c_side / 2;
                // The radius is 341 after integer division and the edge itself is outside: on the
                // middle row x = 852 is painted and x = 853 is not.
                Target[i] = dx * dx + dy * dy < (c_side / 3) * (c_side / 3) ? 255 : 0;
                // A chessboard of 64-pixel tiles. The pixel (70, 10) lies in tile 1 + 0, which is
                // odd, so it stays 0; tiles with an even sum get random bytes.
                Paint[i] = (x / 64 + y / 64) % 2 == 0 ? static_cast<uint8_t>(byte(random)) : 0;
            }
    }
};

// Built on the first call and constant from then on, so the workers can read it at the same time
// without locking.
const Textures& Data()
{
    static const Textures textures;
    return textures;
}

// Expects the counter to be zero on entry and leaves it at zero. The workers add up their
// differences through the concurrent view, and the calling thread turns the total into a
// similarity.
float ParallelSimilarity(Engine::JobSystem& jobs, NativePerThreadCounter& counter)
{
    const Textures& data = Data();
    ActorCalculateDifferencesDeltaJob job{data.Paint, data.Target, counter.AsConcurrent(), -1};
    Engine::JobHandle handle =
        jobs.ScheduleParallelFor(c_length, ComparerUtils::BatchSize(c_length, jobs.JobWorkerCount()), job);
    jobs.ScheduleBatchedJobs();
    // The count may be read only after this wait; before it, slices can still be adding to it.
    handle.Complete();
    const float similarity = ActorTextureComparer::SimilarityFromDifference(counter.Count(), c_length);
    // The counter is reused from one iteration to the next, so without this reset the differences
    // would pile up across calls.
    counter.SetCount(0);
    return similarity;
}

float SingleThreadSimilarity()
{
    const Textures& data = Data();
    int64_t sum = 0;
    // A difference can be negative, as with 0 - 255, so its absolute value is added. The largest
    // possible sum is 1,048,576 times 255, or 267,386,880.
    for (int i = 0; i < c_length; ++i)
        sum += std::abs(static_cast<int32_t>(data.Paint[i]) - static_cast<int32_t>(data.Target[i]));
    return ActorTextureComparer::SimilarityFromDifference(sum, c_length);
}

void BM_ParallelCoverage(benchmark::State& state)
{
    // Created outside the loop, so starting the threads is not timed.
    Engine::JobSystem jobs(c_workers);
    NativePerThreadCounter counter;
    for (auto _ : state)
        benchmark::DoNotOptimize(ParallelSimilarity(jobs, counter));
    // Each pixel reads one byte from either texture, which makes 2 MiB per iteration.
    state.SetBytesProcessed(state.iterations() * c_length * 2);
}
// Measured in real time, since the CPU time of the calling thread would leave out what the workers
// do.
BENCHMARK(BM_ParallelCoverage)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

void BM_SingleThreadCoverage(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(SingleThreadSimilarity());
    state.SetBytesProcessed(state.iterations() * c_length * 2);
}
BENCHMARK(BM_SingleThreadCoverage)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

// Prints as usual and keeps each benchmark's least real seconds per iteration over its repetitions.
class RecordingReporter : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, double> Seconds;

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
        {
            if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations <= 0)
                continue;
            const double seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
            // The bare function name, without the suffixes for real time and repetitions that the
            // full name carries. Main looks up exactly this form, and the five repetitions share
            // one entry.
            const std::string name = run.run_name.function_name;
            auto it = Seconds.find(name);
            if (it == Seconds.end() || seconds < it->second)
                Seconds[name] = seconds;
        }
    }
};
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    // A benchmark that did not run is created here with the value 0, and the test below then drops
    // the line. With 0.2 ms and 1 ms the ratio prints as 5.00x.
    const double parallel = reporter.Seconds["BM_ParallelCoverage"];
    const double single = reporter.Seconds["BM_SingleThreadCoverage"];
    if (parallel > 0.0 && single > 0.0)
        std::printf("parallel job (%d workers): %.3f ms, single thread: %.3f ms, ratio %.2fx\n", c_workers,
                    parallel * 1e3, single * 1e3, single / parallel);

    Engine::JobSystem jobs(c_workers);
    NativePerThreadCounter counter;
    const float a = ParallelSimilarity(jobs, counter);
    const float b = SingleThreadSimilarity();
    std::printf("similarity: parallel %.7f, single thread %.7f: %s\n", a, b, a == b ? "equal" : "DIFFERENT");
    // An exact comparison is right here: both sides add whole numbers and pass the sum through the
    // same conversion, so equal sums give equal floats.
    return a == b ? 0 : 1;
}
