// 500 raycast projectiles in flight over a field of props, both sides with the same projectile components
// moved every frame by the same tick service and relaunched the same way when they hit. One side tests each
// projectile's segment with one batched ray per physics step, read a step later (the game's way); the other
// casts that segment's ray at once on the main thread in the same per-projectile step callback. Prints steps
// per second for both and their ratio.

#include "GameSystems/AudioManager/AudioManager.h"
#include "GeneralTools/PersistentUpdater/PersistentUpdateService.h"
#include "GeneralTools/RaycastFactory/RaycastFactory.h"
#include "GeneralTools/UltimateJobManager/UltimateJobManager.h"
#include "Player/PlayerDamage/PlayerHealth.h"
#include "Player/Projectiles/ProjectileRaycast.h"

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
#include <type_traits>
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

// Hits of the running side, so both can be seen to strike the props alike.
int64_t gHits = 0;

// The flight as the game runs it: a raycast projectile whose hits end it.
class BatchedProjectile final : public ProjectileRaycast
{
public:
    void HandleHit(const Engine::RaycastHit&) override { ++gHits; }
};

// The same projectile, but its physics-step callback casts the segment's ray at once instead of batching it.
// Launch and flight mirror ProjectileRaycast::Activate and Tick, so only the cast differs.
class ImmediateProjectile final : public ProjectileRaycast
{
public:
    Engine::PhysicsSystem* Physics = nullptr;

    void HandleHit(const Engine::RaycastHit&) override { ++gHits; }

    void Activate(const Engine::Vector3& force) override
    {
        _isActive = true;
        _direction = force;
        _lifeTimer = 0.0f;
        _lastPos = GetTransform().GetPosition();
        _persistentUpdate->RegisterUpdate(
            PersistentUpdateType::Fixed, [this](float) { CastNow(); }, _updateHandle, true);
        _persistentUpdate->RegisterUpdate(
            PersistentUpdateType::Regular, [this](float delta) { Tick(delta); }, _updateHandle, true);
    }

private:
    void CastNow()
    {
        const Engine::Vector3 current = GetTransform().GetPosition();
        const float distance = Engine::Distance(current, _lastPos);
        if (distance == 0.0f)
            return;
        Engine::RaycastHit hit;
        if (Physics->Raycast(_lastPos, (current - _lastPos) / distance, distance, {_layerMask, {}, true}, &hit) &&
            hit.collider)
        {
            HandleHit(hit);
            Deactivate();
            return;
        }
        _lastPos = current;
        _lastTraveledDist = distance;
    }
};

// Both sides: the tick service, 500 projectiles of one kind and their relaunch, stepped as the game steps.
template <typename TProjectile>
void RunFlights(benchmark::State& state, const char* name, RaycastFactory* factory, Field& field,
                Engine::PhysicsSystem* physics)
{
    Engine::Scene& scene = field.Runtime.Scenes().PersistentScene();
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

    std::vector<TProjectile*> projectiles;
    field.Runtime.Behaviours().BeginBatch();
    std::vector<Engine::GameObject*> made;
    for (int i = 0; i < kProjectiles; ++i)
    {
        Engine::GameObject& go = scene.CreateGameObject("Projectile");
        auto* projectile = go.AddComponent<TProjectile>();
        projectile->Construct(nullptr, nullptr, ticks, factory);
        projectile->SetMovementSpeed(1.0f);
        if constexpr (std::is_same_v<TProjectile, ImmediateProjectile>)
            projectile->Physics = physics;
        projectiles.push_back(projectile);
        made.push_back(&go);
    }
    field.Runtime.Behaviours().EndBatch(made);
    auto launchIdle = [&]
    {
        for (int i = 0; i < kProjectiles; ++i)
            if (TProjectile* projectile = projectiles[static_cast<size_t>(i)]; !projectile->IsActive())
            {
                projectile->GetTransform().SetPosition(Field::Start(i));
                projectile->Activate(Field::Velocity(i));
            }
    };
    launchIdle();
    gHits = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        field.RunSteps(1);
        launchIdle();
    }
    Report(state, name, start);
    state.counters["hits_per_step"] = static_cast<double>(gHits) / static_cast<double>(state.iterations());
}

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
    RunFlights<BatchedProjectile>(state, "batched", factory, field, nullptr);
}

void RaysAtOnce(benchmark::State& state)
{
    Field field;
    RunFlights<ImmediateProjectile>(state, "at once", nullptr, field, &field.Physics);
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
