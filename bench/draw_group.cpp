// Main-thread CPU time, draw calls and allocations per frame of 1024 lit cubes in a 32 x 32 grid,
// rendered headless on Mesa at 640 x 360 with the sun's shadow map: as one mesh renderer per cube
// (mode=renderers, the material instancing), and as one instanced draw group whose culling callback
// lists every cube in one command, filled at once (mode=group) or in a job (mode=group_job). Each mode
// prints `mode=... main_thread_ms=... draw_calls=... shadow_draw_calls=... draw_group_commands=...
// allocations_per_frame=...` (a counting operator new, every thread's, over the measured frames). The
// group's steady frame should allocate nothing of its own; the job mode adds what scheduling a job costs.

#include "support/CountingNew.h"
#include "support/ThreadCpuTime.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/jobs/JobSystem.h"
#include "engine/render/InstancedDrawGroup.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/assets/GraphicsBuffer.h"
#include "engine/render/assets/Material.h"
#include "engine/render/assets/PrimitiveMeshes.h"
#include "engine/render/components/Camera.h"
#include "engine/render/components/Light.h"
#include "engine/render/components/MeshFilter.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/window/HeadlessContext.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Measures one frame loop over the same cube grid in a fresh runtime per benchmark argument. Mode
// 0 gives the scene a game object per cube, while the other modes upload the matrices to a buffer
// once and let a callback list the instances. After some warm-up frames, the benchmark loop sums
// the thread's CPU time around a frame and compares the allocation counter before and after the
// loop. The result goes into a map keyed by mode, which main prints once the benchmark library has
// finished.
constexpr int c_side = 32;
constexpr int c_warmupFrames = 30;
constexpr int c_measuredFrames = 120;
const char* const c_modes[] = {"renderers", "group", "group_job"};

struct Summary
{
    double MainThreadMs = 0.0;
    int DrawCalls = 0;
    int ShadowDrawCalls = 0;
    int DrawGroupCommands = 0;
    double AllocationsPerFrame = 0.0;
};

// The map is ordered by key, so main prints the modes in the order of c_modes whatever order they
// ran in. A mode that was filtered out or failed to open its context has no entry and no line.
std::map<int, Summary>& Summaries()
{
    static std::map<int, Summary> summaries;
    return summaries;
}

Engine::Vector3 GridPosition(int i)
{
    // Column i % 32 gives x and row i / 32 gives z, 1.5 units apart: i = 33 is column 1, row 1, at
    // (-22.5, 0, 1.5). The grid spans x from -24 to 22.5 and z from 0 to 46.5.
    return {static_cast<float>(i % c_side) * 1.5f - 24.0f, 0.0f, static_cast<float>(i / c_side) * 1.5f};
}

void AppendPacked(std::vector<float>& out, const Engine::Matrix4x4& m)
{
    // Writes column by column and leaves out the fourth row, so a matrix takes 12 floats, or 48
    // bytes. The offset in the batch metadata relies on that size.
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 3; ++r)
            out.push_back(m[c][r]);
}

