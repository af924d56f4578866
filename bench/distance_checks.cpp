// 1,000 moving agents against 256 sphere and box areas, one frame at a time: the distance-check system
// (positions sampled in its frame step, its pass at the end of the frame, events in the next frame)
// against a brute-force pass over all agent-area pairs in an ordinary update that keeps a membership table
// and raises the same enter and leave events, once on the main thread and once split by area over the
// engine's job workers (scheduled and waited for in the same update). All run inside the engine's frame
// loop with the same scene. Prints ms per frame for each, and the ratios as medians of rounds that take
// turns (each round's own ratios, the range beside them). Then the system's frame with no
// job workers against the default count, in rounds that alternate the two so that a drifting machine load
// weighs on both alike, each with the process's CPU time per frame (which shows what idle workers burn).

#include "GeneralTools/DistanceCheckSystem/DistanceCheckAgent.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckArea.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Runtime.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace
{
constexpr int kAgents = 1000;
constexpr int kAreas = 256;
constexpr float kWorld = 400.0f; // metres across
std::map<std::string, double> gMsPerFrame;
long gEvents = 0;

double ProcessCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

struct Placement
{
    Engine::Vector3 Position;
    Engine::Vector3 Scale;
    Engine::Vector3 Euler;
    bool Box;
};

std::vector<Placement> MakeAreas()
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> where(0.0f, kWorld);
    std::uniform_real_distribution<float> size(4.0f, 40.0f);
    std::uniform_real_distribution<float> turn(0.0f, 360.0f);
    std::vector<Placement> areas;
    for (int i = 0; i < kAreas; ++i)
        areas.push_back({{where(random), 0.0f, where(random)},
                         {size(random), size(random), size(random)},
                         {0.0f, turn(random), 0.0f},
                         i % 2 == 1});
    return areas;
}

// The agents wander: each frame every agent takes a step along its own heading.
class Wanderers
{
public:
    explicit Wanderers(Engine::Scene& scene, DistanceCheckSystem* system)
    {
        std::mt19937 random(11);
        std::uniform_real_distribution<float> where(0.0f, kWorld);
        std::uniform_real_distribution<float> heading(0.0f, 6.2831853f);
        for (int i = 0; i < kAgents; ++i)
        {
            Engine::GameObject& go = scene.CreateGameObject("Agent");
            go.GetTransform().SetPosition({where(random), 0.0f, where(random)});
            if (system != nullptr)
            {
                go.SetActive(false);
                auto* agent = go.AddComponent<DistanceCheckAgent>();
                agent->Construct(*system);
                agent->OnAgentInArea.Subscribe([](DistanceCheckArea&) { ++gEvents; });
                agent->OnAgentLeaveArea.Subscribe([](DistanceCheckArea&) { ++gEvents; });
                go.SetActive(true);
            }
            _transforms.push_back(&go.GetTransform());
            const float h = heading(random);
            _steps.push_back({std::cos(h) * 0.5f, 0.0f, std::sin(h) * 0.5f});
        }
    }
    void Move()
    {
        for (size_t i = 0; i < _transforms.size(); ++i)
        {
            Engine::Vector3 p = _transforms[i]->GetPosition() + _steps[i];
            if (p.x < 0.0f || p.x > kWorld || p.z < 0.0f || p.z > kWorld)
            {
                _steps[i] = -_steps[i];
                p = _transforms[i]->GetPosition() + _steps[i];
            }
            _transforms[i]->SetPosition(p);
        }
    }
    const std::vector<Engine::Transform*>& Transforms() const { return _transforms; }

private:
    std::vector<Engine::Transform*> _transforms;
    std::vector<Engine::Vector3> _steps;
};

// The baseline: every pair tested every frame, membership kept in a table, events on changes. With
// `Parallel` the areas are shared out over the job workers, each area counting its own events.
class BruteForce final : public Engine::Behaviour
{
public:
    std::vector<Engine::Transform*> Agents;
    std::vector<Engine::Transform*> Areas;
    std::vector<bool> AreaIsBox;
    std::vector<char> Inside;
    bool Parallel = false;

    void Update() override
    {
        Inside.resize(Agents.size() * Areas.size(), 0);
        _points.clear();
        for (const Engine::Transform* t : Agents)
            _points.push_back(t->GetPosition());
        _placements.clear();
        for (const Engine::Transform* area : Areas)
            _placements.push_back(
                {area->GetPosition(), area->GetLocalScale() * 0.5f, Engine::Inverse(area->GetRotation())});
        _changes.assign(Areas.size(), 0);
        if (Parallel)
        {
            Engine::JobSystem& jobs = GetRuntime().Jobs();
            const int areas = static_cast<int>(Areas.size());
            const int batch = std::max(1, areas / (4 * (jobs.JobWorkerCount() + 1)));
            Engine::JobHandle handle = jobs.ScheduleParallelFor(areas, batch, [this](int a) { TestArea(a); });
            jobs.ScheduleBatchedJobs();
            handle.Complete();
        }
        else
            for (size_t a = 0; a < Areas.size(); ++a)
                TestArea(static_cast<int>(a));
        for (long changes : _changes)
            gEvents += changes;
    }

private:
    struct Placement
    {
        Engine::Vector3 Centre;
        Engine::Vector3 Half;
        Engine::Quaternion Inverse;
    };

