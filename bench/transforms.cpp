// What moving and then reading 1,000 transforms costs: flat agents that each move every frame, and
// agents carrying a two-level rig of children whose root moves. Each frame writes every moved transform
// once and reads its world pose (position, rotation, lossy scale, matrix) twice, as a game's systems do.
// Prints microseconds per frame for each shape.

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
std::map<std::string, double> gMicrosPerFrame;

float ReadPose(const Engine::Transform& t)
{
    const Engine::Vector3 position = t.GetPosition();
    const Engine::Quaternion rotation = t.GetRotation();
    const Engine::Vector3 scale = t.GetLossyScale();
    const Engine::Matrix4x4& matrix = t.LocalToWorldMatrix();
    return position.x + rotation.w + scale.y + matrix[3][2];
}

// moved: the transforms written each frame; read: the transforms read twice after the writes.
void RunFrames(benchmark::State& state, const char* name, const std::vector<Engine::Transform*>& moved,
               const std::vector<Engine::Transform*>& read)
{
    float sink = 0.0f;
    int frame = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        ++frame;
        const float step = static_cast<float>(frame % 100) * 0.01f;
        for (Engine::Transform* t : moved)
        {
            t->SetLocalPosition(t->GetLocalPosition() + Engine::Vector3(step, 0.0f, 0.0f));
            t->SetLocalRotation(Engine::Euler(0.0f, step, 0.0f));
        }
        for (int pass = 0; pass < 2; ++pass)
            for (const Engine::Transform* t : read)
                sink += ReadPose(*t);
        benchmark::DoNotOptimize(sink);
    }
    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    const double perFrame = us / static_cast<double>(state.iterations());
    state.counters["us_per_frame"] = perFrame;
    gMicrosPerFrame[name] = perFrame;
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
    RunFrames(state, "flat", transforms, transforms);
}

// 250 rigs of 4: a moving root, a child and two grandchildren; all 1,000 are read.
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
    RunFrames(state, "rigged", roots, all);
}

BENCHMARK(FlatTransforms)->Unit(benchmark::kMicrosecond);
BENCHMARK(RiggedTransforms)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("%d transforms moved, then read twice: %.1f us per frame\n", kTransforms, gMicrosPerFrame["flat"]);
    std::printf("%d rigs of 4 (roots moved), %d transforms read twice: %.1f us per frame\n", kTransforms / 4,
                kTransforms, gMicrosPerFrame["rigged"]);
    return 0;
}
