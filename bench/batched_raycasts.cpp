// 10,000 rays a physics step cast through RaycastFactory (queued in one call, one batch on the job workers,
// waited for by the job manager, the records read in place in the next step, as the factory's callers read
// them, while that step's batch is cast) against the same rays cast one by one on the main thread, in a town of 900
// props. Prints rays per second for both and their ratio, and checks that both give the same hits. Then the same rays
// one by one in a town ten times the size (9,000 props at the same spacing, the rays' corner unchanged), for what a
// query costs as the scene grows; and rays spread over all of that town, where the cost also shows how much of the
// larger town's data the caches hold. The machine's speed drifts from second to second, so the printed ratios come from
// rounds that take turns (batched, then one by one, swapping which goes first each round) and are the medians of the
// rounds' own ratios. Last, the batched against the one-by-one ratio with the batches on 1, 2 and 4 workers, where
// what each ray costs on its way to the physics query weighs most.

#include "GeneralTools/RaycastFactory/RaycastFactory.h"
#include "GeneralTools/UltimateJobManager/UltimateJobManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/SphereCollider.h"
#include "engine/runtime/Runtime.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace
{
constexpr int kRays = 10000;
std::map<std::string, double> gRaysPerSecond;
volatile int gSink = 0;

// A town-sized floor with a grid of boxes and spheres on it, 6 m apart, and rays falling onto it from above.
struct Field
{
    Engine::ManualClock Clock;
    // Made with the job worker count Field was given (-1 for the default).
    int JobWorkers;
    Engine::Runtime Runtime{WithWorkers(JobWorkers), &Clock};
    Engine::PhysicsSystem& Physics = Runtime.AddSubsystem(std::make_unique<Engine::PhysicsSystem>(Runtime));
    std::vector<RaycastCommand> Rays;

    static Engine::RuntimeOptions WithWorkers(int jobWorkers)
    {
        Engine::RuntimeOptions options;
        options.JobWorkers = jobWorkers;
        return options;
    }

    // Rays over the first 30 x 30 props, or (spread) over all of them.
    explicit Field(int columns = 30, int rows = 30, bool spread = false, int jobWorkers = -1) : JobWorkers(jobWorkers)
    {
        const float width = 6.0f * static_cast<float>(columns) + 20.0f;
        const float depth = 6.0f * static_cast<float>(rows) + 20.0f;
        Engine::Scene& scene = Runtime.Scenes().PersistentScene();
        Engine::GameObject& floor = scene.CreateGameObject("Floor");
        floor.GetTransform().SetPosition({-100.0f + width / 2.0f, -0.5f, -100.0f + depth / 2.0f});
        floor.AddComponent<Engine::BoxCollider>()->SetSize({width, 1, depth});
        for (int x = 0; x < columns; ++x)
            for (int z = 0; z < rows; ++z)
            {
                Engine::GameObject& go = scene.CreateGameObject("Prop");
                go.GetTransform().SetPosition({-90.0f + 6.0f * x, 1.0f, -90.0f + 6.0f * z});
                if ((x + z) % 2 == 0)
                    go.AddComponent<Engine::BoxCollider>()->SetSize({2, 2, 2});
                else
                    go.AddComponent<Engine::SphereCollider>()->SetRadius(1.0f);
            }
        const float rayWidth = spread ? width - 10.0f : 190.0f;
        const float rayDepth = spread ? depth - 10.0f : 190.0f;
        for (int i = 0; i < kRays; ++i)
        {
            const float x = -95.0f + rayWidth * static_cast<float>((i * 7919) % kRays) / kRays;
            const float z = -95.0f + rayDepth * static_cast<float>((i * 104729) % kRays) / kRays;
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

// The scene's systems: a job manager and the raycast factory it drives.
struct Systems
{
    Velmora::JobManager::UltimateJobManager* Manager = nullptr;
    RaycastFactory* Factory = nullptr;

    explicit Systems(Field& field)
    {
        Engine::Scene& scene = field.Runtime.Scenes().PersistentScene();
        field.Runtime.Behaviours().BeginBatch();
        Engine::GameObject& go = scene.CreateGameObject("Systems");
        Manager = go.AddComponent<Velmora::JobManager::UltimateJobManager>();
        Factory = go.AddComponent<RaycastFactory>();
        Factory->initialCapacity = kRays;
        Factory->Construct(*Manager);
        field.Runtime.Behaviours().EndBatch({&go});
    }

    // A physics step's caller queues its rays in one call; the frame pass casts them; the next step reads
    // them. Returns the first ray's handle.
    ScheduledRaycastHandle Cast(const Field& field)
    {
        const ScheduledRaycastHandle first = Factory->ScheduleRays(field.Rays);
        Manager->Update();
        Manager->FixedUpdate();
        return first;
    }

    // One step in the factory's rhythm: this step's rays are queued and sent out, the last step's records
    // are read while they are cast, and the step waits for its batch. Returns the hits read (none at the
    // first step).
    int Step(const Field& field)
    {
        const ScheduledRaycastHandle first = Factory->ScheduleRays(field.Rays);
        Manager->Update();
        int hits = 0;
        for (const RaycastHit& record : Factory->TryGetHits(_last, kRays))
            hits += record.collider ? 1 : 0;
        Manager->FixedUpdate();
        _last = first;
        return hits;
    }

private:
    ScheduledRaycastHandle _last;
};

void BatchedOnWorkers(benchmark::State& state)
{
    Field field;
    Systems systems(field);
    systems.Step(field);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        gSink = systems.Step(field);
    Report(state, "batched on workers", start);
    state.counters["hits"] = gSink;
}

void CastOneByOne(benchmark::State& state, const char* name, Field& field)
{
    Engine::RaycastHit hit;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        int hits = 0;
        for (const RaycastCommand& r : field.Rays)
            hits += field.Physics.Raycast(r.origin, r.direction, r.distance, {r.layerMask}, &hit) ? 1 : 0;
        gSink = hits;
    }
    Report(state, name, start);
    state.counters["hits"] = gSink;
}

void OneByOneOnMainThread(benchmark::State& state)
{
    Field field;
    CastOneByOne(state, "one by one on the main thread", field);
}

void OneByOneAmong9000(benchmark::State& state)
{
    Field field(90, 100);
    CastOneByOne(state, "one by one among 9000 props", field);
}

void OneByOneSpreadOver9000(benchmark::State& state)
{
    Field field(90, 100, true);
    CastOneByOne(state, "one by one spread over 9000 props", field);
}

// Rays whose batched record differs from the one-by-one hit (collider or distance), out of kRays.
int CompareResults(int& hits)
{
    Field field;
    Systems systems(field);
    const ScheduledRaycastHandle first = systems.Cast(field);
    const std::span<const RaycastHit> records = systems.Factory->TryGetHits(first, kRays);
    if (records.size() != static_cast<size_t>(kRays))
        return kRays;
    int differing = 0;
    hits = 0;
    for (int i = 0; i < kRays; ++i)
    {
        const RaycastCommand& r = field.Rays[static_cast<size_t>(i)];
        Engine::RaycastHit single;
        const bool found = field.Physics.Raycast(r.origin, r.direction, r.distance, {r.layerMask}, &single);
        const RaycastHit& batched = records[static_cast<size_t>(i)];
        hits += found ? 1 : 0;
        if (found != static_cast<bool>(batched.collider) ||
            (found && (batched.collider != single.collider || batched.distance != single.distance)))
            ++differing;
    }
    return differing;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

// Rays per second over `casts` rounds of kRays each, after a warm-up round.
template <typename Cast> double RaysPerSecond(int casts, Cast&& cast)
{
    cast();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < casts; ++i)
        cast();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return static_cast<double>(casts) * kRays / seconds;
}

struct Rounds
{
    std::vector<double> batchedOverSingle;
    std::vector<double> largeOverSingle;
};

// Alternating rounds of the batched cast, the one-by-one cast and the one-by-one cast among 9,000 props;
// the batches on `jobWorkers` workers (-1 for the default).
Rounds TakeTurns(int rounds, int jobWorkers = -1)
{
    Field field(30, 30, false, jobWorkers);
    Field large(90, 100);
    Systems systems(field);
    Engine::RaycastHit hit;
    const auto oneByOne = [&hit](Field& f)
    {
        return [&hit, &f]
        {
            int hits = 0;
            for (const RaycastCommand& r : f.Rays)
                hits += f.Physics.Raycast(r.origin, r.direction, r.distance, {r.layerMask}, &hit) ? 1 : 0;
            gSink = hits;
        };
    };
    const auto batched = [&] { gSink = systems.Step(field); };
    Rounds result;
    for (int round = 0; round < rounds; ++round)
    {
        double batchedRate = 0.0;
        double singleRate = 0.0;
        if (round % 2 == 0)
        {
            batchedRate = RaysPerSecond(200, batched);
            singleRate = RaysPerSecond(30, oneByOne(field));
        }
        else
        {
            singleRate = RaysPerSecond(30, oneByOne(field));
            batchedRate = RaysPerSecond(200, batched);
        }
        const double largeRate = RaysPerSecond(30, oneByOne(large));
        result.batchedOverSingle.push_back(batchedRate / singleRate);
        result.largeOverSingle.push_back(singleRate / largeRate);
    }
    return result;
}

BENCHMARK(BatchedOnWorkers)->Unit(benchmark::kMillisecond);
BENCHMARK(OneByOneOnMainThread)->Unit(benchmark::kMillisecond);
BENCHMARK(OneByOneAmong9000)->Unit(benchmark::kMillisecond);
BENCHMARK(OneByOneSpreadOver9000)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const double batched = gRaysPerSecond["batched on workers"];
    const double single = gRaysPerSecond["one by one on the main thread"];
    const double large = gRaysPerSecond["one by one among 9000 props"];
    const double spread = gRaysPerSecond["one by one spread over 9000 props"];
    std::printf("batched on %d workers: %.0f rays per second\none by one on the main thread: %.0f rays per second\n",
                Engine::JobSystem::JobWorkerMaximumCount(), batched, single);
    if (large > 0.0)
        std::printf("one by one among 9000 props: %.0f rays per second\n", large);
    constexpr int rounds = 9;
    const Rounds turns = TakeTurns(rounds);
    std::printf("ratio (batched / one by one): %.2f\n", Median(turns.batchedOverSingle));
    std::printf("ratio (query at 9000 colliders / at 900): %.2f\n", Median(turns.largeOverSingle));
    std::printf("(medians of %d alternating rounds; batched / one by one ranged %.2f-%.2f)\n", rounds,
                *std::min_element(turns.batchedOverSingle.begin(), turns.batchedOverSingle.end()),
                *std::max_element(turns.batchedOverSingle.begin(), turns.batchedOverSingle.end()));
    // Few workers, where what each ray costs before it reaches the physics query weighs most.
    for (const int workers : {1, 2, 4})
    {
        const Rounds few = TakeTurns(5, workers);
        std::printf("ratio (batched on %d workers / one by one): %.2f (median of 5 rounds, ranged %.2f-%.2f)\n",
                    workers, Median(few.batchedOverSingle),
                    *std::min_element(few.batchedOverSingle.begin(), few.batchedOverSingle.end()),
                    *std::max_element(few.batchedOverSingle.begin(), few.batchedOverSingle.end()));
    }
    if (spread > 0.0 && single > 0.0)
        std::printf("one by one spread over 9000 props: %.0f rays per second (%.2f x the time at 900)\n", spread,
                    single / spread);
    int hits = 0;
    const int differing = CompareResults(hits);
    std::printf("batched and one-by-one results: %d of %d rays differ (%d hits)\n", differing, kRays, hits);
    return differing == 0 ? 0 : 1;
}
