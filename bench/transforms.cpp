// What reading 1,000 moved transforms costs: flat agents that each move every frame, and agents carrying
// a two-level rig of children whose root moves and turns. Each frame writes the moved transforms, then
// reads every world pose (position, rotation, lossy scale, matrix) twice, as a game's systems do.
// Prints microseconds per frame for the reads, and for the writes apart.

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Runtime.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace
{
constexpr int kTransforms = 1000;
struct Figures
{
    double ReadMicros = 0.0;
    double WriteMicros = 0.0;
};
std::map<std::string, Figures> gPerFrame;

float ReadPose(const Engine::Transform& t)
{
    const Engine::Vector3 position = t.GetPosition();
    const Engine::Quaternion rotation = t.GetRotation();
    const Engine::Vector3 scale = t.GetLossyScale();
    const Engine::Matrix4x4& matrix = t.LocalToWorldMatrix();
    return position.x + rotation.w + scale.y + matrix[3][2];
}

// moved: the transforms written each frame (turned too when `turn`); read: the transforms read twice
// after the writes.
void RunFrames(benchmark::State& state, const char* name, const std::vector<Engine::Transform*>& moved,
               const std::vector<Engine::Transform*>& read, bool turn)
{
    using Clock = std::chrono::steady_clock;
    // Turns worked out up front, so the writes time the transforms rather than the trigonometry.
    std::vector<Engine::Quaternion> turns;
    for (int i = 0; i < 100; ++i)
        turns.push_back(Engine::Euler(0.0f, static_cast<float>(i) * 3.6f, 0.0f));
    float sink = 0.0f;
    int frame = 0;
    Clock::duration reads{};
    Clock::duration writes{};
    for (auto _ : state)
    {
        ++frame;
        const Engine::Vector3 step(static_cast<float>(frame % 100) * 0.01f, 0.0f, 0.0f);
        const auto writeStart = Clock::now();
        for (Engine::Transform* t : moved)
            if (turn)
                t->SetLocalPositionAndRotation(t->GetLocalPosition() + step, turns[static_cast<size_t>(frame % 100)]);
            else
                t->SetLocalPosition(t->GetLocalPosition() + step);
        const auto readStart = Clock::now();
        for (int pass = 0; pass < 2; ++pass)
            for (const Engine::Transform* t : read)
                sink += ReadPose(*t);
        const auto readEnd = Clock::now();
        writes += readStart - writeStart;
        reads += readEnd - readStart;
        benchmark::DoNotOptimize(sink);
    }
    const auto perFrame = [&](Clock::duration total)
    { return std::chrono::duration<double, std::micro>(total).count() / static_cast<double>(state.iterations()); };
    Figures figures{perFrame(reads), perFrame(writes)};
    state.counters["read_us_per_frame"] = figures.ReadMicros;
    state.counters["write_us_per_frame"] = figures.WriteMicros;
    gPerFrame[name] = figures;
}

void FlatTransforms(benchmark::State& state)
{
    Engine::Runtime runtime;
    Engine::Scene& scene = runtime.Scenes().PersistentScene();
    std::vector<Engine::Transform*> transforms;
    for (int i = 0; i < kTransforms; ++i)
    {
        Engine::Transform& t = scene.CreateGameObject("Agent").GetTransform();
        t.SetPosition({static_cast<float>(i), 0.0f, 0.0f});
        t.SetLocalScale({1.0f, 1.5f, 1.0f});
        transforms.push_back(&t);
    }
    RunFrames(state, "flat", transforms, transforms, false);
}

// 250 rigs of 4: a moving, turning root, a child and two grandchildren; all 1,000 are read.
void RiggedTransforms(benchmark::State& state)
{
    Engine::Runtime runtime;
    Engine::Scene& scene = runtime.Scenes().PersistentScene();
    std::vector<Engine::Transform*> roots;
    std::vector<Engine::Transform*> all;
    for (int i = 0; i < kTransforms / 4; ++i)
    {
        Engine::Transform& root = scene.CreateGameObject("Rig").GetTransform();
        root.SetPosition({static_cast<float>(i), 0.0f, 0.0f});
        Engine::Transform& body = scene.CreateGameObject("Body", &root).GetTransform();
        body.SetLocalPosition({0.0f, 1.0f, 0.0f});
        body.SetLocalScale({1.2f, 1.2f, 1.2f});
        Engine::Transform& left = scene.CreateGameObject("Left", &body).GetTransform();
        left.SetLocalPosition({-0.5f, 0.5f, 0.0f});
        Engine::Transform& right = scene.CreateGameObject("Right", &body).GetTransform();
        right.SetLocalPosition({0.5f, 0.5f, 0.0f});
        roots.push_back(&root);
        for (Engine::Transform* t : {&root, &body, &left, &right})
            all.push_back(t);
    }
    RunFrames(state, "rigged", roots, all, true);
}

BENCHMARK(FlatTransforms)->Unit(benchmark::kMicrosecond);
BENCHMARK(RiggedTransforms)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const Figures& flat = gPerFrame["flat"];
    const Figures& rigged = gPerFrame["rigged"];
    std::printf("%d moved transforms read twice: %.1f us per frame (writing them: %.1f us)\n", kTransforms,
                flat.ReadMicros, flat.WriteMicros);
    std::printf(
        "%d rigs of 4 (roots moved and turned), %d transforms read twice: %.1f us per frame (writing: %.1f us)\n",
        kTransforms / 4, kTransforms, rigged.ReadMicros, rigged.WriteMicros);
    return 0;
}
