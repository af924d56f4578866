// A hundred walking people, skinned on the CPU with one draw each against skinned on the GPU and drawn
// together: each person is a 15-bone body of jointed limbs (about 1,400 vertices, two influences at the
// joints) whose legs and arms swing as it walks along its own line, all wearing one material, seen by one
// camera, headless on Mesa at 1280 x 720. After the warm-up each path prints `path=... fps=...
// main_thread_ms=... draws=...` (frames per second of wall time, the CPU time the main thread spent per
// frame with the driver's work on it, GL draws of the last frame), and the run ends with the GPU path's
// fps gain and draw share. Each path runs in a runtime of its own.

#include "support/ThreadCpuTime.h"

#include "Plugins/Flexmesh/FlexmeshRenderer.h"

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/assets/Material.h"
#include "engine/render/assets/Mesh.h"
#include "engine/render/assets/RenderAssets.h"
#include "engine/render/components/Camera.h"
#include "engine/render/components/SkinnedMeshRenderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/window/HeadlessContext.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int c_people = 100;
constexpr int c_warmupFrames = 30;
constexpr int c_measuredFrames = 300;
constexpr int c_sides = 12;
constexpr int c_rings = 8;

struct Limb
{
    const char* Name;
    int Parent;
    Engine::Vector3 Offset; // from the parent's joint, in the parent's space
    Engine::Vector3 Extent; // the limb's length and direction from its own joint
    float Radius;
};

// Hips first; parents before children.
const Limb c_limbs[] = {
    {"hips", -1, {0.0f, 1.0f, 0.0f}, {0.0f, 0.15f, 0.0f}, 0.16f},
    {"spine", 0, {0.0f, 0.15f, 0.0f}, {0.0f, 0.45f, 0.0f}, 0.17f},
    {"head", 1, {0.0f, 0.5f, 0.0f}, {0.0f, 0.25f, 0.0f}, 0.12f},
    {"upperArm_L", 1, {-0.22f, 0.42f, 0.0f}, {0.0f, -0.3f, 0.0f}, 0.06f},
    {"lowerArm_L", 3, {0.0f, -0.3f, 0.0f}, {0.0f, -0.28f, 0.0f}, 0.05f},
    {"hand_L", 4, {0.0f, -0.28f, 0.0f}, {0.0f, -0.1f, 0.0f}, 0.045f},
    {"upperArm_R", 1, {0.22f, 0.42f, 0.0f}, {0.0f, -0.3f, 0.0f}, 0.06f},
    {"lowerArm_R", 6, {0.0f, -0.3f, 0.0f}, {0.0f, -0.28f, 0.0f}, 0.05f},
    {"hand_R", 7, {0.0f, -0.28f, 0.0f}, {0.0f, -0.1f, 0.0f}, 0.045f},
    {"upperLeg_L", 0, {-0.1f, 0.0f, 0.0f}, {0.0f, -0.45f, 0.0f}, 0.08f},
    {"lowerLeg_L", 9, {0.0f, -0.45f, 0.0f}, {0.0f, -0.45f, 0.0f}, 0.065f},
    {"foot_L", 10, {0.0f, -0.45f, 0.0f}, {0.0f, -0.05f, 0.15f}, 0.05f},
    {"upperLeg_R", 0, {0.1f, 0.0f, 0.0f}, {0.0f, -0.45f, 0.0f}, 0.08f},
    {"lowerLeg_R", 12, {0.0f, -0.45f, 0.0f}, {0.0f, -0.45f, 0.0f}, 0.065f},
    {"foot_R", 13, {0.0f, -0.45f, 0.0f}, {0.0f, -0.05f, 0.15f}, 0.05f},
};
constexpr int c_boneCount = static_cast<int>(sizeof(c_limbs) / sizeof(c_limbs[0]));

