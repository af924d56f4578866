// 200 path requests on the town's path grid (scanned from the town scene's colliders at load):
// through the path finder (PathFindingService::FindPath, ends snapped to nodes, one thread), the
// same requests queued and searched in one service update (spread over the job workers), and the
// bare A* (PathSearch), against Boost.Graph's astar_search on the same grid, edges and requests.
// Requests join random nodes of the grid's largest area, so every one has a path. Ends with paths
// per second of each and the plain line `ratio (boost astar / path finder): X`, Boost's CPU time
// per batch over the path finder's (above 1: the path finder is faster). allocations_per_path
// counts the heap allocations of a search once the first batch has warmed the scratch up.

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/di/ContextSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/runtime/Runtime.h"
#include "platform/pathfinding/Path.h"
#include "platform/pathfinding/PathFindingService.h"
#include "platform/pathfinding/PathSearch.h"

#include <benchmark/benchmark.h>
#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/astar_search.hpp>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <vector>

// Every allocation of the program is counted, so the benchmarks can show what a search allocates.
// The replacements pair malloc with free; GCC cannot see that through the inlined allocators.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
std::atomic<long> g_allocations{0};

// The standard array form of new calls this one by default, so arrays are counted too. A request
// for 0 bytes becomes 1, because new must return a non-null pointer while malloc(0) may return
// null. Relaxed order is enough for a plain count.
void* operator new(std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
// Takes back what the replacement above got from malloc. free accepts null, as delete must.
void operator delete(void* p) noexcept
{
    std::free(p);
}
// The form the compiler may call when it knows the size; it has to be replaced along with the
// other one so that both end in free.
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace
{

constexpr const char* c_townScene = "NonVrBlocking_04 Logic";
constexpr int c_requestCount = 200;

using BoostGraph = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property,
                                         boost::property<boost::edge_weight_t, float>>;
using BoostVertex = boost::graph_traits<BoostGraph>::vertex_descriptor;

// Everything the benchmarks share. The clock is declared before the runtime that uses it and so is
// destroyed after it. Service and Graph are plain pointers to objects owned elsewhere and must not
// be used once Runtime is reset.
struct Town
{
    Engine::ManualClock Clock;
    std::unique_ptr<Engine::Runtime> Runtime;
    Platform::PathFindingService* Service = nullptr;
    const Platform::GridGraph* Graph = nullptr;
    // Pairs of start and goal as node indices, which are also the vertex numbers in the Boost
    // graph.
    std::vector<std::pair<int, int>> Requests;
    std::unique_ptr<BoostGraph> Boost;
    std::string Error;

    bool Open()
    {
        Engine::Log::SetConsoleLevel(Engine::LogLevel::Warning);
        Runtime = std::make_unique<Engine::Runtime>(Engine::RuntimeOptions{}, &Clock);
        // Physics is in place before the scene loads, since the path grid is scanned from the
        // scene's colliders.
        Runtime->AddSubsystem(std::make_unique<Engine::PhysicsSystem>(*Runtime));
        Runtime->AddSubsystem(std::make_unique<Engine::ContextSystem>(*Runtime, "templates/ProjectContext"));
        if (!Runtime->Scenes().LoadScene(c_townScene, &Error))
            return false;
        // One frame runs between loading and looking for the service. The clock and the loop are
        // given the same step.
        Clock.Advance(0.02);
        Runtime->Loop().RunFrame(0.02f);
        Service = Runtime->Scenes().ActiveScene()->FindObjectOfType<Platform::PathFindingService>();
        if (Service == nullptr || Service->GraphCount() == 0)
        {
            Error = "the town has no path grid";
            return false;
        }
        // Only the first grid is used. It has to be set before the two calls below, which both
        // read it.
        Graph = Service->GetGraph(0);
        MakeRequests();
        MakeBoostGraph();
        return true;
    }

    // Counts the walkable nodes of each area, takes the area with the most, and draws both ends of
    // every request from it. Two nodes of one area are joined by a path, so no search has to fail.
    // The fixed seed repeats the same requests on each run.
    void MakeRequests()
    {
        std::map<uint32_t, int> areaSizes;
        for (int node = 0; node < Graph->NodeCount(); ++node)
            if (Graph->IsWalkable(node))
                ++areaSizes[Graph->Area(node)];
        // 0 stands for none chosen yet. The map goes through the areas in rising order and only a
        // larger one takes over, so with sizes 50, 900 and 900 for areas 1, 2 and 3 it settles on
        // area 2.
        uint32_t largest = 0;
        for (auto [area, size] : areaSizes)
            if (largest == 0 || size > areaSizes[largest])
                largest = area;
        std::vector<int> nodes;
        for (int node = 0; node < Graph->NodeCount(); ++node)
            if (Graph->IsWalkable(node) && Graph->Area(node) == largest)
                nodes.push_back(node);
        std::mt19937 random(7);
        // The distribution includes both of its ends, hence the last index and not the size.
        std::uniform_int_distribution<size_t> pick(0, nodes.size() - 1);
        for (int i = 0; i < c_requestCount; ++i)
            Requests.emplace_back(nodes[pick(random)], nodes[pick(random)]);
    }

    // Copies the grid's links into a Boost graph, one directed edge per link. Blocked nodes get a
    // vertex as well, just without a link to follow, so that a vertex number equals its node index
    // and no translation is needed.
    void MakeBoostGraph()
    {
        Boost = std::make_unique<BoostGraph>(static_cast<size_t>(Graph->NodeCount()));
        for (int node = 0; node < Graph->NodeCount(); ++node)
            for (int d = 0; d < 8; ++d)
                if ((Graph->Links(node) & (1u << d)) != 0)
                {
                    // Nodes are numbered row by row. On a grid 100 wide, a step of 1 in both X and
                    // Z leads from node 250 to 250 + 1 + 100 = 351.
                    int next =
                        node + Platform::GridGraph::DirectionX[d] + Platform::GridGraph::DirectionZ[d] * Graph->Width();
                    // Directions 0 to 3 are priced as straight steps and 4 to 7 as diagonals. With
                    // a node size of 0.5 that is 0.5 and about 0.707. The heuristic uses the same
                    // two prices and must change along with them.
                    float cost = (d < 4 ? 1.0f : 1.41421356f) * Graph->NodeSize();
                    boost::add_edge(static_cast<BoostVertex>(node), static_cast<BoostVertex>(next), cost, *Boost);
                }
    }
};

// The first call loads the town and later calls reuse it, so only one load is paid for and it
// falls outside the timed loops. After a failed load each call prints the error again and returns
// a town without a service, which the benchmarks check for.
Town& TheTown()
{
    static Town town;
    static bool opened = town.Open();
    if (!opened)
        std::fprintf(stderr, "[path_finding] %s\n", town.Error.c_str());
    return town;
}

// Thrown to leave astar_search at the goal; the algorithm has no other way to stop early and would
// go on through everything reachable.
struct FoundGoal
{
};

class GoalVisitor : public boost::default_astar_visitor
{
public:
    explicit GoalVisitor(BoostVertex goal) : _goal(goal) {}
    // Called when a vertex is taken off the queue. With this heuristic its distance is final by
    // then, which it need not be when the vertex is first discovered, so stopping at this point
    // still gives the cheapest path.
    void examine_vertex(BoostVertex u, const BoostGraph&)
    {
        if (u == _goal)
            throw FoundGoal{};
    }

private:
    BoostVertex _goal;
};

// The cost of the cheapest route on an open grid with eight directions: diagonals until one axis
// is used up, then straight steps. Obstacles can only make the real path longer, so the estimate
// never exceeds it and A* stays exact.
class OctileHeuristic : public boost::astar_heuristic<BoostGraph, float>
{
public:
    OctileHeuristic(const Platform::GridGraph& graph, int goal) : _graph(&graph), _goal(goal) {}
    float operator()(BoostVertex v) const
    {
        int dx = std::abs(_graph->NodeX(static_cast<int>(v)) - _graph->NodeX(_goal));
        int dz = std::abs(_graph->NodeZ(static_cast<int>(v)) - _graph->NodeZ(_goal));
        int low = std::min(dx, dz), high = std::max(dx, dz);
        // For 7 columns and 3 rows apart this is 4 straight steps and 3 diagonals, about 8.243
        // node sizes.
        return (static_cast<float>(high - low) + 1.41421356f * static_cast<float>(low)) * _graph->NodeSize();
    }

private:
    const Platform::GridGraph* _graph;
    int _goal;
};

void BM_PathFinder(benchmark::State& state)
{
    Town& town = TheTown();
    if (town.Service == nullptr)
    {
        state.SkipWithError("no town");
        return;
    }
    // One path object is reused for all requests, so its lists keep the room they have grown.
    Platform::Path path;
    // One warm-up pass: the scratch and the path's lists grow to their largest here.
    for (auto [from, to] : town.Requests)
        town.Service->FindPath(town.Graph->NodePosition(from), town.Graph->NodePosition(to), path);
    // Read after the warm-up pass, so its allocations do not count.
    long before = g_allocations.load();
    for (auto _ : state)
        for (auto [from, to] : town.Requests)
        {
            // Takes world positions, so the time includes finding the nodes nearest to both ends,
            // which the bare search does not have to do.
            town.Service->FindPath(town.Graph->NodePosition(from), town.Graph->NodePosition(to), path);
            benchmark::DoNotOptimize(path.nodes.data());
        }
    // The count covers the whole program, not just this thread. For example, 400 allocations over
    // 10 iterations of 200 paths would show as 0.2.
    state.counters["allocations_per_path"] =
        static_cast<double>(g_allocations.load() - before) / (static_cast<double>(state.iterations()) * c_requestCount);
    // The library divides a rate counter by the measured time, which is CPU time here and wall
    // time in the queued benchmark.
    state.counters["paths_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * c_requestCount, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PathFinder)->Unit(benchmark::kMillisecond);

void BM_PathFinderQueued(benchmark::State& state)
{
    Town& town = TheTown();
    if (town.Service == nullptr)
    {
        state.SkipWithError("no town");
        return;
    }
    // One path per request, sized up front and never resized, so the elements handed to QueuePath
    // stay where they are until the update.
    std::vector<Platform::Path> paths(c_requestCount);
    for (auto _ : state)
    {
        for (size_t i = 0; i < paths.size(); ++i)
        {
            auto [from, to] = town.Requests[i];
            town.Service->QueuePath(paths[i], town.Graph->NodePosition(from), town.Graph->NodePosition(to), nullptr);
        }
        // Works through the whole queue on this one call, so an iteration covers queueing the 200
        // requests and searching them.
        town.Service->Update();
        benchmark::DoNotOptimize(paths.back().nodes.data());
    }
    state.counters["paths_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * c_requestCount, benchmark::Counter::kIsRate);
}
// Real time, because the searches run on the workers and the calling thread's CPU time would miss
// them.
BENCHMARK(BM_PathFinderQueued)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PathSearch(benchmark::State& state)
{
    Town& town = TheTown();
    if (town.Service == nullptr)
    {
        state.SkipWithError("no town");
        return;
    }
    Platform::PathSearch search;
    std::vector<int> nodes;
    // Same warm-up as in BM_PathFinder: the search's scratch and the node list grow here, before
    // the count is read.
    for (auto [from, to] : town.Requests)
        search.FindPath(*town.Graph, from, to, nodes);
    long before = g_allocations.load();
    for (auto _ : state)
        for (auto [from, to] : town.Requests)
        {
            // Gets node indices directly, so comparing this with BM_PathFinder shows what the
            // service adds around the search.
            search.FindPath(*town.Graph, from, to, nodes);
            benchmark::DoNotOptimize(nodes.data());
        }
    state.counters["allocations_per_path"] =
        static_cast<double>(g_allocations.load() - before) / (static_cast<double>(state.iterations()) * c_requestCount);
    state.counters["paths_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * c_requestCount, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PathSearch)->Unit(benchmark::kMillisecond);

void BM_BoostAstar(benchmark::State& state)
{
    Town& town = TheTown();
    if (town.Service == nullptr)
    {
        state.SkipWithError("no town");
        return;
    }
    // The two arrays are allocated once for all requests. astar_search resets the entries of every
    // vertex at the start of each call, so nothing carries over, and that reset is part of Boost's
    // time.
    size_t n = boost::num_vertices(*town.Boost);
    std::vector<BoostVertex> predecessors(n);
    std::vector<float> distances(n);
    auto index = boost::get(boost::vertex_index, *town.Boost);
    for (auto _ : state)
        for (auto [from, to] : town.Requests)
        {
            // Reaching the goal ends the search with an exception, so this is the normal way out
            // and its cost is timed too. The edge costs are not passed here; Boost takes them from
            // the graph's edge_weight property.
            try
            {
                boost::astar_search(
                    *town.Boost, static_cast<BoostVertex>(from), OctileHeuristic(*town.Graph, to),
                    boost::predecessor_map(boost::make_iterator_property_map(predecessors.begin(), index))
                        .distance_map(boost::make_iterator_property_map(distances.begin(), index))
                        .visitor(GoalVisitor(static_cast<BoostVertex>(to))));
            }
            catch (const FoundGoal&)
            {
            }
            benchmark::DoNotOptimize(predecessors.data());
        }
    state.counters["paths_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * c_requestCount, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BoostAstar)->Unit(benchmark::kMillisecond);

// Both searches find paths of the same cost (ties may pick other nodes); prints how many differ.
void CheckAgreement()
{
    Town& town = TheTown();
    if (town.Service == nullptr)
        return;
    size_t n = boost::num_vertices(*town.Boost);
    std::vector<BoostVertex> predecessors(n);
    std::vector<float> distances(n);
    auto index = boost::get(boost::vertex_index, *town.Boost);
    Platform::PathSearch search;
    std::vector<int> nodes;
    int differ = 0;
    for (auto [from, to] : town.Requests)
    {
        try
        {
            boost::astar_search(*town.Boost, static_cast<BoostVertex>(from), OctileHeuristic(*town.Graph, to),
                                boost::predecessor_map(boost::make_iterator_property_map(predecessors.begin(), index))
                                    .distance_map(boost::make_iterator_property_map(distances.begin(), index))
                                    .visitor(GoalVisitor(static_cast<BoostVertex>(to))));
        }
        catch (const FoundGoal&)
        {
        }
        search.FindPath(*town.Graph, from, to, nodes);
        // FindPath gives nodes and no cost, so the cost is added up from the steps. A list of one
        // node gives 0, the same as Boost's distance when start and goal coincide.
        float ours = 0.0f;
        for (size_t i = 1; i < nodes.size(); ++i)
        {
            int dx = town.Graph->NodeX(nodes[i]) - town.Graph->NodeX(nodes[i - 1]);
            int dz = town.Graph->NodeZ(nodes[i]) - town.Graph->NodeZ(nodes[i - 1]);
            // A straight step has length 1 and a diagonal the square root of 2, times the node
            // size, which matches the edge costs in MakeBoostGraph.
            ours += std::sqrt(static_cast<float>(dx * dx + dz * dz)) * town.Graph->NodeSize();
        }
        // The goal's distance is final because the search stopped on examining it. The tolerance
        // allows for floats rounded along different paths of equal cost.
        if (std::fabs(ours - distances[static_cast<size_t>(to)]) > 1e-2f)
            ++differ;
    }
    std::printf("requests: %d, path costs that differ from boost: %d\n", c_requestCount, differ);
}

class RecordingReporter : public benchmark::ConsoleReporter
{
public:
    // Both maps are keyed by the full benchmark name, including suffixes such as the one for real
    // time. With repetitions the last run replaces the earlier ones.
    std::map<std::string, double> CpuSeconds;
    std::map<std::string, double> PathsPerSecond;

    RecordingReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
        {
            // Leaves out the mean and median rows that repetitions add, as well as failed runs,
            // such as those skipped because the town did not load.
            if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations <= 0)
                continue;
            CpuSeconds[run.benchmark_name()] = run.cpu_accumulated_time / static_cast<double>(run.iterations);
            // The counter already holds the finished rate by the time the runs are reported, so it
            // is stored as it is.
            auto it = run.counters.find("paths_per_second");
            if (it != run.counters.end())
                PathsPerSecond[run.benchmark_name()] = it->second.value;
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
    // Needs the town's grid, so it has to come before the runtime is reset at the end.
    CheckAgreement();
    for (const auto& [name, rate] : reporter.PathsPerSecond)
        std::printf("paths per second (%s): %.0f\n", name.c_str(), rate);
    // find() does not add entries, so a benchmark that was filtered out is seen as absent and the
    // ratio line is dropped.
    auto ours = reporter.CpuSeconds.find("BM_PathFinder");
    auto boost = reporter.CpuSeconds.find("BM_BoostAstar");
    // With 60 ms per batch for Boost and 20 ms for the path finder this prints 3.00.
    if (ours != reporter.CpuSeconds.end() && boost != reporter.CpuSeconds.end() && ours->second > 0.0)
        std::printf("ratio (boost astar / path finder): %.2f\n", boost->second / ours->second);
    // The runtime goes before the engine's own statics do.
    TheTown().Runtime.reset();
    return 0;
}
