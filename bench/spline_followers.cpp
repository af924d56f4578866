// 100 spline followers on a 24-knot closed road, one frame each iteration: the spline job (the followers'
// records advanced on the job workers, then every follower's pose read back as its owner would) against
// evaluating each follower's position and tangent on the main thread through the platform's container.
// Arguments: job workers (0 runs the job on the main thread at the flush). Prints ms per frame for each
// and the ratio of the serial path to the job path at each worker count.

#include "GeneralTools/UltimateJobManager/UltimateJobManager.h"
#include "NPC/Splines/SplineEvaluateSystem.h"
#include "NPC/Splines/SplinePoint.h"

#include "platform/splines/SplineContainer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Runtime.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

namespace
{
constexpr int kFollowers = 100;
constexpr int kKnots = 24;
constexpr float kRadius = 40.0f;
constexpr float kFrame = 1.0f / 60.0f;
// Keyed by worker count, so the results print in ascending order. The library may call a benchmark
// function several times while it settles on an iteration count; each call overwrites the entry
// and the last one stands.
std::map<int, double> gJobMs;
double gSerialMs = 0.0;
Engine::Vector3 gSink{0.0f};

// A ring road whose handles follow the circle, so the curves bend as a real road does.
Platform::Spline Ring()
{
    std::vector<Platform::BezierKnot> knots;
    const float step = 6.2831853f / kKnots;
    // The usual handle length for a cubic curve that approximates an arc of angle step. Here step
    // is about 0.2618 (15 degrees), so the handle is 53.33 * tan(0.0654), about 3.50 units.
    const float handle = kRadius * 4.0f / 3.0f * std::tan(step / 4.0f);
    for (int i = 0; i < kKnots; ++i)
    {
        const float a = step * static_cast<float>(i);
        Platform::BezierKnot knot;
        knot.Position = {kRadius * std::cos(a), 0.0f, kRadius * std::sin(a)};
        // Unit direction of travel, at a right angle to the radius: knot 0 sits at (40, 0, 0) and
        // heads along (0, 0, 1). Using it for both handles, with opposite signs, keeps the road
        // free of kinks at the knots.
        const Engine::Vector3 along{-std::sin(a), 0.0f, std::cos(a)};
        knot.TangentOut = along * handle;
        knot.TangentIn = -along * handle;
        knots.push_back(knot);
    }
    return Platform::Spline(knots, true);
}

struct Town
{
    // The runtime is given the clock's address, so clock must stay declared above it: members are
    // built in declaration order and destroyed in reverse, which lets the clock outlive the
    // runtime.
    explicit Town(int workers) : runtime({}, &clock)
    {
        runtime.Jobs().SetJobWorkerCount(workers);
        Engine::Scene& scene = runtime.Scenes().PersistentScene();
        runtime.Behaviours().BeginBatch();
        Engine::GameObject& systems = scene.CreateGameObject("Systems");
        manager = systems.AddComponent<Velmora::JobManager::UltimateJobManager>();
        system = systems.AddComponent<SplineEvaluateSystem>();
        system->Construct(*manager);
        Engine::GameObject& road = scene.CreateGameObject("Road");
        road.GetTransform().SetPositionAndRotation({10, 0, 5}, Engine::Euler(0, 30, 0));
        container = road.AddComponent<Platform::SplineContainer>();
        container->AddSpline(Ring());
        std::vector<Engine::GameObject*> made{&systems, &road};
        for (int i = 0; i < kFollowers; ++i)
        {
            Engine::GameObject& go = scene.CreateGameObject("Car");
            auto* point = go.AddComponent<SplinePoint>();
            point->Construct(*system);
            // Speeds run from 8 to 14 in steps of one, repeating every seven cars.
            point->maxSpeed = 8.0f + static_cast<float>(i % 7);
            followers.push_back(point);
            made.push_back(&go);
        }
        runtime.Behaviours().EndBatch(made);
        for (int i = 0; i < kFollowers; ++i)
        {
            // The cast keeps the division from being an integer one, which would start all cars at
            // 0; car 25 starts at 0.25. The side offsets match those the serial benchmark adds by
            // hand.
            followers[static_cast<size_t>(i)]->Initialize(*container, static_cast<float>(i) / kFollowers,
                                                          (i % 2) ? 1.5f : -1.5f);
            followers[static_cast<size_t>(i)]->Activate();
        }
    }

