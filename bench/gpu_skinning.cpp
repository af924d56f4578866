// 100 walking people of 20 bones and 960 vertices each, rendered headless on Mesa at 640 x 360: skinned
// on the CPU with one draw per person (mode=cpu), and skinned on the GPU into the shared store drawn in
// one draw per material (mode=gpu). Each mode prints `mode=... fps=... main_thread_ms=... draw_calls=...
// allocations_per_frame=...` (a counting operator new, every thread's, over the measured frames). The
// bones swing every frame, as a walk does, so both paths skin every frame.

#include "support/CountingNew.h"
#include "support/ThreadCpuTime.h"

#include "Plugins/Flexmesh/FlexmeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/assets/Material.h"
#include "engine/render/assets/Mesh.h"
#include "engine/render/assets/RenderAssets.h"
#include "engine/render/components/Camera.h"
#include "engine/render/components/SkinnedMeshRenderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/window/HeadlessContext.h"

#include <benchmark/benchmark.h>
#include <glm/gtc/matrix_transform.hpp>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int c_people = 100;
constexpr int c_bones = 20;
constexpr int c_columns = 8;
// With 20 bones this makes 120 rows of 8 vertices, the 960 vertices of one person.
constexpr int c_rowsPerBone = 6;
constexpr int c_warmupFrames = 30;
// Handed to Iterations() below, so the measured window is exactly this many frames and not a count
// the library picks.
constexpr int c_measuredFrames = 120;
// Indexed by the benchmark's argument, so the order must match Arg(0) and Arg(1) and the `mode ==
// 1` test in the frame setup.
const char* const c_modes[] = {"cpu", "gpu"};

struct Summary
{
    double Fps = 0.0;
    double MainThreadMs = 0.0;
    // Taken from the last measured frame alone; the other three figures are averages over all
    // measured frames.
    int DrawCalls = 0;
    double AllocationsPerFrame = 0.0;
};

// Keyed by mode, so a mode that runs again overwrites its figures, and main prints cpu (0) before
// gpu (1). A mode that was skipped has no entry and prints no line.
std::map<int, Summary>& Summaries()
{
    static std::map<int, Summary> summaries;
    return summaries;
}

// A tube of c_columns vertices around, 0.1 m apart in height, each row weighted to its bone and the next.
std::shared_ptr<Engine::Mesh> PersonMesh()
{
    auto mesh = std::make_shared<Engine::Mesh>("Person");
    const int rows = c_bones * c_rowsPerBone;
    std::vector<Engine::Vector3> positions;
    std::vector<Engine::Vector3> normals;
    std::vector<Engine::BoneWeight> weights;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < c_columns; ++c)
        {
            // Column 2 of 8 is a quarter turn, so its normal is about (0, 0, 1). No vertex is
            // doubled at the seam; the triangles wrap around instead.
            float angle = 6.2831853f * static_cast<float>(c) / c_columns;
            Engine::Vector3 n(std::cos(angle), 0.0f, std::sin(angle));
            positions.push_back(n * 0.2f + Engine::Vector3(0.0f, static_cast<float>(r) * 0.1f, 0.0f));
            normals.push_back(n);
            // Integer division picks the bone and the remainder gives the place within its six
            // rows. Row 14 belongs to bone 2 with t = 2/6, which gives weights of about 0.833 for
            // bone 2 and 0.167 for bone 3.
            int bone = r / c_rowsPerBone;
            float t = static_cast<float>(r % c_rowsPerBone) / c_rowsPerBone;
            Engine::BoneWeight w;
            // The last bone has no next one, so rows 114 to 119 name bone 19 twice. Its two
            // weights still add up to 1, and no index leaves the bone list.
            w.BoneIndex = {bone, std::min(bone + 1, c_bones - 1), 0, 0};
            w.Weight = {1.0f - t * 0.5f, t * 0.5f, 0.0f, 0.0f};
            weights.push_back(w);
        }
    std::vector<int> triangles;
    // The last row has no row above it, so 120 rows give 119 bands of 8 quads, 1904 triangles in
    // all.
    for (int r = 0; r + 1 < rows; ++r)
        for (int c = 0; c < c_columns; ++c)
        {
            int a = r * c_columns + c;
            // The modulo joins column 7 back to column 0 and so closes the tube: in row 0, a = 7
            // and b = 0 give the triangles (7, 15, 0) and (0, 15, 8).
            int b = r * c_columns + (c + 1) % c_columns;
            triangles.insert(triangles.end(), {a, a + c_columns, b, b, a + c_columns, b + c_columns});
        }
    mesh->SetVertices(positions);
    mesh->SetNormals(normals);
    mesh->SetTriangles(triangles);
    mesh->SetBoneWeights(weights);
    std::vector<Engine::Matrix4x4> bindPoses;
    const float boneHeight = 0.1f * c_rowsPerBone;
    // A bind pose is the inverse of the bone's rest position. Bone 3 rests 1.8 m up, so its matrix
    // moves vertices down by 1.8 m. This has to agree with the bone chain built in
    // GpuSkinningFrame, or the mesh would be distorted even with no rotation.
    for (int b = 0; b < c_bones; ++b)
        bindPoses.push_back(
            glm::translate(Engine::Matrix4x4(1.0f), Engine::Vector3(0.0f, -boneHeight * static_cast<float>(b), 0.0f)));
    mesh->SetBindPoses(bindPoses);
    return mesh;
}

