// Frames per second, main-thread CPU time and draw calls per frame of the town scene, rendered
// headless on Mesa at 1280 x 720, with frustum culling on and off (the baseline: every renderer
// drawn) and with the colour-ID culling off (0), on with every house and tree as an occludee that
// turns its renderers off while the culling cannot see it (1; occludees hide each other; nearer
// than the first distance band they always stay on), or on with every house body drawn as an
// occluder as well (2). Each configuration also prints one plain line,
// `config=... fps=... draw_calls=... main_thread_ms=... per_draw_us=...`; main_thread_ms is the CPU time
// the main thread spent per frame (its own work and the driver's on it, not time spent waiting), and
// per_draw_us that time per draw call (draw_calls leaves out those into the shadow maps, which
// shadow_draw_calls counts); render_ms is the part of main_thread_ms spent from the start of
// the frame's camera rendering to its end (culling, draw submission and the driver's vertex work on
// the main thread) and other_ms the rest (game logic, animation, the colour-culling jobs, the frame's end);
// render_wait_ms is the wall time of that same stretch the main thread spent not running (waiting on the
// driver: a pipeline flush or a full wait for the rasterizer inside the frame shows here).
// With batching (the third argument) the town's batch groups merge the still buildings and props
// (measured after their stillness wait); without it the groups are switched off and every prop draws
// itself, measured after the same wait so both see the same moment of the town. With shadows (the fourth
// argument) the sun draws its shadow map for the camera and the lit surfaces sample it; without, the pipeline's
// shadows are switched off. The run ends with the ratios `ratio (draw calls off / on): X` and
// `ratio (fps on / off): X` of the frustum-culled town without colour culling, and
// `ratio (main thread ms shadows on / off): X` of the frustum-culled, batched town. Every configuration runs with
// the town's physics, as the game does. The town as shipped (frustum culling, the game's colour culling with the
// scene's own occluders and occludees, batching) prints `config=frustum_culling:1/color_id_culling:1/batching:1
// shipped=1 ...` with its triangles.

#include "support/ThreadCpuTime.h"

#include "Plugins/ColorCulling/ColorCullingOcclude.h"
#include "Plugins/ColorCulling/ColorCullingOccluder.h"
#include "Plugins/ColorCulling/ColorCullingRenderFeature.h"
#include "Plugins/ColorCulling/ColorCullingSystem.h"
#include "Plugins/ColorCulling/SimpleColorCullingActivityController.h"
#include "Plugins/VelmoraBatcher/BatchGroups/BatchArea.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/di/ContextSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/window/HeadlessContext.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <tuple>

namespace
{
constexpr const char* c_townScene = "NonVrBlocking_04 Logic";

struct Summary
{
    double Fps = 0;
    int DrawCalls = 0;
    double MainThreadMs = 0;
    double RenderMs = 0;
    double RenderWaitMs = 0;
    int ShadowDrawCalls = 0;
};

// By (frustum_culling, color_id_culling, batching, shadows).
std::map<std::tuple<int64_t, int64_t, int64_t, int64_t>, Summary>& Summaries()
{
    static std::map<std::tuple<int64_t, int64_t, int64_t, int64_t>, Summary> summaries;
    return summaries;
}

struct Town
{
    Engine::HeadlessContext Context;
    Engine::ManualClock Clock;
    std::unique_ptr<Engine::Runtime> Runtime;
    Engine::RenderSystem* Renderer = nullptr;
    std::string Error;
    int Occludees = 0;

    bool Open(bool frustumCulling, int colorIdCulling, bool batching, bool shadows)
    {
        if (!Context.Open(Error))
            return false;
        Engine::Log::SetConsoleLevel(Engine::LogLevel::Warning);
        Runtime = std::make_unique<Engine::Runtime>(Engine::RuntimeOptions{}, &Clock);
        Engine::RenderSystemOptions options;
        options.FrustumCulling = frustumCulling;
        Renderer = &Runtime->AddSubsystem(std::make_unique<Engine::RenderSystem>(*Runtime, nullptr, options));
        Renderer->Pipeline().Shadows.Enabled = shadows;
        if (colorIdCulling != 0)
        {
            auto& feature = Renderer->Pipeline().AddFeature<ColorCullingRenderFeature>(
                ColorCullingSettings::FromContent(Renderer->World().Assets()));
            if (!feature.settings.IsComplete())
            {
                Error = "the colour culling shaders did not load";
                return false;
            }
        }
        AddTownPhysics();
        Runtime->AddSubsystem(std::make_unique<Engine::ContextSystem>(*Runtime, "templates/ProjectContext"));
        if (!Runtime->Scenes().LoadScene(c_townScene, &Error))
            return false;
        Frame();
        if (colorIdCulling != 0)
            AddColorCulling(colorIdCulling == 2);
        SetBatching(batching);
        return true;
    }