    void TestArea(int index)
    {
        const auto a = static_cast<size_t>(index);
        const Placement& area = _placements[a];
        const bool box = AreaIsBox[a];
        const Engine::Vector3* points = _points.data();
        const size_t count = _points.size();
        char* inside = Inside.data() + a * count;
        long changes = 0;
        for (size_t i = 0; i < count; ++i)
        {
            bool in;
            if (box)
            {
                const Engine::Vector3 local = area.Inverse * (points[i] - area.Centre);
                in = std::abs(local.x) <= area.Half.x && std::abs(local.y) <= area.Half.y &&
                     std::abs(local.z) <= area.Half.z;
            }
            else
            {
                const Engine::Vector3 d = points[i] - area.Centre;
                in = d.x * d.x + d.y * d.y + d.z * d.z <= area.Half.x * area.Half.x;
            }
            if (static_cast<char>(in) != inside[i])
            {
                inside[i] = static_cast<char>(in);
                ++changes;
            }
        }
        _changes[a] = changes;
    }

    std::vector<Engine::Vector3> _points;
    std::vector<Placement> _placements;
    std::vector<long> _changes;
};

// jobWorkers: the runtime's job worker count, -1 for the default.
template <typename Setup> void RunFrames(benchmark::State& state, const char* name, Setup&& setup, int jobWorkers = -1)
{
    Engine::ManualClock clock;
    Engine::RuntimeOptions options;
    options.JobWorkers = jobWorkers;
    Engine::Runtime runtime(options, &clock);
    Engine::Scene& scene = runtime.Scenes().PersistentScene();
    Wanderers wanderers = setup(scene);
    for (int i = 0; i < 3; ++i)
        runtime.Loop().RunFrame(1.0f / 60.0f);
    gEvents = 0;
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ProcessCpuMs();
    for (auto _ : state)
    {
        wanderers.Move();
        clock.Advance(1.0 / 60.0);
        runtime.Loop().RunFrame(1.0f / 60.0f);
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const double perFrame = ms / static_cast<double>(state.iterations());
    const double cpuPerFrame = (ProcessCpuMs() - cpuStart) / static_cast<double>(state.iterations());
    state.counters["cpu_ms_per_frame"] = cpuPerFrame;
    state.counters["ms_per_frame"] = perFrame;
    state.counters["events_per_frame"] = static_cast<double>(gEvents) / static_cast<double>(state.iterations());
    gMsPerFrame[name] = perFrame;
}

Wanderers SystemScene(Engine::Scene& scene)
{
    auto* system = scene.CreateGameObject("DistanceCheckSystem").AddComponent<DistanceCheckSystem>();
    for (const Placement& p : MakeAreas())
    {
        Engine::GameObject& go = scene.CreateGameObject("Area");
        go.SetActive(false);
        go.GetTransform().SetPosition(p.Position);
        go.GetTransform().SetLocalScale(p.Scale);
        go.GetTransform().SetEulerAngles(p.Euler);
        auto* area = go.AddComponent<DistanceCheckArea>();
        area->AreaFormType = p.Box ? AreaFormType::Box : AreaFormType::Sphere;
        area->Construct(*system);
        go.SetActive(true);
    }
    return Wanderers(scene, system);
}

void SystemFrames(benchmark::State& state, const char* name, int jobWorkers)
{
    RunFrames(state, name, SystemScene, jobWorkers);
}

Wanderers BruteForceScene(Engine::Scene& scene, bool parallel)
{
    auto* brute = scene.CreateGameObject("BruteForce").AddComponent<BruteForce>();
    brute->Parallel = parallel;
    for (const Placement& p : MakeAreas())
    {
        Engine::GameObject& go = scene.CreateGameObject("Area");
        go.GetTransform().SetPosition(p.Position);
        go.GetTransform().SetLocalScale(p.Scale);
        go.GetTransform().SetEulerAngles(p.Euler);
        brute->Areas.push_back(&go.GetTransform());
        brute->AreaIsBox.push_back(p.Box);
    }
    Wanderers wanderers(scene, nullptr);
    brute->Agents = wanderers.Transforms();
    return wanderers;
}

struct Measured
{
    double Ms = 0.0;
    double CpuMs = 0.0;
};

// Wall and process CPU time per frame over `frames` frames of the scene `setup` makes, after a warm-up.
template <typename Setup> Measured MeasureFrames(Setup&& setup, int jobWorkers, int frames)
{
    Engine::ManualClock clock;
    Engine::RuntimeOptions options;
    options.JobWorkers = jobWorkers;
    Engine::Runtime runtime(options, &clock);
    Wanderers wanderers = setup(runtime.Scenes().PersistentScene());
    const auto frame = [&]
    {
        wanderers.Move();
        clock.Advance(1.0 / 60.0);
        runtime.Loop().RunFrame(1.0f / 60.0f);
    };
    for (int i = 0; i < 100; ++i)
        frame();
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ProcessCpuMs();
    for (int i = 0; i < frames; ++i)
        frame();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return {ms / frames, (ProcessCpuMs() - cpuStart) / frames};
}

Measured MeasureSystem(int jobWorkers, int frames)
{
    return MeasureFrames(SystemScene, jobWorkers, frames);
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

struct Ratios
{
    std::vector<double> bruteOverSystem;
    std::vector<double> parallelOverSystem;
};

// The system, the brute force and the parallel brute force in rounds that take turns (the order turns
// with each round), so that a drifting machine load weighs on all three alike; each round's own ratios.
Ratios TakeTurns(int rounds, int framesPerRound)
{
    Ratios ratios;
    for (int round = 0; round < rounds; ++round)
    {
        double ms[3] = {0.0, 0.0, 0.0};
        for (int turn = 0; turn < 3; ++turn)
        {
            const int which = (turn + round) % 3;
            if (which == 0)
                ms[0] = MeasureSystem(-1, framesPerRound).Ms;
            else if (which == 1)
                ms[1] = MeasureFrames([](Engine::Scene& scene) { return BruteForceScene(scene, false); }, -1,
                                      framesPerRound / 8)
                            .Ms;
            else
                ms[2] = MeasureFrames([](Engine::Scene& scene) { return BruteForceScene(scene, true); }, -1,
                                      framesPerRound / 2)
                            .Ms;
        }
        if (ms[0] > 0.0)
        {
            ratios.bruteOverSystem.push_back(ms[1] / ms[0]);
            ratios.parallelOverSystem.push_back(ms[2] / ms[0]);
        }
    }
    return ratios;
}

void PrintRatio(const char* name, const std::vector<double>& rounds)
{
    if (rounds.empty())
        return;
    std::printf("%s: %.2f\n", name, Median(rounds));
    std::printf("(median of %zu alternating rounds, ranged %.2f-%.2f)\n", rounds.size(),
                *std::min_element(rounds.begin(), rounds.end()), *std::max_element(rounds.begin(), rounds.end()));
}

// The system with no workers and with the default count, in alternating rounds; prints the medians.
void CompareWorkerCounts()
{
    constexpr int rounds = 9;
    constexpr int framesPerRound = 500;
    const int defaultWorkers = Engine::JobSystem::JobWorkerMaximumCount();
    std::vector<double> ms[2];
    std::vector<double> cpu[2];
    for (int round = 0; round < rounds; ++round)
        for (int which = 0; which < 2; ++which)
        {
            // Which count goes first swaps every round too.
            const int slot = (round % 2 == 0) ? which : 1 - which;
            const Measured measured = MeasureSystem(slot == 0 ? 0 : -1, framesPerRound);
            ms[slot].push_back(measured.Ms);
            cpu[slot].push_back(measured.CpuMs);
        }
    std::printf("distance-check system with 0 workers: %.3f ms per frame (cpu %.3f ms), median of %d rounds\n",
                Median(ms[0]), Median(cpu[0]), rounds);
    std::printf("distance-check system with %d workers: %.3f ms per frame (cpu %.3f ms), median of %d rounds\n",
                defaultWorkers, Median(ms[1]), Median(cpu[1]), rounds);
}

void DistanceCheckSystemFrames(benchmark::State& state)
{
    SystemFrames(state, "distance-check system", -1);
}

// The same frames with every job run on the main thread.
void DistanceCheckSystemFramesNoWorkers(benchmark::State& state)
{
    SystemFrames(state, "distance-check system, 0 workers", 0);
}

void BruteForceFrames(benchmark::State& state)
{
    RunFrames(state, "brute force", [](Engine::Scene& scene) { return BruteForceScene(scene, false); });
}

// The same pairs split by area over the default number of job workers.
void ParallelBruteForceFrames(benchmark::State& state)
{
    RunFrames(state, "parallel brute force", [](Engine::Scene& scene) { return BruteForceScene(scene, true); });
}

BENCHMARK(DistanceCheckSystemFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(DistanceCheckSystemFramesNoWorkers)->Unit(benchmark::kMillisecond);
BENCHMARK(BruteForceFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(ParallelBruteForceFrames)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const double system = gMsPerFrame["distance-check system"];
    // The ratios come from rounds of their own below, not from these single runs.
    const double brute = gMsPerFrame["brute force"];
    const double parallel = gMsPerFrame["parallel brute force"];
    std::printf("%d agents, %d areas\n", kAgents, kAreas);
    std::printf("distance-check system: %.3f ms per frame\nbrute force over all pairs: %.3f ms per frame\n"
                "parallel brute force on %d workers: %.3f ms per frame\n",
                system, brute, Engine::JobSystem::JobWorkerMaximumCount(), parallel);
    const Ratios ratios = TakeTurns(9, 800);
    PrintRatio("ratio (brute force / distance-check system)", ratios.bruteOverSystem);
    PrintRatio("ratio (parallel brute force / distance-check system)", ratios.parallelOverSystem);
    CompareWorkerCounts();
    return 0;
}
