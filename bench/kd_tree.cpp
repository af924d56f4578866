// Build and query times of the game's k-d tree against nanoflann on the same 100,000 random points.
// nanoflann runs with its default leaf size (10) and with ours (64). Ends with the ratios of CPU time per
// iteration, ours over nanoflann's: "nanoflann" alone is the run with our leaf size. Then checks that both
// trees find the same points for every k-nearest and radius query.

#include "GeneralTools/DistanceCheckSystem/KdTree/KnnContainer.h"

#include <benchmark/benchmark.h>
#include <nanoflann.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace
{
using Engine::Vector3;

constexpr int c_pointCount = 100000;
constexpr int c_queryCount = 1000;
constexpr float c_halfSide = 100.0f; // points fill a 200 m cube
// 100,000 points in 8,000,000 cubic metres is 0.0125 per cubic metre, and a 10 m sphere holds
// about 4189 of those, hence 52. Queries near the cube's faces find fewer.
constexpr float c_radius = 10.0f;    // about 52 points per radius query
constexpr int c_k = 8;

// The generator is seeded by the caller, so the same seed and count give the same points on each
// run of the same build.
std::vector<Vector3> RandomPoints(unsigned seed, int count)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> coordinate(-c_halfSide, c_halfSide);
    std::vector<Vector3> points(static_cast<size_t>(count));
    for (Vector3& point : points)
        point = Vector3(coordinate(random), coordinate(random), coordinate(random));
    return points;
}

// Built once on the first call and then shared, so both kinds of tree index the same points with
// the same numbers. The vector lives until the program ends, which the pointer in CloudAdaptor
// relies on.
const std::vector<Vector3>& Points()
{
    static const std::vector<Vector3> points = RandomPoints(1, c_pointCount);
    return points;
}

// A different seed from the points' keeps the queries from being the indexed points themselves.
const std::vector<Vector3>& Queries()
{
    static const std::vector<Vector3> queries = RandomPoints(2, c_queryCount);
    return queries;
}

// The interface nanoflann reads its points through. It holds a pointer and copies nothing, so the
// vector must outlive the adaptor and must not be changed while a tree over it is in use.
struct CloudAdaptor
{
    const std::vector<Vector3>* Points;
    size_t kdtree_get_point_count() const { return Points->size(); }
    float kdtree_get_pt(size_t index, size_t axis) const { return (*Points)[index][static_cast<int>(axis)]; }
    // Returning false tells nanoflann to work out the bounding box itself by going over the
    // points, so that work is part of its build time.
    template <class Box> bool kdtree_get_bbox(Box&) const { return false; }
};

using NanoflannTree =
    nanoflann::KDTreeSingleIndexAdaptor<nanoflann::L2_Simple_Adaptor<float, CloudAdaptor>, CloudAdaptor, 3, uint32_t>;

void BM_KnnContainerBuild(benchmark::State& state)
{
    // Only this benchmark passes false and calls Rebuild() itself; the query benchmarks pass true
    // and go straight to querying.
    KnnContainer tree(Points(), false);
    for (auto _ : state)
    {
        tree.Rebuild();
        // Keeps the compiler from dropping a build whose result is otherwise unused.
        benchmark::DoNotOptimize(tree.RootNode());
    }
    state.SetItemsProcessed(state.iterations() * c_pointCount);
}
BENCHMARK(BM_KnnContainerBuild)->Unit(benchmark::kMillisecond);

