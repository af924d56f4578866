// 10,000 projectile hand-outs and returns: through the projectile pool's ring (take the oldest and place it at
// a muzzle; the ring takes it back by itself), against making a projectile object for each shot and
// destroying it afterwards. The flight between is the same either way and left out (its tick registration is
// the tick service's cost). Pooled projectiles either stay where their flight ended or are disabled by it
// (and woken by the next hand-out, which costs the engine's activation). Prints hand-outs per second, the
// ratios and heap allocations per pooled hand-out.

#include "support/CountingNew.h"

#include "GameSystems/AudioManager/AudioManager.h"
#include "GeneralTools/PersistentUpdater/PersistentUpdateService.h"
#include "GeneralTools/RaycastFactory/RaycastFactory.h"
#include "Player/PlayerDamage/PlayerHealth.h"
#include "Weapons/Pools/ProjectileObjectPool.h"
#include "Weapons/Projectiles/PlayerProjectileRaycast.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/SceneSerializer.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace
{
constexpr int kHandOuts = 10'000;
constexpr int kPooled = 32;
double gPoolPerSecond[2] = {0.0, 0.0};
double gCreatePerSecond = 0.0;
double gAllocationsPerHandOut[2] = {0.0, 0.0};

// The scene: the tick service the projectiles register with while they fly, a muzzle, and a pool of bullets.
struct Range
{
    Engine::ManualClock Clock;
    Engine::Runtime Runtime{{}, &Clock};
    Engine::Scene& Scene = Runtime.Scenes().PersistentScene();
    PersistentUpdateService* Ticks = nullptr;
    Engine::Transform* Muzzle = nullptr;
    ProjectileObjectPool* Pool = nullptr;

    Range()
    {
        nlohmann::json document = {{"objects",
                                    {{{"name", "Ticks"},
                                      {"components",
                                       {{{"type", "PersistentUpdateService"},
                                         {"maxRegularUpdateCount", 1024},
                                         {"maxFixedUpdateCount", 1024},
                                         {"maxLateUpdateCount", 16}}}}}}}};
        Runtime.Behaviours().BeginBatch();
        auto roots = Engine::SceneSerializer::Instantiate(document, "bench.json", Scene, nullptr, Runtime.Assets());
        Runtime.Behaviours().EndBatch(roots);
        Ticks = roots.front()->GetComponent<PersistentUpdateService>();
        Muzzle = &Scene.CreateGameObject("Muzzle").GetTransform();
        Muzzle->SetPosition({0.0f, 1.5f, 0.0f});
    }

    // A bullet as the scene holds one, its flight ending on its first hit.
    PlayerProjectileRaycast* MakeBullet(Engine::Transform* parent)
    {
        Engine::GameObject& go = Scene.CreateGameObject("Bullet", parent);
        auto* bullet = go.AddComponent<PlayerProjectileRaycast>();
        bullet->Construct(nullptr, nullptr, Ticks, nullptr);
        bullet->SetMovementSpeed(1.0f);
        return bullet;
    }

    // One shot's life but its flight: placed at the muzzle, then left as its flight's end leaves it.
    void Fly(Projectile& projectile, bool disabledAtEnd)
    {
        projectile.Setup(*Muzzle, false);
        if (disabledAtEnd)
            projectile.GetGameObject().SetActive(false);
    }
};

void PooledHandOuts(benchmark::State& state)
{
    const bool disabled = state.range(0) != 0;
    Range range;
    Engine::GameObject& poolObject = range.Scene.CreateGameObject("ProjectileObjectPool");
    range.Runtime.Behaviours().BeginBatch();
    auto* pool = poolObject.AddComponent<ProjectileObjectPool>();
    nlohmann::json bullets = nlohmann::json::array();
    std::vector<Engine::GameObject*> made{&poolObject};
    for (int i = 0; i < kPooled; ++i)
        made.push_back(&range.MakeBullet(&poolObject.GetTransform())->GetGameObject());
    range.Runtime.Behaviours().EndBatch(made);
    // The pool's queue is filled from its bullets list as the scene data would fill it.
    std::vector<Engine::Ref<Projectile>> list;
    for (Engine::GameObject* go : made)
        if (auto* bullet = go->GetComponent<PlayerProjectileRaycast>())
            list.emplace_back(bullet);
    pool->SetList(ProjectileObjectPool::Kind::Bullet, list);
    pool->Awake();
    size_t handOuts = 0;
    size_t allocated = 0;
    auto total = std::chrono::steady_clock::duration{};
    for (auto _ : state)
    {
        const size_t before = BenchSupport::allocations.load();
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kHandOuts; ++i)
            range.Fly(*pool->GetBullet(), disabled);
        total += std::chrono::steady_clock::now() - start;
        allocated += BenchSupport::allocations.load() - before;
        handOuts += kHandOuts;
    }
    gPoolPerSecond[disabled] = static_cast<double>(handOuts) / std::chrono::duration<double>(total).count();
    gAllocationsPerHandOut[disabled] = static_cast<double>(allocated) / static_cast<double>(handOuts);
    state.counters["hand_outs_per_second"] = gPoolPerSecond[disabled];
    state.counters["allocations_per_hand_out"] = gAllocationsPerHandOut[disabled];
}

void CreatedAndDestroyed(benchmark::State& state)
{
    Range range;
    size_t handOuts = 0;
    auto total = std::chrono::steady_clock::duration{};
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kHandOuts; ++i)
        {
            range.Runtime.Behaviours().BeginBatch();
            PlayerProjectileRaycast* bullet = range.MakeBullet(nullptr);
            range.Runtime.Behaviours().EndBatch({&bullet->GetGameObject()});
            range.Fly(*bullet, false);
            Engine::Object::Destroy(&bullet->GetGameObject());
            // Destroys happen at the end of a frame; one frame per pool's worth of shots.
            if (i % kPooled == kPooled - 1)
                range.Runtime.Loop().RunFrame(1.0f / 60.0f);
        }
        range.Runtime.Loop().RunFrame(1.0f / 60.0f);
        total += std::chrono::steady_clock::now() - start;
        handOuts += kHandOuts;
    }
    gCreatePerSecond = static_cast<double>(handOuts) / std::chrono::duration<double>(total).count();
    state.counters["hand_outs_per_second"] = gCreatePerSecond;
}

BENCHMARK(PooledHandOuts)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(CreatedAndDestroyed)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const char* ends[2] = {"staying where they stopped", "disabled at the end of their flight"};
    for (int d = 0; d < 2; ++d)
        std::printf("%d hand-outs through the ring pool, projectiles %s: %.0f per second, %.3f allocations per "
                    "hand-out\n",
                    kHandOuts, ends[d], gPoolPerSecond[d], gAllocationsPerHandOut[d]);
    std::printf("%d projectiles created and destroyed: %.0f per second\n", kHandOuts, gCreatePerSecond);
    if (gCreatePerSecond > 0.0)
        for (int d = 0; d < 2; ++d)
            std::printf("ratio (pool, %s / create and destroy): %.1f\n", ends[d], gPoolPerSecond[d] / gCreatePerSecond);
    return 0;
}