// One tube per limb in the body's bind pose (the bones' joints at their offsets, no rotation); the rings
// near a limb's joint lean on its parent, so bending a joint bends the skin.
std::shared_ptr<Engine::Mesh> BodyMesh()
{
    std::vector<Engine::Vector3> positions;
    std::vector<Engine::Vector3> normals;
    std::vector<Engine::BoneWeight> weights;
    std::vector<int> triangles;
    std::vector<Engine::Vector3> joints(c_boneCount);
    std::vector<Engine::Matrix4x4> bindPoses(c_boneCount);
    for (int b = 0; b < c_boneCount; ++b)
    {
        const Limb& limb = c_limbs[b];
        joints[b] = (limb.Parent >= 0 ? joints[limb.Parent] : Engine::Vector3(0.0f)) + limb.Offset;
        bindPoses[b] = glm::translate(Engine::Matrix4x4(1.0f), -joints[b]);
        const Engine::Vector3 axis = glm::normalize(limb.Extent);
        const Engine::Vector3 side =
            std::abs(axis.y) > 0.9f ? Engine::Vector3(1.0f, 0.0f, 0.0f) : Engine::Vector3(0.0f, 1.0f, 0.0f);
        const Engine::Vector3 u = glm::normalize(glm::cross(axis, side));
        const Engine::Vector3 v = glm::cross(axis, u);
        const int first = static_cast<int>(positions.size());
        for (int r = 0; r < c_rings; ++r)
        {
            const float t = static_cast<float>(r) / static_cast<float>(c_rings - 1);
            for (int s = 0; s < c_sides; ++s)
            {
                const float angle = 6.2831853f * static_cast<float>(s) / static_cast<float>(c_sides);
                const Engine::Vector3 n = u * std::cos(angle) + v * std::sin(angle);
                positions.push_back(joints[b] + limb.Extent * t + n * limb.Radius);
                normals.push_back(n);
                Engine::BoneWeight w;
                w.BoneIndex = {b, limb.Parent >= 0 ? limb.Parent : b, 0, 0};
                const float own = limb.Parent >= 0 ? std::min(1.0f, 0.5f + t * 2.0f) : 1.0f;
                w.Weight = {own, 1.0f - own, 0.0f, 0.0f};
                weights.push_back(w);
            }
        }
        for (int r = 0; r + 1 < c_rings; ++r)
            for (int s = 0; s < c_sides; ++s)
            {
                const int a = first + r * c_sides + s;
                const int b2 = first + r * c_sides + (s + 1) % c_sides;
                triangles.insert(triangles.end(), {a, a + c_sides, b2, b2, a + c_sides, b2 + c_sides});
            }
    }
    auto mesh = std::make_shared<Engine::Mesh>("WalkerBody");
    mesh->SetVertices(std::move(positions));
    mesh->SetNormals(std::move(normals));
    mesh->SetBoneWeights(std::move(weights));
    mesh->SetBindPoses(std::move(bindPoses));
    mesh->SetTriangles(triangles);
    return mesh;
}

struct Walker
{
    Engine::Transform* Root = nullptr;
    std::vector<Engine::Transform*> Bones;
    Engine::Vector3 Start{0.0f};
    float Phase = 0.0f;
};

struct PathResult
{
    double Fps = 0.0;
    double MainThreadMs = 0.0;
    int Draws = 0;
};