void DrawGroupFrame(benchmark::State& state)
{
    const int mode = static_cast<int>(state.range(0));
    Engine::HeadlessContext context;
    std::string error;
    if (!context.Open(error))
    {
        state.SkipWithError(error.c_str());
        return;
    }
    // The clock sits outside the inner block because the runtime holds its address. The block ends
    // the runtime's life before context.Close(), so the renderer is torn down while the context is
    // still open.
    Engine::ManualClock clock;
    {
        Engine::Runtime runtime(Engine::RuntimeOptions{}, &clock);
        Engine::RenderSystemOptions options;
        options.Width = 640;
        options.Height = 360;
        auto& renderer = runtime.AddSubsystem(std::make_unique<Engine::RenderSystem>(runtime, nullptr, options));
        Engine::RenderWorld& world = renderer.World();
        Engine::Scene& scene = runtime.Scenes().PersistentScene();
        Engine::GameObject& eye = scene.CreateGameObject("Camera");
        eye.GetTransform().SetPosition({0.0f, 20.0f, -20.0f});
        eye.GetTransform().SetRotation(Engine::LookRotation(Engine::Normalize(Engine::Vector3(0.0f, -1.0f, 1.0f))));
        eye.AddComponent<Engine::Camera>()->SetFarClipPlane(200.0f);
        Engine::GameObject& sun = scene.CreateGameObject("Sun");
        sun.GetTransform().SetRotation(Engine::LookRotation(Engine::Normalize(Engine::Vector3(1.0f, -1.0f, 0.5f))));
        sun.AddComponent<Engine::Light>()->SetShadows(Engine::LightShadows::Hard);
        auto material = std::make_shared<Engine::Material>(world.Assets().FindShader("Lit"), "Cubes");
        material->SetEnableInstancing(true);
        std::shared_ptr<Engine::Mesh> cube = world.Assets().Primitive(Engine::PrimitiveType::Cube);
        const int count = c_side * c_side;

        std::unique_ptr<Engine::InstancedDrawGroup> group;
        // The callback captures ids by reference because the group must exist before it can hand
        // out any ids. They stay zero until the registrations below, which have to be done before
        // the first frame runs.
        struct
        {
            Engine::DrawGroupMeshId Mesh = 0;
            Engine::DrawGroupMaterialId Material = 0;
            Engine::DrawGroupBatchId Batch = 0;
        } ids;
        if (mode == 0)
            for (int i = 0; i < count; ++i)
            {
                Engine::GameObject& go = scene.CreateGameObject("Cube");
                go.GetTransform().SetPosition(GridPosition(i));
                go.AddComponent<Engine::MeshFilter>()->SetSharedMesh(cube);
                go.AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(material);
            }
        else
        {
            Engine::JobSystem& jobs = runtime.Jobs();
            group = std::make_unique<Engine::InstancedDrawGroup>(
                world,
                [mode, count, &jobs, &ids](Engine::InstancedDrawGroup&, const Engine::DrawGroupCullingContext&,
                                           Engine::DrawGroupCullingOutput& output)
                {
                    // In job mode this runs after the callback may have returned, so it refers to
                    // the output and to ids, which outlive the callback, and takes a copy of
                    // count.
                    auto fill = [&output, count, &ids]
                    {
                        // Instance i is the i-th matrix appended to the buffer below, so the list
                        // is simply 0 to 1023 and nothing is culled.
                        for (int i = 0; i < count; ++i)
                            output.VisibleInstances.push_back(static_cast<uint32_t>(i));
                        Engine::DrawGroupCommand& c = output.Commands.emplace_back();
                        c.VisibleCount = static_cast<uint32_t>(count);
                        c.Batch = ids.Batch;
                        c.Material = ids.Material;
                        c.Mesh = ids.Mesh;
                        Engine::DrawGroupFilter filter;
                        filter.CastShadows = true;
                        // One range covers the single command at index 0. Its filter turns shadow
                        // casting on, so that the group is drawn into the shadow map as the
                        // renderers are.
                        output.Ranges.push_back({0, 1, filter});
                    };
                    if (mode == 1)
                    {
                        fill();
                        // The output is already complete here, so the empty handle leaves the
                        // caller no job to wait for.
                        return Engine::JobHandle();
                    }
                    // The callback returns without waiting for the job. The output may be read
                    // only once the returned handle has completed.
                    Engine::JobHandle job = jobs.Schedule(fill);
                    jobs.ScheduleBatchedJobs();
                    return job;
                });
            ids.Mesh = group->RegisterMesh(cube);
            ids.Material = group->RegisterMaterial(material);
            std::vector<float> floats;
            // The buffer holds two blocks, not interleaved pairs: first the 1024 object-to-world
            // matrices, then their 1024 inverses in the same order. That makes 2 x 1024 x 12 =
            // 24576 floats.
            for (int i = 0; i < count; ++i)
                AppendPacked(floats, Engine::TRS(GridPosition(i), Engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f),
                                                 Engine::Vector3(1.0f)));
            for (int i = 0; i < count; ++i)
                AppendPacked(floats,
                             Engine::InverseMatrix(Engine::TRS(
                                 GridPosition(i), Engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f), Engine::Vector3(1.0f))));
            auto buffer = std::make_shared<Engine::GraphicsBuffer>(Engine::GraphicsBufferTarget::Structured,
                                                                   static_cast<int>(floats.size()), 4);
            buffer->SetData(floats);
            // Each value joins the per-instance flag with a byte offset into the buffer. The first
            // block starts at 0 and the second at 48 x 1024 = 49152, so a change to the packing or
            // to the order of the two loops above must be matched here.
            const std::array<Engine::DrawGroupProperty, 2> metadata{
                Engine::DrawGroupProperty{Engine::DrawGroupShaderIds::Get().ObjectToWorld,
                                          Engine::DrawGroupPerInstance},
                Engine::DrawGroupProperty{Engine::DrawGroupShaderIds::Get().WorldToObject,
                                          Engine::DrawGroupPerInstance | static_cast<uint32_t>(48 * count)}};
            ids.Batch = group->AddBatch(metadata, buffer);
        }

        // The clock and the loop are given the same step, so simulated time does not depend on how
        // long a frame really takes.
        auto frame = [&]
        {
            clock.Advance(1.0 / 60.0);
            runtime.Loop().RunFrame(1.0f / 60.0f);
        };
        // Work done once, such as growing containers to their final size, falls into these frames
        // and stays out of the averages.
        for (int i = 0; i < c_warmupFrames; ++i)
            frame();
        double cpuSeconds = 0.0;
        // The counter is read once on either side of the loop, so anything allocated between the
        // two reads is shared out over the frames, whichever thread did it.
        const size_t allocationsBefore = BenchSupport::allocations.load();
        for (auto _ : state)
        {
            double start = BenchSupport::ThreadCpuSeconds();
            frame();
            cpuSeconds += BenchSupport::ThreadCpuSeconds() - start;
        }
        const double frames = static_cast<double>(state.iterations());
        const double allocations = static_cast<double>(BenchSupport::allocations.load() - allocationsBefore);
        // Time and allocations are averages over the loop, but the draw counts are those of the
        // last frame alone. They stand for the run because neither the scene nor the camera
        // changes between frames.
        const Engine::FrameStats& stats = renderer.LastFrameStats();
        Summary summary{frames > 0 ? cpuSeconds * 1000.0 / frames : 0.0, stats.DrawCalls, stats.ShadowDrawCalls,
                        stats.DrawGroupCommands, frames > 0 ? allocations / frames : 0.0};
        state.counters["main_thread_ms"] = summary.MainThreadMs;
        state.counters["draw_calls"] = summary.DrawCalls;
        state.counters["allocations_per_frame"] = summary.AllocationsPerFrame;
        // A repeated run of the same mode replaces the earlier summary, so the printed line is
        // that of the last repetition.
        Summaries()[mode] = summary;
        // The callback refers to ids, which is declared after the group and would be destroyed
        // before it. Resetting here ends the group while ids, the world and the context are all
        // still alive.
        group.reset();
    }
    context.Close();
}

} // namespace

// The arguments are also indices into c_modes, so a new mode needs a name there. The fixed
// iteration count keeps the library from choosing its own number of frames.
BENCHMARK(DrawGroupFrame)
    ->ArgName("mode")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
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
    for (const auto& [mode, s] : Summaries())
        std::printf("mode=%s main_thread_ms=%.3f draw_calls=%d shadow_draw_calls=%d draw_group_commands=%d "
                    "allocations_per_frame=%.1f\n",
                    c_modes[mode], s.MainThreadMs, s.DrawCalls, s.ShadowDrawCalls, s.DrawGroupCommands,
                    s.AllocationsPerFrame);
    return 0;
}
