// Main-thread CPU time per frame of the town scene at five stars, as the app runs it (physics, the game-wide
// context, the HUD, colour culling and outlines), headless on Mesa at 1280 x 720: once in full, with its crowd,
// police, drones, helicopter, tank and traffic out after a warm-up at five stars, and once with every actor and
// vehicle removed (switched off before each frame, so neither the scene's own nor any the spawners bring out
// runs). The bird is kept alive between frames so the run stays in the town. The run ends with
// `town=full main_thread_ms=...`, `town=empty main_thread_ms=...` and `ratio=...` (full over empty).

#include "Actors/Modules/Scripts/Base/Actor.h"
#include "Player/PlayerDamage/PlayerHealth.h"
#include "Plugins/ColorCulling/ColorCullingRenderFeature.h"
#include "Plugins/Rimtrace/Scripts/OutlineRendererFeature.h"
#include "Police/Vehicles/VehicleLogic.h"
#include "Police/Wanted/WantedSystem.h"

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/di/ContextSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Random.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/UiRenderer.h"
#include "engine/window/HeadlessContext.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <string>

namespace
{
constexpr const char* c_townScene = "NonVrBlocking_04 Logic";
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

double ThreadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct Town
{
    Engine::HeadlessContext Context;
    Engine::ManualClock Clock;
    std::unique_ptr<Engine::Runtime> Runtime;
    Engine::RenderSystem* Renderer = nullptr;
    std::string Error;
    bool Empty = false;

    bool Open(TownKind kind)
    {
        Empty = kind == TownKind::Empty;
        if (!Context.Open(Error))
            return false;
        Engine::Log::SetConsoleLevel(Engine::LogLevel::Error);
        Engine::RuntimeOptions options;
        options.Headless = true;
        Runtime = std::make_unique<Engine::Runtime>(options, &Clock);
        Renderer = &Runtime->AddSubsystem(std::make_unique<Engine::RenderSystem>(*Runtime, nullptr));
        Renderer->Pipeline().AddFeature<ColorCullingRenderFeature>(
            ColorCullingSettings::FromContent(Renderer->World().Assets()));
        Renderer->Pipeline().AddFeature<Velmora::Rimtrace::OutlineRendererFeature>(*Runtime);
        Runtime->AddSubsystem(std::make_unique<Engine::PhysicsSystem>(*Runtime));
        Runtime->AddSubsystem(std::make_unique<Engine::InputSystem>(*Runtime));
        Engine::UiRenderer::Attach(*Runtime);
        Runtime->AddSubsystem(std::make_unique<Engine::ContextSystem>(*Runtime, "templates/ProjectContext"));
        // The same spawns and picks every run, so runs compare.
        Engine::Random::Seed(1);
        return Runtime->Scenes().LoadScene(c_townScene, &Error);
    }

    Engine::Scene& Scene() { return *Runtime->Scenes().ActiveScene(); }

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

    void Frame(float dt)
    {
        Clock.Advance(dt);
        Runtime->Loop().RunFrame(dt);
        Engine::GraphicsDevice::Finish();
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
        const double start = ThreadCpuSeconds();
        town.Frame(1.0f / 60.0f);
        cpuSeconds += ThreadCpuSeconds() - start;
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