void BM_NanoflannBuild(benchmark::State& state)
{
    // The tree keeps a reference to the adaptor, so the adaptor is declared first and destroyed
    // last.
    CloudAdaptor cloud{&Points()};
    NanoflannTree tree(3, cloud, nanoflann::KDTreeSingleIndexAdaptorParams(static_cast<size_t>(state.range(0))));
    for (auto _ : state)
    {
        tree.buildIndex();
        // Makes the compiler assume that the memory written by the build is read, so the writes
        // cannot be removed.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * c_pointCount);
}
// The argument is the leaf size and becomes part of the name, as in BM_NanoflannBuild/64. Main
// looks the results up by those names, so a change here needs one there.
BENCHMARK(BM_NanoflannBuild)->Arg(10)->Arg(64)->Unit(benchmark::kMillisecond);

void BM_KnnContainerKNearest8(benchmark::State& state)
{
    KnnContainer tree(Points(), true);
    // The query is passed no k of its own; the 8 appears only as the size of this vector, which is
    // reused so that its allocation is not timed.
    std::vector<int> result(c_k);
    for (auto _ : state)
    {
        for (const Vector3& query : Queries())
        {
            tree.QueryKNearest(query, result);
            benchmark::DoNotOptimize(result.data());
        }
    }
    // One iteration is 1000 queries, so a printed 2500 us means 2.5 us per query.
    state.SetItemsProcessed(state.iterations() * c_queryCount);
}
BENCHMARK(BM_KnnContainerKNearest8)->Unit(benchmark::kMicrosecond);

void BM_NanoflannKNearest8(benchmark::State& state)
{
    CloudAdaptor cloud{&Points()};
    NanoflannTree tree(3, cloud, nanoflann::KDTreeSingleIndexAdaptorParams(static_cast<size_t>(state.range(0))));
    std::vector<uint32_t> indices(c_k);
    std::vector<float> distances(c_k);
    for (auto _ : state)
    {
        for (const Vector3& query : Queries())
        {
            // Passes the address of x as an array of three floats, which relies on x, y and z
            // lying next to each other in that order.
            tree.knnSearch(&query.x, c_k, indices.data(), distances.data());
            benchmark::DoNotOptimize(indices.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * c_queryCount);
}
BENCHMARK(BM_NanoflannKNearest8)->Arg(10)->Arg(64)->Unit(benchmark::kMicrosecond);

void BM_KnnContainerRadius(benchmark::State& state)
{
    KnnContainer tree(Points(), true);
    std::vector<int> result;
    // Well above the 52 or so matches expected, so the vector's growth stays out of the timing.
    // The clear() before each query keeps this capacity.
    result.reserve(256);
    for (auto _ : state)
    {
        for (const Vector3& query : Queries())
        {
            result.clear();
            tree.QueryRange(query, c_radius, result);
            benchmark::DoNotOptimize(result.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * c_queryCount);
}
BENCHMARK(BM_KnnContainerRadius)->Unit(benchmark::kMicrosecond);

// Sorted results, as ours come sorted (farthest first).
void BM_NanoflannRadius(benchmark::State& state)
{
    CloudAdaptor cloud{&Points()};
    NanoflannTree tree(3, cloud, nanoflann::KDTreeSingleIndexAdaptorParams(static_cast<size_t>(state.range(0))));
    std::vector<std::pair<uint32_t, float>> matches;
    matches.reserve(256);
    // The first value is ignored by nanoflann, the second allows no approximation, and the third
    // asks for results sorted by distance.
    nanoflann::SearchParams params(32, 0.0f, true);
    for (auto _ : state)
    {
        for (const Vector3& query : Queries())
        {
            // nanoflann's L2 metric compares squared distances, so the radius goes in squared, 100
            // for 10 m, while QueryRange takes the plain 10.
            tree.radiusSearch(&query.x, c_radius * c_radius, matches, params);
            benchmark::DoNotOptimize(matches.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * c_queryCount);
}
BENCHMARK(BM_NanoflannRadius)->Arg(10)->Arg(64)->Unit(benchmark::kMicrosecond);

// The distance-check areas' shape: boxes of about the radius query's volume, turned.
void BM_KnnContainerOrientedBox(benchmark::State& state)
{
    KnnContainer tree(Points(), true);
    Engine::Quaternion rotation = Engine::AngleAxis(30.0f, Vector3(0.2f, 1.0f, 0.1f));
    std::vector<int> result;
    result.reserve(256);
    for (auto _ : state)
    {
        for (const Vector3& query : Queries())
        {
            result.clear();
            // Taken as half a side, 8 m gives a box of 16 m a side and 4096 cubic metres, close to
            // the 4189 of the radius query's sphere.
            tree.QueryBox(query, Vector3(8.0f), rotation, result);
            benchmark::DoNotOptimize(result.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * c_queryCount);
}
// Has no nanoflann counterpart, so main prints no ratio for it.
BENCHMARK(BM_KnnContainerOrientedBox)->Unit(benchmark::kMicrosecond);

// Prints as usual and keeps each benchmark's CPU seconds per iteration (the least, with repetitions).
class RecordingReporter : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, double> CpuSeconds;

    RecordingReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
        {
            // With repetitions the library also reports mean, median and the like as runs; those
            // are not measurements and are left out, as are failed runs. The iteration test also
            // guards the division below.
            if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations <= 0)
                continue;
            // The accumulated time is the total in seconds over all iterations: 2 s over 100
            // iterations is stored as 0.02.
            double seconds = run.cpu_accumulated_time / static_cast<double>(run.iterations);
            // emplace leaves an existing entry alone, so a repeated name goes on to the
            // comparison: 0.021 followed by 0.019 keeps 0.019.
            auto [it, inserted] = CpuSeconds.emplace(run.benchmark_name(), seconds);
            if (!inserted && seconds < it->second)
                it->second = seconds;
        }
    }
};

// Prints nothing when either benchmark is absent, for example because a command-line filter left
// it out. With 1.5 ms for ours and 2 ms for theirs it prints 0.75, so below 1 means ours is
// faster.
void PrintRatio(const RecordingReporter& reporter, const char* label, const std::string& ours,
                const std::string& theirs)
{
    auto a = reporter.CpuSeconds.find(ours);
    auto b = reporter.CpuSeconds.find(theirs);
    if (a != reporter.CpuSeconds.end() && b != reporter.CpuSeconds.end() && b->second > 0.0)
        std::printf("ratio (%s): %.2f\n", label, a->second / b->second);
}
// Queries whose k-nearest or radius answer (as a set of points) differs between our tree and nanoflann's.
int DifferingQueries()
{
    KnnContainer ours(Points(), true);
    CloudAdaptor cloud{&Points()};
    NanoflannTree theirs(3, cloud, nanoflann::KDTreeSingleIndexAdaptorParams(10));
    theirs.buildIndex();
    std::vector<int> nearest(c_k);
    std::vector<uint32_t> indices(c_k);
    std::vector<float> distances(c_k);
    std::vector<int> inRange;
    std::vector<std::pair<uint32_t, float>> matches;
    nanoflann::SearchParams params(32, 0.0f, true);
    int differing = 0;
    for (const Vector3& query : Queries())
    {
        ours.QueryKNearest(query, nearest);
        const size_t found = theirs.knnSearch(&query.x, c_k, indices.data(), distances.data());
        // The search may find fewer than 8 points, so only the entries it filled are copied. They
        // become ints to be comparable with our indices.
        std::vector<int> expected(indices.begin(), indices.begin() + static_cast<std::ptrdiff_t>(found));
        inRange.clear();
        ours.QueryRange(query, c_radius, inRange);
        theirs.radiusSearch(&query.x, c_radius * c_radius, matches, params);
        std::vector<int> expectedRange;
        for (const auto& match : matches)
            expectedRange.push_back(static_cast<int>(match.first));
        // The two trees return their matches in different orders, so all four lists are sorted by
        // point index before they are compared.
        std::sort(nearest.begin(), nearest.end());
        std::sort(expected.begin(), expected.end());
        std::sort(inRange.begin(), inRange.end());
        std::sort(expectedRange.begin(), expectedRange.end());
        // A query counts once, even when both of its answers differ.
        if (nearest != expected || inRange != expectedRange)
            ++differing;
    }
    return differing;
}
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (const char* leaf : {"64", "10"})
    {
        // Leaf size 64 gets the plain label and 10 the added suffix, so the first pass prints
        // "build / nanoflann" and the second "build / nanoflann leaf 10".
        std::string suffix = std::string(leaf) == "64" ? "" : " leaf 10";
        PrintRatio(reporter, ("build / nanoflann" + suffix).c_str(), "BM_KnnContainerBuild",
                   std::string("BM_NanoflannBuild/") + leaf);
        PrintRatio(reporter, ("k-nearest / nanoflann" + suffix).c_str(), "BM_KnnContainerKNearest8",
                   std::string("BM_NanoflannKNearest8/") + leaf);
        PrintRatio(reporter, ("radius / nanoflann" + suffix).c_str(), "BM_KnnContainerRadius",
                   std::string("BM_NanoflannRadius/") + leaf);
    }
    // Builds its own trees, so the check runs whichever benchmarks were selected, and a single
    // difference makes the exit code 1.
    const int differing = DifferingQueries();
    std::printf("k-nearest and radius results: %d of %d queries differ from nanoflann's\n", differing, c_queryCount);
    return differing == 0 ? 0 : 1;
}