void GpuSkinningFrame(benchmark::State& state)
{
    const int mode = static_cast<int>(state.range(0));
    Engine::HeadlessContext context;
    std::string error;
    // Without a context the run is marked as failed and leaves before anything is stored in
    // Summaries().
    if (!context.Open(error))
    {
        state.SkipWithError(error.c_str());
        return;
    }
    // Declared outside the inner block because the runtime keeps using its address: the clock has
    // to outlive the runtime.
    Engine::ManualClock clock;
    {
        // The inner block ends the life of the runtime, its render system, the mesh and the
        // material before context.Close() runs, so they are torn down while the context is still
        // open.
        Engine::Runtime runtime(Engine::RuntimeOptions{}, &clock);
        Engine::RenderSystemOptions options;
        options.Width = 640;
        options.Height = 360;
        auto& renderer = runtime.AddSubsystem(std::make_unique<Engine::RenderSystem>(runtime, nullptr, options));
        Engine::Scene& scene = runtime.Scenes().PersistentScene();
        Engine::GameObject& eye = scene.CreateGameObject("Camera");
        eye.GetTransform().SetPosition({0.0f, 12.0f, -25.0f});
        // The view drops 0.4 m for each metre forward, so from 12 m up at z = -25 its centre line
        // meets the ground at z = 5, inside the crowd, which stands from z = 0 to z = 18.
        eye.GetTransform().SetRotation(Engine::LookRotation(Engine::Normalize(Engine::Vector3(0.0f, -0.4f, 1.0f))));
        eye.AddComponent<Engine::Camera>()->SetFarClipPlane(200.0f);
        // One material and one mesh serve all the people, so in both modes the draw count reflects
        // how the people are drawn and not a variety of assets.
        auto material = std::make_shared<Engine::Material>(renderer.World().Assets().FindShader("Lit"), "People");
        std::shared_ptr<Engine::Mesh> mesh = PersonMesh();
        std::vector<Engine::Transform*> swinging;
        const float boneHeight = 0.1f * c_rowsPerBone;
        for (int p = 0; p < c_people; ++p)
        {
            Engine::GameObject& root = scene.CreateGameObject("Person");
            // A 10 by 10 block with 2 m spacing, centred on x = 0. Person 37 has column 7 and row
            // 3 and stands at (5, 0, 6).
            root.GetTransform().SetPosition(
                {static_cast<float>(p % 10) * 2.0f - 9.0f, 0.0f, static_cast<float>(p / 10) * 2.0f});
            // Moves down to the newest bone in the loop below, so the bones form a single chain
            // and a rotation low in it carries everything above.
            Engine::Transform* parent = &root.GetTransform();
            std::vector<Engine::Ref<Engine::Transform>> bones;
            for (int b = 0; b < c_bones; ++b)
            {
                Engine::GameObject& bone = scene.CreateGameObject("Bone", parent);
                // The first bone sits on the root and each other bone 0.6 m above its parent,
                // which puts bone 3 at 1.8 m, the height its bind pose undoes.
                bone.GetTransform().SetLocalPosition({0.0f, b == 0 ? 0.0f : boneHeight, 0.0f});
                bones.emplace_back(&bone.GetTransform());
                // Filled person by person, 20 bones each, so `i % c_bones` in the frame function
                // gives a bone's place in its own chain.
                swinging.push_back(&bone.GetTransform());
                parent = &bone.GetTransform();
            }
            Engine::GameObject& skin = scene.CreateGameObject("Skin", &root.GetTransform());
            auto* skinned = skin.AddComponent<Engine::SkinnedMeshRenderer>();
            skinned->SetSharedMesh(mesh);
            skinned->SetBones(bones);
            skinned->SetSharedMaterial(material);
            // The SkinnedMeshRenderer is set up the same way in both modes; this extra component
            // is the only difference between the two scenes.
            if (mode == 1)
                skin.AddComponent<VLM::Flexmesh::FlexmeshRenderer>();
        }

        int frameIndex = 0;
        auto frame = [&]
        {
            // The walk: every bone sways a little, a different phase along the chain.
            const float time = static_cast<float>(frameIndex++) / 60.0f;
            // People move in step, since the phase depends only on the bone's place in the chain.
            // At 6 radians a second a full swing takes about 63 frames, so the pose changes from
            // frame to frame.
            for (size_t i = 0; i < swinging.size(); ++i)
                swinging[i]->SetLocalRotation(
                    Engine::Euler(0.0f, 0.0f, 4.0f * std::sin(time * 6.0f + static_cast<float>(i % c_bones) * 0.3f)));
            // Simulated time moves by a fixed 1/60 s however long the frame really takes, so both
            // modes pose the same sequence of frames.
            clock.Advance(1.0 / 60.0);
            runtime.Loop().RunFrame(1.0f / 60.0f);
        };
        for (int i = 0; i < c_warmupFrames; ++i)
            frame();
        double cpuSeconds = 0.0;
        const auto wallStart = std::chrono::steady_clock::now();
        // The wall clock and the allocation count start only after the warm-up, which keeps
        // first-use costs out of the averages.
        const size_t allocationsBefore = BenchSupport::allocations.load();
        for (auto _ : state)
        {
            // Read around frame() alone, so the benchmark loop's own work stays out of the CPU
            // figure. The wall time spans the whole loop.
            double start = BenchSupport::ThreadCpuSeconds();
            frame();
            cpuSeconds += BenchSupport::ThreadCpuSeconds() - start;
        }
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        const double frames = static_cast<double>(state.iterations());
        const double allocations = static_cast<double>(BenchSupport::allocations.load() - allocationsBefore);
        // The values follow the order of Summary's fields. For 120 frames in 2 s of wall time and
        // 0.6 s of CPU time this gives 60 fps and 5 ms. The tests keep a zero time or frame count
        // from dividing.
        Summary summary{wall > 0.0 ? frames / wall : 0.0, frames > 0 ? cpuSeconds * 1000.0 / frames : 0.0,
                        renderer.LastFrameStats().DrawCalls, frames > 0 ? allocations / frames : 0.0};
        state.counters["fps"] = summary.Fps;
        state.counters["main_thread_ms"] = summary.MainThreadMs;
        state.counters["draw_calls"] = summary.DrawCalls;
        state.counters["allocations_per_frame"] = summary.AllocationsPerFrame;
        Summaries()[mode] = summary;
    }
    context.Close();
}

} // namespace

// Real time is used because the frame's cost is not all CPU time of the calling thread. The
// argument is the mode: 0 is cpu, 1 is gpu.
BENCHMARK(GpuSkinningFrame)
    ->ArgName("mode")
    ->Arg(0)
    ->Arg(1)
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
    // Printed after the library's own report so that the plain lines stand together at the end.
    for (const auto& [mode, s] : Summaries())
        std::printf("mode=%s fps=%.1f main_thread_ms=%.3f draw_calls=%d allocations_per_frame=%.1f\n", c_modes[mode],
                    s.Fps, s.MainThreadMs, s.DrawCalls, s.AllocationsPerFrame);
    return 0;
}