    Engine::ManualClock clock;
    Engine::Runtime runtime;
    Velmora::JobManager::UltimateJobManager* manager = nullptr;
    SplineEvaluateSystem* system = nullptr;
    Platform::SplineContainer* container = nullptr;
    std::vector<SplinePoint*> followers;
};

template <typename Body> double MsPerFrame(benchmark::State& state, Body body)
{
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        body();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const double perFrame = ms / static_cast<double>(state.iterations());
    state.counters["ms_per_frame"] = perFrame;
    return perFrame;
}

void BM_SplineJob(benchmark::State& state)
{
    const int workers = static_cast<int>(state.range(0));
    Town town(workers);
    Engine::JobSystem& jobs = town.runtime.Jobs();
    gJobMs[workers] = MsPerFrame(state,
                                 [&]
                                 {
                                     // Complete must come before the poses are read. All of it
                                     // sits in the timed body, so the figure includes scheduling,
                                     // the wait for the workers and the read-back.
                                     Engine::JobHandle handle = town.system->ScheduleJob();
                                     jobs.ScheduleBatchedJobs();
                                     handle.Complete();
                                     for (SplinePoint* point : town.followers)
                                     {
                                         Engine::Vector3 position;
                                         Engine::Quaternion rotation;
                                         point->LastValidTransform(position, rotation);
                                         // Uses both outputs, so the read-back feeds a global that
                                         // main hands to DoNotOptimize at its end.
                                         gSink += position + rotation * Engine::Vectors::Forward;
                                     }
                                 });
    state.counters["workers"] = static_cast<double>(jobs.JobWorkerCount());
    state.counters["records"] = static_cast<double>(town.system->TotalCountOfEntities());
}

void BM_SplineSerial(benchmark::State& state)
{
    Town town(0);
    std::vector<float> elapsed(kFollowers, 0.0f);
    // Measured once outside the timed loop, so the serial path is not charged for it every frame.
    const float length = town.container->Spline()->GetLength();
    gSerialMs =
        MsPerFrame(state,
                   [&]
                   {
                       for (int i = 0; i < kFollowers; ++i)
                       {
                           SplinePoint* point = town.followers[static_cast<size_t>(i)];
                           elapsed[static_cast<size_t>(i)] += kFrame;
                           const float duration = length / point->maxSpeed;
                           // Elapsed time over lap time is the distance covered in laps; the start
                           // fraction is added, and fmod keeps the result below 1. For a length
                           // near 251, car 25 at speed 12 laps in about 20.9 s, so after 1 s t is
                           // 0.048 + 0.25 = 0.298.
                           const float t = std::fmod(
                               elapsed[static_cast<size_t>(i)] / duration + static_cast<float>(i) / kFollowers, 1.0f);
                           const Engine::Vector3 p = town.container->EvaluatePosition(t);
                           const Engine::Quaternion r =
                               Engine::LookRotation(town.container->EvaluateTangent(t), Engine::Vectors::Up);
                           gSink += p + r * Engine::Vectors::Right * ((i % 2) ? 1.5f : -1.5f);
                       }
                   });
}

// Wall time decides the iteration count, because the main thread's CPU time would miss the work
// done on job workers; the serial run uses it as well, so both are measured alike.
BENCHMARK(BM_SplineSerial)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_SplineJob)->Arg(0)->Arg(4)->Arg(14)->Unit(benchmark::kMicrosecond)->UseRealTime();
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("serial through the container: %.4f ms per frame\n", gSerialMs);
    // The map is filled by the runs, so a worker count left out by a benchmark filter prints no
    // line. If the serial benchmark is filtered out, its time stays 0 and so does each ratio.
    for (const auto& [workers, ms] : gJobMs)
        std::printf("spline job, %d workers: %.4f ms per frame, ratio serial / job %.2f\n", workers, ms,
                    ms > 0.0 ? gSerialMs / ms : 0.0);
    benchmark::DoNotOptimize(gSink);
    return 0;
}
