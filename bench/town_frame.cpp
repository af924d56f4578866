// Main-thread CPU time per frame of the town scene at five stars, as the app runs it (physics, the game-wide
// context, the HUD, colour culling and outlines), headless on Mesa at 1280 x 720: once in full, with its crowd,
// police, drones, helicopter, tank and traffic out after a warm-up at five stars, and once with every actor and
// vehicle removed (switched off before each frame, so neither the scene's own nor any the spawners bring out
// runs). The bird is kept alive between frames so the run stays in the town. The run ends with
// `town=full main_thread_ms=...`, `town=empty main_thread_ms=...` and `ratio=...` (full over empty).

#include "support/TownRun.h"

#include "Actors/Modules/Scripts/Base/Actor.h"
#include "Player/PlayerDamage/PlayerHealth.h"
#include "Police/Vehicles/VehicleLogic.h"
#include "Police/Wanted/WantedSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderSystem.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace
{
constexpr int c_warmupFrames = 900; // 30 s of game time at 30 fps: the tank, drones and helicopter are out
constexpr int c_measuredFrames = 300;

enum class TownKind
{
    Full = 0,
    Empty = 1,
};

struct Summary
{
    int Actors = 0;
    int Vehicles = 0;
    double MainThreadMs = 0;
    int DrawCalls = 0;
};

std::map<int, Summary>& Summaries()
{
    static std::map<int, Summary> summaries;
    return summaries;
}

struct Town : BenchSupport::TownRun
{
    bool Empty = false;

    bool Open(TownKind kind)
    {
        Empty = kind == TownKind::Empty;
        return Start(Engine::LogLevel::Error) && Load();
    }

    // Five stars held, the bird healed, and in the empty town every actor and car off: all outside the timing.
    void Prepare()
    {
        Engine::Scene& scene = Scene();
        if (auto* wanted = scene.FindObjectOfType<WantedSystem>(); wanted != nullptr && wanted->WantedLevel() < 5)
            wanted->SetWantedLevel(5.0f);
        if (auto* health = scene.FindObjectOfType<PlayerHealth>();
            health != nullptr && !health->IsDead() && health->Health() < health->MaxHealth() * 0.5f)
            health->ApplyDamage(health->Health() - health->MaxHealth());
        if (!Empty)
            return;
        for (auto* actor : scene.FindObjectsOfType<Velmora::Actors::Actor>(false))
            actor->GetGameObject().SetActive(false);
        for (auto* car : scene.FindObjectsOfType<VehicleLogic>(false))
            car->GetGameObject().SetActive(false);
    }
};

void TownFrame(benchmark::State& state)
{
    const auto kind = static_cast<TownKind>(state.range(0));
    Town town;
    if (!town.Open(kind))
    {
        state.SkipWithError(town.Error.c_str());
        return;
    }
    for (int i = 0; i < c_warmupFrames; ++i)
    {
        town.Prepare();
        town.Frame(1.0f / 30.0f);
    }
    double cpuSeconds = 0.0;
    for (auto _ : state)
    {
        state.PauseTiming();
        town.Prepare();
        state.ResumeTiming();
        const double start = BenchSupport::ThreadCpuSeconds();
        town.Frame(1.0f / 60.0f);
        cpuSeconds += BenchSupport::ThreadCpuSeconds() - start;
    }
    const double frames = static_cast<double>(state.iterations());
    Summary summary;
    summary.Actors = static_cast<int>(town.Scene().FindObjectsOfType<Velmora::Actors::Actor>(false).size());
    summary.Vehicles = static_cast<int>(town.Scene().FindObjectsOfType<VehicleLogic>(false).size());
    summary.MainThreadMs = frames > 0 ? cpuSeconds * 1000.0 / frames : 0.0;
    summary.DrawCalls = town.Renderer->LastFrameStats().DrawCalls;
    state.counters["main_thread_ms"] = summary.MainThreadMs;
    state.counters["actors"] = summary.Actors;
    state.counters["vehicles"] = summary.Vehicles;
    state.counters["draw_calls"] = summary.DrawCalls;
    Summaries()[static_cast<int>(kind)] = summary;
}

} // namespace

BENCHMARK(TownFrame)
    ->ArgName("empty")
    ->Arg(static_cast<int>(TownKind::Full))
    ->Arg(static_cast<int>(TownKind::Empty))
    ->Iterations(c_measuredFrames)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const char* names[] = {"full", "empty"};
    for (const auto& [kind, s] : Summaries())
        std::printf("town=%s actors=%d vehicles=%d main_thread_ms=%.3f draw_calls=%d\n", names[kind], s.Actors,
                    s.Vehicles, s.MainThreadMs, s.DrawCalls);
    if (Summaries().count(0) != 0 && Summaries().count(1) != 0 && Summaries()[1].MainThreadMs > 0.0)
        std::printf("ratio=%.2f (full over empty; goal: full within 8.3 ms)\n",
                    Summaries()[0].MainThreadMs / Summaries()[1].MainThreadMs);
    return 0;
}
