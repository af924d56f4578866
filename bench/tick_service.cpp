// 10,000 frame callbacks registered with the tick service against the same work done in
// 10,000 behaviours' own Update called by the engine loop. Prints ns per callback and the ratio, and the
// callbacks' work alone in a plain loop: the floor neither way of calling it can go below.

#include "GeneralTools/PersistentUpdater/PersistentUpdateService.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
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
constexpr int kCallbacks = 10000;
std::map<std::string, double> gNsPerCallback;
volatile float gSink = 0.0f;

class Worker : public Engine::Behaviour
{
public:
    void Update() override { gSink = gSink + GetRuntime().GetTime().DeltaTime(); }
};

class Holder : public Engine::Behaviour
{
};

// Times the loop itself and stores nanoseconds per callback under `name`.
template <typename F> void TimeLoop(benchmark::State& state, const char* name, F&& body)
{
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        body();
    double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    double perCallback = ns / (static_cast<double>(state.iterations()) * kCallbacks);
    state.counters["ns_per_callback"] = perCallback;
    gNsPerCallback[name] = perCallback;
}

void TickService(benchmark::State& state)
{
    Engine::ManualClock clock;
    Engine::Runtime runtime({}, &clock);
    Engine::Scene& scene = runtime.Scenes().PersistentScene();
    runtime.Behaviours().BeginBatch();
    auto* service = scene.CreateGameObject("PersistentUpdateService").AddComponent<PersistentUpdateService>();
    service->SetCapacities(kCallbacks, 0, 0);
    runtime.Behaviours().EndBatch({&service->GetGameObject()});
    auto* holder = scene.CreateGameObject("Holder").AddComponent<Holder>();
    std::vector<std::unique_ptr<UpdateHandle>> handles;
    for (int i = 0; i < kCallbacks; ++i)
    {
        handles.push_back(std::make_unique<UpdateHandle>(holder));
        service->RegisterUpdate(
            PersistentUpdateType::Regular, [](float dt) { gSink = gSink + dt; }, *handles.back(), true);
    }
    runtime.Loop().RunFrame(1.0f / 60.0f);
    TimeLoop(state, "tick service", [&] { service->Update(); });
}

void BehaviourUpdates(benchmark::State& state)
{
    Engine::ManualClock clock;
    Engine::Runtime runtime({}, &clock);
    Engine::Scene& scene = runtime.Scenes().PersistentScene();
    for (int i = 0; i < kCallbacks; ++i)
        scene.CreateGameObject("Worker").AddComponent<Worker>();
    runtime.Loop().RunFrame(1.0f / 60.0f);
    TimeLoop(state, "behaviour updates", [&] { runtime.Behaviours().RunPass(Engine::PassUpdate); });
}

// The callbacks' own work, written out in a loop: each adds to the sink it read, so they run one after
// another however they are called.
void CallbackWorkAlone(benchmark::State& state)
{
    const float dt = 1.0f / 60.0f;
    TimeLoop(state, "callback work alone",
             [dt]
             {
                 for (int i = 0; i < kCallbacks; ++i)
                     gSink = gSink + dt;
             });
}

BENCHMARK(TickService)->Unit(benchmark::kMicrosecond);
BENCHMARK(CallbackWorkAlone)->Unit(benchmark::kMicrosecond);
BENCHMARK(BehaviourUpdates)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    double service = gNsPerCallback["tick service"];
    double behaviours = gNsPerCallback["behaviour updates"];
    std::printf("tick service: %.2f ns per callback\nbehaviour updates: %.2f ns per callback\n", service, behaviours);
    if (service > 0.0)
        std::printf("ratio (behaviour updates / tick service): %.2f\n", behaviours / service);
    const double alone = gNsPerCallback["callback work alone"];
    if (alone > 0.0)
        std::printf("callback work alone: %.2f ns per callback (tick service %.2fx, behaviour updates %.2fx of it)\n",
                    alone, service / alone, behaviours / alone);
    return 0;
}
