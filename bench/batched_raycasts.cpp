// 10,000 rays a physics step cast through RaycastFactory (queued, one batch on the job workers, waited for by
// the job manager) against the same rays cast one by one on the main thread. Prints rays per second for both
// and their ratio.

#include "GameSystems/RaycastFactory/RaycastFactory.h"
#include "GameSystems/UltimateJobManager/UltimateJobManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/SphereCollider.h"
#include "engine/runtime/Runtime.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int kRays = 10000;
std::map<std::string, double> gRaysPerSecond;
volatile int gSink = 0;

// A town-sized floor with a grid of boxes and spheres on it, and rays falling onto it from above.
struct Field
{
    Engine::ManualClock Clock;
    Engine::Runtime Runtime{{}, &Clock};
    Engine::PhysicsSystem& Physics = Runtime.AddSubsystem(std::make_unique<Engine::PhysicsSystem>(Runtime));
    std::vector<RaycastCommand> Rays;

    Field()
    {
        Engine::Scene& scene = Runtime.Scenes().PersistentScene();
        Engine::GameObject& floor = scene.CreateGameObject("Floor");
        floor.GetTransform().SetPosition({0, -0.5f, 0});
        floor.AddComponent<Engine::BoxCollider>()->SetSize({200, 1, 200});
        for (int x = 0; x < 30; ++x)
            for (int z = 0; z < 30; ++z)
            {
                Engine::GameObject& go = scene.CreateGameObject("Prop");
                go.GetTransform().SetPosition({-90.0f + 6.0f * x, 1.0f, -90.0f + 6.0f * z});
                if ((x + z) % 2 == 0)
                    go.AddComponent<Engine::BoxCollider>()->SetSize({2, 2, 2});
                else
                    go.AddComponent<Engine::SphereCollider>()->SetRadius(1.0f);
            }
        for (int i = 0; i < kRays; ++i)
        {
            const float x = -95.0f + 190.0f * static_cast<float>((i * 7919) % kRays) / kRays;
            const float z = -95.0f + 190.0f * static_cast<float>((i * 104729) % kRays) / kRays;
            Rays.push_back({{x, 10.0f, z}, {0.1f, -1.0f, 0.05f}, 20.0f, -1, false});
        }
        Runtime.Loop().RunFrame(0.02f);
    }
};

void Report(benchmark::State& state, const char* name, std::chrono::steady_clock::time_point start)
{
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double raysPerSecond = static_cast<double>(state.iterations()) * kRays / seconds;
    state.counters["rays_per_second"] = raysPerSecond;
    gRaysPerSecond[name] = raysPerSecond;
}

void BatchedOnWorkers(benchmark::State& state)
{
    Field field;
    Engine::Scene& scene = field.Runtime.Scenes().PersistentScene();
    field.Runtime.Behaviours().BeginBatch();
    Engine::GameObject& go = scene.CreateGameObject("Systems");
    auto* manager = go.AddComponent<Velmora::JobManager::UltimateJobManager>();
    auto* factory = go.AddComponent<RaycastFactory>();
    factory->initialCapacity = kRays;
    factory->Construct(*manager);
    field.Runtime.Behaviours().EndBatch({&go});
    std::vector<ScheduledRaycastHandle> handles(kRays);
    RaycastHit hit;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        // A physics step's callers queue their rays; the frame pass casts them; the next step reads them.
        for (int i = 0; i < kRays; ++i)
        {
            const RaycastCommand& r = field.Rays[static_cast<size_t>(i)];
            handles[static_cast<size_t>(i)] =
                factory->ScheduleRay(r.origin, r.direction, r.distance, r.layerMask, false);
        }
        manager->Update();
        manager->FixedUpdate();
        int hits = 0;
        for (const ScheduledRaycastHandle& h : handles)
            hits += factory->TryGetHit(h, hit) && hit.collider ? 1 : 0;
        gSink = hits;
    }
    Report(state, "batched on workers", start);
    state.counters["hits"] = gSink;
}

void OneByOneOnMainThread(benchmark::State& state)
{
    Field field;
    Engine::RaycastHit hit;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        int hits = 0;
        for (const RaycastCommand& r : field.Rays)
            hits += field.Physics.Raycast(r.origin, r.direction, r.distance, {r.layerMask}, &hit) ? 1 : 0;
        gSink = hits;
    }
    Report(state, "one by one on the main thread", start);
    state.counters["hits"] = gSink;
}

BENCHMARK(BatchedOnWorkers)->Unit(benchmark::kMillisecond);
BENCHMARK(OneByOneOnMainThread)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const double batched = gRaysPerSecond["batched on workers"];
    const double single = gRaysPerSecond["one by one on the main thread"];
    std::printf("batched on %d workers: %.0f rays per second\none by one on the main thread: %.0f rays per second\n",
                Engine::JobSystem::JobWorkerMaximumCount(), batched, single);
    if (single > 0.0)
        std::printf("ratio (batched / one by one): %.2f\n", batched / single);
    return 0;
}