PathResult RunPath(bool gpu)
{
    using WallClock = std::chrono::steady_clock;
    Engine::ManualClock clock;
    Engine::RuntimeOptions options;
    options.Headless = true;
    Engine::Runtime runtime(options, &clock);
    auto& renderer = runtime.AddSubsystem(std::make_unique<Engine::RenderSystem>(runtime, nullptr));
    Engine::Scene& scene = runtime.Scenes().PersistentScene();
    Engine::GameObject& eye = scene.CreateGameObject("Camera");
    eye.SetTag("MainCamera");
    eye.AddComponent<Engine::Camera>();
    eye.GetTransform().SetPositionAndRotation({0.0f, 9.0f, -14.0f}, Engine::Euler(28.0f, 0.0f, 0.0f));

    const std::shared_ptr<Engine::Mesh> body = BodyMesh();
    const std::shared_ptr<Engine::Material> material = renderer.World().Assets().DefaultMaterial("Lit");
    std::vector<Walker> walkers(c_people);
    for (int i = 0; i < c_people; ++i)
    {
        Walker& walker = walkers[static_cast<size_t>(i)];
        Engine::GameObject& person = scene.CreateGameObject("Walker" + std::to_string(i));
        walker.Root = &person.GetTransform();
        walker.Start = {static_cast<float>(i % 10) * 1.6f - 7.2f, 0.0f, static_cast<float>(i / 10) * 1.6f - 4.0f};
        walker.Root->SetPosition(walker.Start);
        walker.Phase = static_cast<float>(i) * 0.37f;
        std::vector<Engine::Ref<Engine::Transform>> bones;
        for (int b = 0; b < c_boneCount; ++b)
        {
            const Limb& limb = c_limbs[b];
            Engine::GameObject& bone = scene.CreateGameObject(limb.Name);
            bone.GetTransform().SetParent(
                limb.Parent >= 0 ? walker.Bones[static_cast<size_t>(limb.Parent)] : walker.Root, false);
            bone.GetTransform().SetLocalPosition(limb.Offset);
            walker.Bones.push_back(&bone.GetTransform());
            bones.emplace_back(&bone.GetTransform());
        }
        auto* skin = person.AddComponent<Engine::SkinnedMeshRenderer>();
        skin->SetSharedMesh(body);
        skin->SetSharedMaterial(material);
        skin->SetBones(std::move(bones));
        skin->SetRootBone(walker.Bones[0]);
        skin->UpdateWhenOffscreen = true;
        if (gpu)
            person.AddComponent<VLM::Flexmesh::FlexmeshRenderer>();
    }

    float time = 0.0f;
    auto frame = [&]
    {
        time += 1.0f / 60.0f;
        // The walk: legs and arms swing opposite ways, knees and elbows bend on the way back, and the body
        // goes to and fro along its line.
        for (Walker& w : walkers)
        {
            const float phase = time * 6.0f + w.Phase;
            const float swing = std::sin(phase) * 30.0f;
            const float bend = std::max(0.0f, -std::cos(phase)) * 40.0f;
            w.Root->SetPosition(w.Start + Engine::Vector3(0.0f, 0.0f, std::sin(time * 0.5f + w.Phase) * 2.0f));
            w.Bones[9]->SetLocalRotation(Engine::Euler(swing, 0.0f, 0.0f));
            w.Bones[12]->SetLocalRotation(Engine::Euler(-swing, 0.0f, 0.0f));
            w.Bones[10]->SetLocalRotation(Engine::Euler(bend, 0.0f, 0.0f));
            w.Bones[13]->SetLocalRotation(Engine::Euler(std::max(0.0f, std::cos(phase)) * 40.0f, 0.0f, 0.0f));
            w.Bones[3]->SetLocalRotation(Engine::Euler(-swing * 0.8f, 0.0f, 0.0f));
            w.Bones[6]->SetLocalRotation(Engine::Euler(swing * 0.8f, 0.0f, 0.0f));
            w.Bones[4]->SetLocalRotation(Engine::Euler(-20.0f - bend * 0.5f, 0.0f, 0.0f));
            w.Bones[7]->SetLocalRotation(Engine::Euler(-20.0f - bend * 0.5f, 0.0f, 0.0f));
            w.Bones[1]->SetLocalRotation(Engine::Euler(0.0f, std::sin(phase) * 8.0f, 0.0f));
        }
        clock.Advance(1.0f / 60.0f);
        runtime.Loop().RunFrame(1.0f / 60.0f);
        Engine::GraphicsDevice::Finish();
    };
    for (int i = 0; i < c_warmupFrames; ++i)
        frame();
    double cpuSeconds = 0.0;
    const auto start = WallClock::now();
    for (int i = 0; i < c_measuredFrames; ++i)
    {
        const double before = BenchSupport::ThreadCpuSeconds();
        frame();
        cpuSeconds += BenchSupport::ThreadCpuSeconds() - before;
    }
    const double wall = std::chrono::duration<double>(WallClock::now() - start).count();
    PathResult result;
    result.Fps = static_cast<double>(c_measuredFrames) / wall;
    result.MainThreadMs = cpuSeconds * 1000.0 / c_measuredFrames;
    result.Draws = renderer.LastFrameStats().DrawCalls;
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    // `bench_gpu_skinning cpu` or `gpu` runs that path alone (for profiling one of them).
    const std::string only = argc > 1 ? argv[1] : "";
    Engine::HeadlessContext context;
    std::string error;
    if (!context.Open(error))
    {
        std::fprintf(stderr, "no GL context: %s\n", error.c_str());
        return 1;
    }
    Engine::Log::SetConsoleLevel(Engine::LogLevel::Warning);
    const PathResult cpu = only != "gpu" ? RunPath(false) : PathResult{};
    const PathResult gpu = only != "cpu" ? RunPath(true) : PathResult{};
    if (cpu.Fps > 0.0)
        std::printf("path=cpu people=%d fps=%.1f main_thread_ms=%.3f draws=%d\n", c_people, cpu.Fps, cpu.MainThreadMs,
                    cpu.Draws);
    if (gpu.Fps > 0.0)
        std::printf("path=gpu people=%d fps=%.1f main_thread_ms=%.3f draws=%d\n", c_people, gpu.Fps, gpu.MainThreadMs,
                    gpu.Draws);
    if (cpu.Fps > 0.0 && gpu.Fps > 0.0)
        std::printf("fps gain (gpu / cpu): %.2f, main thread (gpu / cpu): %.3f, draws (gpu / cpu): %.3f\n",
                    gpu.Fps / cpu.Fps, gpu.MainThreadMs / cpu.MainThreadMs,
                    cpu.Draws > 0 ? static_cast<double>(gpu.Draws) / cpu.Draws : 0.0);
    return 0;
}
