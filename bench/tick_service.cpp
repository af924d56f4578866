// 10,000 objects ticked by the tick service against 10,000 behaviours' own Update called by the engine
// loop, each doing what the game's modules do: an object of its own advancing its own timer by the
// frame's delta (the tick service hands the delta over, a behaviour reads it from the runtime). Prints
// ns per object and the ratio, the low-priority path on the game's real clock (most of the game's
// registrations), and the work alone in a plain loop: the floor neither way of calling it can go below.
// Each figure is the fastest of five repetitions.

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
constexpr int kObjects = 10000;
constexpr float kDelta = 1.0f / 60.0f;
std::map<std::string, double> gNsPerObject;

class Worker : public Engine::Behaviour
{
public:
    void Update() override { _timer += GetRuntime().GetTime().DeltaTime(); }

private:
    float _timer = 0.0f;
};

// Registers its own tick under its own handle, as the game's modules do.
class Ticked : public Engine::Behaviour
{
public:
    void Register(PersistentUpdateService& service, bool highPriority)
    {
        _handle = std::make_unique<UpdateHandle>(this);
        service.RegisterUpdate(
            PersistentUpdateType::Regular, [this](float dt) { Tick(dt); }, *_handle, highPriority);
    }
    void Tick(float dt) { _timer += dt; }

private:
    std::unique_ptr<UpdateHandle> _handle;
    float _timer = 0.0f;
};

// Times the loop itself and keeps the lowest nanoseconds per object of the repetitions under `name`.
template <typename F> void TimeLoop(benchmark::State& state, const char* name, F&& body)
{
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        body();
    double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    double perObject = ns / (static_cast<double>(state.iterations()) * kObjects);
    state.counters["ns_per_object"] = perObject;
    // The fastest repetition: on a shared machine the others carry other programs' time.
    auto [it, added] = gNsPerObject.emplace(name, perObject);
    if (!added && perObject < it->second)
        it->second = perObject;
}

// The persistent scene with the tick service and kObjects registered objects, laid out in memory as
// the tick service bench has them.
struct TickedWorld
{
    explicit TickedWorld(const Engine::IClock* clock, bool highPriority) : Runtime({}, clock)
    {
        Engine::Scene& scene = Runtime.Scenes().PersistentScene();
        Runtime.Behaviours().BeginBatch();
        Service = scene.CreateGameObject("PersistentUpdateService").AddComponent<PersistentUpdateService>();
        Service->SetCapacities(kObjects, 0, 0);
        Runtime.Behaviours().EndBatch({&Service->GetGameObject()});
        for (int i = 0; i < kObjects; ++i)
        {
            Objects.push_back(scene.CreateGameObject("Ticked").AddComponent<Ticked>());
            Objects.back()->Register(*Service, highPriority);
        }
        Runtime.Loop().RunFrame(kDelta);
    }
    Engine::Runtime Runtime;
    PersistentUpdateService* Service = nullptr;
    std::vector<Ticked*> Objects;
};

void TickService(benchmark::State& state)
{
    Engine::ManualClock clock;
    TickedWorld world(&clock, true);
    TimeLoop(state, "tick service", [&] { world.Service->Update(); });
}

// Low-priority calls are charged to the frame's budget on the real clock; 10,000 of them fit in it.
void TickServiceLowPriority(benchmark::State& state)
{
    Engine::SystemClock clock;
    TickedWorld world(&clock, false);
    TimeLoop(state, "tick service, low priority", [&] { world.Service->Update(); });
}

void BehaviourUpdates(benchmark::State& state)
{
    Engine::ManualClock clock;
    Engine::Runtime runtime({}, &clock);
    Engine::Scene& scene = runtime.Scenes().PersistentScene();
    for (int i = 0; i < kObjects; ++i)
        scene.CreateGameObject("Worker").AddComponent<Worker>();
    runtime.Loop().RunFrame(kDelta);
    TimeLoop(state, "behaviour updates", [&] { runtime.Behaviours().RunPass(Engine::PassUpdate); });
}

// The same objects' ticks called directly in a loop.
void WorkAlone(benchmark::State& state)
{
    Engine::ManualClock clock;
    TickedWorld world(&clock, true);
    TimeLoop(state, "work alone",
             [&]
             {
                 for (Ticked* object : world.Objects)
                     object->Tick(kDelta);
                 benchmark::ClobberMemory();
             });
}

BENCHMARK(TickService)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(TickServiceLowPriority)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(WorkAlone)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BehaviourUpdates)->Unit(benchmark::kMicrosecond)->Repetitions(5);
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const double service = gNsPerObject["tick service"];
    const double lowPriority = gNsPerObject["tick service, low priority"];
    const double behaviours = gNsPerObject["behaviour updates"];
    std::printf("tick service: %.2f ns per object\ntick service, low priority: %.2f ns per object\n"
                "behaviour updates: %.2f ns per object\n",
                service, lowPriority, behaviours);
    if (service > 0.0)
        std::printf("ratio (behaviour updates / tick service): %.2f\n", behaviours / service);
    if (lowPriority > 0.0)
        std::printf("ratio (behaviour updates / tick service, low priority): %.2f\n", behaviours / lowPriority);
    const double alone = gNsPerObject["work alone"];
    if (alone > 0.0)
        std::printf("work alone: %.2f ns per object (tick service %.2fx, behaviour updates %.2fx of it)\n", alone,
                    service / alone, behaviours / alone);
    return 0;
}
