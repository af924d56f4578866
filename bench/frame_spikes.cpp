// Frame-time spikes of the town: runs the town scene headless on Mesa (set up as the app sets it up)
// for 600 frames, presses the HUD's restart button at frame 300, and prints the wall time of every
// frame's loop pass plus a GPU finish as one line,
// `median_ms=... p99_ms=... worst_ms=... restart_frame_ms=...` (restart_frame_ms is the worst frame of
// the twenty after the press, the reload among them), the same figures of the main thread's CPU time
// (steadier than wall time on a shared machine: waits for the rasterizer threads and for a core do not
// count), then the twelve frames of most CPU time with their index.
// `bench_frame_spikes FRAMES RESTART_AT` changes the run's length and the press.

#include "Plugins/ColorCulling/ColorCullingRenderFeature.h"
#include "Plugins/Rimtrace/Scripts/OutlineRendererFeature.h"
#include "UI/HUD/RestartHandler.h"
#include "platform/android/PublisherPluginStandIn.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/di/ContextSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneLoadHooks.h"
#include "engine/ui/UiRenderer.h"
#include "engine/window/HeadlessContext.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr const char* c_townScene = "NonVrBlocking_04 Logic";
constexpr float c_frameSeconds = 1.0f / 60.0f;

// CPU time of the calling thread, in milliseconds.
double ThreadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

double Percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    size_t index = static_cast<size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}
} // namespace

int main(int argc, char** argv)
{
    const long frames = argc > 1 ? std::atol(argv[1]) : 600;
    const long restartAt = argc > 2 ? std::atol(argv[2]) : 300;

    Engine::HeadlessContext context;
    std::string error;
    if (!context.Open(error))
    {
        std::fprintf(stderr, "bench_frame_spikes: no headless GL context: %s\n", error.c_str());
        return 1;
    }
    Engine::Log::SetConsoleLevel(Engine::LogLevel::Warning);
    // A fresh data directory, as a first run of the game has.
    std::filesystem::path data = std::filesystem::temp_directory_path() / "bench_frame_spikes";
    std::filesystem::remove_all(data);
    Engine::ManualClock clock;
    Engine::RuntimeOptions options;
    options.DataDirectory = data.string();
    options.Headless = true;
    auto runtime = std::make_unique<Engine::Runtime>(options, &clock);
    auto& renderer = runtime->AddSubsystem(std::make_unique<Engine::RenderSystem>(*runtime, nullptr));
    renderer.Pipeline().AddFeature<ColorCullingRenderFeature>(
        ColorCullingSettings::FromContent(renderer.World().Assets()));
    renderer.Pipeline().AddFeature<Velmora::Rimtrace::OutlineRendererFeature>(*runtime);
    runtime->AddSubsystem(std::make_unique<Engine::PhysicsSystem>(*runtime));
    runtime->AddSubsystem(std::make_unique<Engine::InputSystem>(*runtime));
    Engine::UiRenderer::Attach(*runtime);
    runtime->AddSubsystem(std::make_unique<Engine::ContextSystem>(*runtime, "templates/ProjectContext"));
    Platform::PublisherPluginStandIn::Install(*runtime);
    Engine::SceneLoadHooks::RunBeforeFirstScene(*runtime);

    using Clock = std::chrono::steady_clock;
    const auto loadStart = Clock::now();
    if (!runtime->Scenes().LoadScene(c_townScene, &error))
    {
        std::fprintf(stderr, "bench_frame_spikes: %s\n", error.c_str());
        return 1;
    }
    const double loadMs = std::chrono::duration<double, std::milli>(Clock::now() - loadStart).count();

    std::vector<double> times;
    std::vector<double> cpuTimes;
    times.reserve(static_cast<size_t>(std::max(frames, 0L)));
    cpuTimes.reserve(times.capacity());
    for (long frame = 0; frame < frames; ++frame)
    {
        if (frame == restartAt)
        {
            Engine::Scene* town = runtime->Scenes().ActiveScene();
            RestartHandler* restart = town != nullptr ? town->FindObjectOfType<RestartHandler>() : nullptr;
            if (restart == nullptr)
            {
                std::fprintf(stderr, "bench_frame_spikes: the town has no RestartHandler\n");
                return 1;
            }
            restart->OnPressed();
        }
        const auto start = Clock::now();
        const double cpuStart = ThreadCpuMs();
        clock.Advance(c_frameSeconds);
        runtime->Loop().RunFrame(c_frameSeconds);
        Engine::GraphicsDevice::Finish();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        cpuTimes.push_back(ThreadCpuMs() - cpuStart);
    }

    auto summary = [&](const char* prefix, const std::vector<double>& values)
    {
        double restartMs = 0.0;
        for (long frame = restartAt; frame >= 0 && frame < restartAt + 20 && frame < frames; ++frame)
            restartMs = std::max(restartMs, values[static_cast<size_t>(frame)]);
        std::printf("%smedian_ms=%.2f p99_ms=%.2f worst_ms=%.2f restart_frame_ms=%.2f\n", prefix,
                    Percentile(values, 0.5), Percentile(values, 0.99),
                    values.empty() ? 0.0 : *std::max_element(values.begin(), values.end()), restartMs);
    };
    std::printf("load_ms=%.1f\n", loadMs);
    summary("", times);
    summary("main_thread_cpu: ", cpuTimes);
    std::vector<size_t> order(times.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return cpuTimes[a] > cpuTimes[b]; });
    std::printf("worst frames (index:wall_ms/cpu_ms):");
    for (size_t i = 0; i < std::min<size_t>(12, order.size()); ++i)
        std::printf(" %zu:%.1f/%.1f", order[i], times[order[i]], cpuTimes[order[i]]);
    std::printf("\n");

    runtime->Shutdown();
    std::filesystem::remove_all(data);
    return 0;
}