    // The game steps the town's bodies and answers its ray casts through one.
    void AddTownPhysics() { Runtime->AddSubsystem(std::make_unique<Engine::PhysicsSystem>(*Runtime)); }

    // The town as the game ships it: the colour-culling feature over the scene's own occluders and
    // occludees (none added here), frustum culling and batching on.
    bool OpenShipped()
    {
        if (!Context.Open(Error))
            return false;
        Engine::Log::SetConsoleLevel(Engine::LogLevel::Warning);
        Runtime = std::make_unique<Engine::Runtime>(Engine::RuntimeOptions{}, &Clock);
        Renderer = &Runtime->AddSubsystem(std::make_unique<Engine::RenderSystem>(*Runtime, nullptr));
        auto& feature = Renderer->Pipeline().AddFeature<ColorCullingRenderFeature>(
            ColorCullingSettings::FromContent(Renderer->World().Assets()));
        if (!feature.settings.IsComplete())
        {
            Error = "the colour culling shaders did not load";
            return false;
        }
        AddTownPhysics();
        Runtime->AddSubsystem(std::make_unique<Engine::ContextSystem>(*Runtime, "templates/ProjectContext"));
        if (!Runtime->Scenes().LoadScene(c_townScene, &Error))
            return false;
        Frame();
        SetBatching(true);
        return true;
    }

    // The scene's own culling system when it has one, else one made here; every house and tree an
    // occludee that switches its renderers, and with `bodiesOcclude` every house body an occluder.
    void AddColorCulling(bool bodiesOcclude)
    {
        Engine::Scene& scene = *Runtime->Scenes().ActiveScene();
        ColorCullingSystem* system = ColorCullingSystem::Instance;
        Engine::BehaviourRunner& runner = Runtime->Behaviours();
        runner.BeginBatch();
        std::vector<Engine::GameObject*> created;
        if (system == nullptr)
        {
            Engine::GameObject& go = scene.CreateGameObject("ColorCullingSystem");
            system = go.AddComponent<ColorCullingSystem>();
            system->SetDistanceBounds({40, 100, 200});
            created.push_back(&go);
        }
        std::vector<ColorCullingOccluder*> occluders;
        std::vector<Engine::GameObject*> props;
        for (Engine::GameObject* root : scene.RootObjects())
            root->VisitSubtree(true,
                               [&](const Engine::GameObject& go)
                               {
                                   const std::string& name = go.GetName();
                                   if (name.rfind("House_", 0) == 0 || name.rfind("Tree_", 0) == 0)
                                       props.push_back(const_cast<Engine::GameObject*>(&go));
                                   return true;
                               });
        for (Engine::GameObject* prop : props)
        {
            Engine::Transform& t = prop->GetTransform();
            Engine::Transform* shape = t.Find("Body") != nullptr ? t.Find("Body") : t.Find("Crown");
            if (shape == nullptr || shape->GetComponent<ColorCullingOccluder>() != nullptr)
                continue;
            if (bodiesOcclude && shape->GetGameObject().GetName() == "Body")
            {
                occluders.push_back(shape->GetGameObject().AddComponent<ColorCullingOccluder>());
                occluders.back()->Construct(system);
            }
            // Slightly larger than the body, so its front faces lie in front of the body's occluder.
            Engine::GameObject& proxy = scene.CreateGameObject("CullingProxy", shape);
            proxy.GetTransform().SetLocalScale(Engine::Vector3(1.02f));
            auto* occlude = proxy.AddComponent<ColorCullingOcclude>();
            occlude->Construct(system);
            auto* controller = proxy.AddComponent<SimpleColorCullingActivityController>();
            controller->SetOcclude(occlude);
            controller->SetMinimumDistance(0);
            for (int i = 0; i < t.ChildCount(); ++i)
                if (auto* renderer = t.GetChild(i)->GetComponent<Engine::MeshRenderer>())
                    controller->AddScriptToToggle(renderer);
            created.push_back(&proxy);
            ++Occludees;
        }
        runner.EndBatch(created);
        // Added to objects already live: their callbacks start once they are injected.
        for (ColorCullingOccluder* occluder : occluders)
            runner.OnComponentAdded(*occluder);
    }

