// 500 droppings in flight over a field of props: moved every frame and tested by one batched ray each physics
// step (the raycast projectile as the game runs it), against the same flights where every projectile casts
// its ray at once on the main thread. Prints steps per second for both and their ratio. Projectiles that hit
// are relaunched, so the load stays at 500.

#include "GameSystems/AudioManager/AudioManager.h"
#include "GameSystems/QueriedEventSystem/QueriedEventSystem.h"
#include "GameSystems/RaycastFactory/RaycastFactory.h"
#include "GameSystems/UltimateJobManager/UltimateJobManager.h"
#include "GeneralTools/PersistentUpdater/PersistentUpdateService.h"
#include "Player/PlayerDamage/PlayerHealth.h"
#include "Player/Poop/PoopLogic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/SceneSerializer.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int kProjectiles = 500;
constexpr float kStep = 0.02f;
std::map<std::string, double> gStepsPerSecond;

// A floor with a 20 x 20 grid of boxes, 6 m apart, and where the projectiles start.
struct Field
{
    Engine::ManualClock Clock;
    Engine::Runtime Runtime{{}, &Clock};
    Engine::PhysicsSystem& Physics = Runtime.AddSubsystem(std::make_unique<Engine::PhysicsSystem>(Runtime));

    Field()
    {
        Engine::Scene& scene = Runtime.Scenes().PersistentScene();
        Engine::GameObject& floor = scene.CreateGameObject("Floor");
        floor.GetTransform().SetPosition({0, -0.5f, 0});
        floor.AddComponent<Engine::BoxCollider>()->SetSize({200, 1, 200});
        for (int x = 0; x < 20; ++x)
            for (int z = 0; z < 20; ++z)
            {
                Engine::GameObject& go = scene.CreateGameObject("Prop");
                go.GetTransform().SetPosition({-57.0f + 6.0f * x, 1.0f, -57.0f + 6.0f * z});
                go.AddComponent<Engine::BoxCollider>()->SetSize({2, 2, 2});
            }
    }

    static Engine::Vector3 Start(int i) { return {-60.0f + 0.24f * i, 8.0f + (i % 7), -60.0f + 0.19f * i}; }
    static Engine::Vector3 Velocity(int i) { return {3.0f + (i % 5), -2.0f, 4.0f - (i % 3)}; }
    void RunSteps(int steps)
    {
        for (int i = 0; i < steps; ++i)
            Runtime.Loop().RunFrame(kStep);
    }
};

void Report(benchmark::State& state, const char* name, std::chrono::steady_clock::time_point start)
{
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double stepsPerSecond = static_cast<double>(state.iterations()) / seconds;
    state.counters["steps_per_second"] = stepsPerSecond;
    gStepsPerSecond[name] = stepsPerSecond;
}

// The game's way: PoopLogic on the tick service, its rays through the raycast factory.
void BatchedRays(benchmark::State& state)
{
    Field field;
    Engine::Scene& scene = field.Runtime.Scenes().PersistentScene();
    field.Runtime.Behaviours().BeginBatch();
    Engine::GameObject& systems = scene.CreateGameObject("Systems");
    auto* manager = systems.AddComponent<Velmora::JobManager::UltimateJobManager>();
    auto* factory = systems.AddComponent<RaycastFactory>();
    factory->initialCapacity = kProjectiles;
    factory->Construct(*manager);
    field.Runtime.Behaviours().EndBatch({&systems});
    nlohmann::json document = {{"objects",
                                {{{"name", "Ticks"},
                                  {"components",
                                   {{{"type", "PersistentUpdateService"},
                                     {"maxRegularUpdateCount", 1024},
                                     {"maxFixedUpdateCount", 1024},
                                     {"maxLateUpdateCount", 16}}}}}}}};
    field.Runtime.Behaviours().BeginBatch();
    auto roots = Engine::SceneSerializer::Instantiate(document, "bench.json", scene, nullptr, field.Runtime.Assets());
    field.Runtime.Behaviours().EndBatch(roots);
    auto* ticks = roots.front()->GetComponent<PersistentUpdateService>();

    std::vector<PoopLogic*> poops;
    field.Runtime.Behaviours().BeginBatch();
    std::vector<Engine::GameObject*> made;
    for (int i = 0; i < kProjectiles; ++i)
    {
        Engine::GameObject& go = scene.CreateGameObject("Poop");
        auto* poop = go.AddComponent<PoopLogic>();
        poop->Construct(nullptr, nullptr, ticks, factory, nullptr);
        poop->SetMovementSpeed(1.0f);
        poops.push_back(poop);
        made.push_back(&go);
    }
    field.Runtime.Behaviours().EndBatch(made);
    auto launchIdle = [&]
    {
        for (int i = 0; i < kProjectiles; ++i)
            if (!poops[static_cast<size_t>(i)]->IsActive())
            {
                PoopLogic* poop = poops[static_cast<size_t>(i)];
                poop->GetGameObject().SetActive(true);
                poop->GetTransform().SetPosition(Field::Start(i));
                poop->SetForce(Field::Velocity(i));
            }
    };
    launchIdle();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        field.RunSteps(1);
        launchIdle();
    }
    Report(state, "batched", start);
}

// Every projectile casts its own ray at once each step, on the main thread.
struct Flight
{
    Engine::Vector3 Position;
    Engine::Vector3 Last;
    Engine::Vector3 Velocity;
};

void RaysAtOnce(benchmark::State& state)
{
    Field field;
    std::vector<Flight> flights(kProjectiles);
    for (int i = 0; i < kProjectiles; ++i)
        flights[static_cast<size_t>(i)] = {Field::Start(i), Field::Start(i), Field::Velocity(i)};
    Engine::RaycastHit hit;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        field.RunSteps(1);
        for (int i = 0; i < kProjectiles; ++i)
        {
            Flight& f = flights[static_cast<size_t>(i)];
            f.Position = f.Position + f.Velocity * kStep;
            const Engine::Vector3 segment = f.Position - f.Last;
            const float distance = Engine::Magnitude(segment);
            if (distance > 0.0f &&
                field.Physics.Raycast(f.Last, segment / distance, distance, {-1}, &hit))
                f = {Field::Start(i), Field::Start(i), Field::Velocity(i)};
            else
                f.Last = f.Position;
        }
    }
    Report(state, "at once", start);
}

BENCHMARK(BatchedRays)->Unit(benchmark::kMillisecond);
BENCHMARK(RaysAtOnce)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const double batched = gStepsPerSecond["batched"];
    const double atOnce = gStepsPerSecond["at once"];
    std::printf("%d projectiles, batched rays: %.0f steps per second\n%d projectiles, rays at once: %.0f steps per "
                "second\n",
                kProjectiles, batched, kProjectiles, atOnce);
    if (atOnce > 0.0)
        std::printf("ratio (batched / at once): %.2f\n", batched / atOnce);
    return 0;
}
