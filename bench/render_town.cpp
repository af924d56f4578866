// Frames per second and draw calls per frame of the town scene, rendered headless on Mesa at
// 1280 x 720, with frustum culling on and off (the baseline: every renderer drawn). Colour-ID
// culling is the third switch: its render feature plugs in where marked when it exists.

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/di/ContextSystem.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/window/HeadlessContext.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace
{
constexpr const char* c_townScene = "NonVrBlocking_04 Logic";

struct Town
{
    Engine::HeadlessContext Context;
    Engine::ManualClock Clock;
    std::unique_ptr<Engine::Runtime> Runtime;
    Engine::RenderSystem* Renderer = nullptr;
    std::string Error;

    bool Open(bool frustumCulling, bool colorIdCulling)
    {
        if (!Context.Open(Error))
            return false;
        Engine::Log::SetConsoleLevel(Engine::LogLevel::Warning);
        Runtime = std::make_unique<Engine::Runtime>(Engine::RuntimeOptions{}, &Clock);
        Engine::RenderSystemOptions options;
        options.FrustumCulling = frustumCulling;
        Renderer = &Runtime->AddSubsystem(std::make_unique<Engine::RenderSystem>(*Runtime, nullptr, options));
        if (colorIdCulling)
        {
            // The colour-ID culling feature is added to Renderer->Pipeline() here once it exists.
            Error = "colour-ID culling is not available yet";
            return false;
        }
        Runtime->AddSubsystem(std::make_unique<Engine::ContextSystem>(*Runtime, "templates/ProjectContext"));
        return Runtime->Scenes().LoadScene(c_townScene, &Error);
    }

    void Frame()
    {
        Clock.Advance(1.0 / 60.0);
        Runtime->Loop().RunFrame(1.0f / 60.0f);
        Engine::GraphicsDevice::Finish();
    }
};

void TownFrame(benchmark::State& state)
{
    Town town;
    if (!town.Open(state.range(0) != 0, state.range(1) != 0))
    {
        state.SkipWithError(town.Error.c_str());
        return;
    }
    for (int i = 0; i < 5; ++i)
        town.Frame(); // shaders compile and meshes upload in the first frames
    for (auto _ : state)
        town.Frame();
    const Engine::FrameStats& stats = town.Renderer->LastFrameStats();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = stats.DrawCalls;
    state.counters["triangles"] = stats.Triangles;
    state.counters["visible_renderers"] = stats.VisibleRenderers;
}

} // namespace

BENCHMARK(TownFrame)
    ->ArgNames({"frustum_culling", "color_id_culling"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_MAIN();