    // Off: the batch areas and their groups go inactive, so every element draws itself. Game time
    // then runs past the elements' stillness wait, so the groups have merged before measuring; it
    // runs with batching off too, so both measure the same moment of the town (people and bird).
    void SetBatching(bool on)
    {
        Engine::Scene& scene = *Runtime->Scenes().ActiveScene();
        for (Engine::GameObject* root : scene.RootObjects())
            for (BatchArea* area : root->GetComponentsInChildren<BatchArea>(true))
                area->GetGameObject().SetActive(on);
        for (int i = 0; i < 48; ++i)
        {
            Clock.Advance(0.25);
            Runtime->Loop().RunFrame(0.25f);
        }
    }

    // Shaders compile, meshes upload, the first culling results arrive, and what stands still (the
    // merged groups among it) settles into the sun's still shadow map, as it has in a game played a
    // while: a caster counts as still after 30 frames in place.
    void WarmUp()
    {
        for (int i = 0; i < 40; ++i)
            Frame();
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
    if (!town.Open(state.range(0) != 0, static_cast<int>(state.range(1)), state.range(2) != 0, state.range(3) != 0))
    {
        state.SkipWithError(town.Error.c_str());
        return;
    }
    town.WarmUp();
    double renderStart = 0.0;
    double renderSeconds = 0.0;
    std::chrono::steady_clock::time_point renderWallStart;
    double renderWallSeconds = 0.0;
    Engine::EventConnection begin = town.Renderer->BeginFrameRendering.Subscribe(
        [&](Engine::RenderContext&, const std::vector<Engine::Camera*>&)
        {
            renderWallStart = std::chrono::steady_clock::now();
            renderStart = BenchSupport::ThreadCpuSeconds();
        });
    Engine::EventConnection end = town.Renderer->EndFrameRendering.Subscribe(
        [&](Engine::RenderContext&, const std::vector<Engine::Camera*>&)
        {
            renderSeconds += BenchSupport::ThreadCpuSeconds() - renderStart;
            renderWallSeconds +=
                std::chrono::duration<double>(std::chrono::steady_clock::now() - renderWallStart).count();
        });
    double cpuSeconds = 0.0;
    const auto wallStart = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        double start = BenchSupport::ThreadCpuSeconds();
        town.Frame();
        cpuSeconds += BenchSupport::ThreadCpuSeconds() - start;
    }
    const double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    town.Renderer->BeginFrameRendering.Unsubscribe(begin);
    town.Renderer->EndFrameRendering.Unsubscribe(end);
    const Engine::FrameStats& stats = town.Renderer->LastFrameStats();
    const double frames = static_cast<double>(state.iterations());
    const double mainThreadMs = frames > 0 ? cpuSeconds * 1000.0 / frames : 0.0;
    state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["main_thread_ms"] = mainThreadMs;
    const double renderMs = frames > 0 ? renderSeconds * 1000.0 / frames : 0.0;
    state.counters["render_ms"] = renderMs;
    const double renderWaitMs = frames > 0 ? (renderWallSeconds - renderSeconds) * 1000.0 / frames : 0.0;
    state.counters["render_wait_ms"] = renderWaitMs;
    state.counters["draw_calls"] = stats.DrawCalls;
    state.counters["triangles"] = stats.Triangles;
    state.counters["visible_renderers"] = stats.VisibleRenderers;
    state.counters["shadow_casters"] = stats.ShadowCasters;
    state.counters["shadow_draw_calls"] = stats.ShadowDrawCalls;
    state.counters["occludees"] = town.Occludees;
    if (ColorCullingSystem* s = ColorCullingSystem::Instance)
    {
        state.counters["occluders"] = s->OccluderCount();
        int hidden = 0;
        for (ColorCullingOcclude* o : s->Occludes())
            hidden += o->IsVisible() ? 0 : 1;
        state.counters["hidden"] = hidden;
    }
    // Google Benchmark calls this several times while it sizes the run: the last call's figures stand.
    Summaries()[{state.range(0), state.range(1), state.range(2), state.range(3)}] = {
        wallSeconds > 0 ? frames / wallSeconds : 0.0,
        stats.DrawCalls,
        mainThreadMs,
        renderMs,
        renderWaitMs,
        stats.ShadowDrawCalls};
}

struct ShippedSummary
{
    double Fps = 0;
    int DrawCalls = 0;
    int Triangles = 0;
    double MainThreadMs = 0;
    bool Ran = false;
};

ShippedSummary& Shipped()
{
    static ShippedSummary summary;
    return summary;
}

void ShippedTownFrame(benchmark::State& state)
{
    Town town;
    if (!town.OpenShipped())
    {
        state.SkipWithError(town.Error.c_str());
        return;
    }
    town.WarmUp();
    double cpuSeconds = 0.0;
    const auto wallStart = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        double start = BenchSupport::ThreadCpuSeconds();
        town.Frame();
        cpuSeconds += BenchSupport::ThreadCpuSeconds() - start;
    }
    const double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const Engine::FrameStats& stats = town.Renderer->LastFrameStats();
    const double frames = static_cast<double>(state.iterations());
    ShippedSummary& s = Shipped();
    s = {wallSeconds > 0 ? frames / wallSeconds : 0.0, stats.DrawCalls, stats.Triangles,
         frames > 0 ? cpuSeconds * 1000.0 / frames : 0.0, true};
    state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["main_thread_ms"] = s.MainThreadMs;
    state.counters["draw_calls"] = s.DrawCalls;
    state.counters["triangles"] = s.Triangles;
}

void PrintShippedTown()
{
    const ShippedSummary& s = Shipped();
    if (!s.Ran)
        return;
    std::printf("config=frustum_culling:1/color_id_culling:1/batching:1 shipped=1 fps=%.1f draw_calls=%d "
                "triangles=%d main_thread_ms=%.3f per_draw_us=%.2f\n",
                s.Fps, s.DrawCalls, s.Triangles, s.MainThreadMs,
                s.DrawCalls > 0 ? s.MainThreadMs * 1000.0 / s.DrawCalls : 0.0);
}

} // namespace

BENCHMARK(ShippedTownFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK(TownFrame)
    ->ArgNames({"frustum_culling", "color_id_culling", "batching", "shadows"})
    ->Args({0, 0, 0, 0})
    ->Args({1, 0, 0, 0})
    ->Args({0, 1, 0, 0})
    ->Args({1, 1, 0, 0})
    ->Args({1, 2, 0, 0})
    ->Args({0, 0, 1, 0})
    ->Args({1, 0, 1, 0})
    ->Args({1, 0, 0, 1})
    ->Args({1, 0, 1, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const auto& [config, s] : Summaries())
    {
        const auto [frustum, colorId, batching, shadows] = config;
        std::printf("config=frustum_culling:%d/color_id_culling:%d%s/shadows:%d fps=%.1f draw_calls=%d "
                    "main_thread_ms=%.3f per_draw_us=%.2f render_ms=%.3f other_ms=%.3f render_wait_ms=%.3f "
                    "shadow_draw_calls=%d\n",
                    static_cast<int>(frustum), static_cast<int>(colorId), batching != 0 ? "/batching:1" : "",
                    static_cast<int>(shadows), s.Fps, s.DrawCalls, s.MainThreadMs,
                    s.DrawCalls > 0 ? s.MainThreadMs * 1000.0 / s.DrawCalls : 0.0, s.RenderMs,
                    s.MainThreadMs - s.RenderMs, s.RenderWaitMs, s.ShadowDrawCalls);
    }
    PrintShippedTown();
    auto off = Summaries().find({1, 0, 0, 0});
    auto on = Summaries().find({1, 0, 1, 0});
    if (off != Summaries().end() && on != Summaries().end() && on->second.DrawCalls > 0 && off->second.Fps > 0)
    {
        std::printf("ratio (draw calls off / on): %.2f\n",
                    static_cast<double>(off->second.DrawCalls) / static_cast<double>(on->second.DrawCalls));
        std::printf("ratio (fps on / off): %.2f\n", on->second.Fps / off->second.Fps);
    }
    auto unshadowed = Summaries().find({1, 0, 1, 0});
    auto shadowed = Summaries().find({1, 0, 1, 1});
    if (unshadowed != Summaries().end() && shadowed != Summaries().end() && unshadowed->second.MainThreadMs > 0)
        std::printf("ratio (main thread ms shadows on / off): %.2f\n",
                    shadowed->second.MainThreadMs / unshadowed->second.MainThreadMs);
    return 0;
}
