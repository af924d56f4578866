// What evaluating 100 animators costs per frame (two layers, cross-fades every half second, bones
// written back), against sampling the same clips straight into the same skeletons by a loop
// that looks each bone up once and writes its curves. Prints the milliseconds per frame of both
// and their ratio, and counts heap allocations per animator frame, which should be zero.

#include "support/CountingNew.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Runtime.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

using namespace Engine;

namespace
{

constexpr int kAnimators = 100;
constexpr int kBones = 24;
constexpr float kFrame = 1.0f / 60.0f;

// Each is written at the end of its benchmark and printed by main; one that did not run stays at
// 0.
double gAnimatorMs = 0.0;
double gDirectMs = 0.0;
double gJobsMs = 0.0;

// Gives the path of a bone from the actor's root. Bone 2 is "L0/L1/L2" and bone 14, the third of
// the second chain, is "R0/R1/R2". The names must match those Setup gives its objects, since the
// curves find their bones by this path.
std::string BonePath(int bone)
{
    // Two chains of twelve under the root.
    std::string path = bone < kBones / 2 ? "L0" : "R0";
    int depth = bone % (kBones / 2);
    for (int i = 1; i <= depth; ++i)
    {
        path += bone < kBones / 2 ? "/L" : "/R";
        path += std::to_string(i);
    }
    return path;
}

// Makes a one-second looping clip with a rotation and a position curve for each bone from
// firstBone up to, but not including, lastBone. `phase` shifts the swing, so that clips made with
// different phases hold different poses at the same time.
std::shared_ptr<AnimationClip> MakeClip(const std::string& name, float phase, int firstBone, int lastBone)
{
    auto clip = std::make_shared<AnimationClip>(name);
    clip->SetLength(1.0f);
    clip->SetLooping(true);
    for (int b = firstBone; b < lastBone; ++b)
    {
        std::vector<float> times;
        std::vector<Quaternion> rotations;
        std::vector<Vector3> positions;
        // 31 keys, so that both t = 0 and t = 1 have one. The sine runs through one full period
        // between them, so the last pose equals the first and the loop closes without a jump.
        for (int k = 0; k <= 30; ++k)
        {
            float t = static_cast<float>(k) / 30.0f;
            times.push_back(t);
            float angle = 20.0f * std::sin((t + phase + 0.05f * static_cast<float>(b)) * 6.2831853f);
            rotations.push_back(Euler(angle, 0.5f * angle, 0.0f));
            positions.push_back({0.0f, 0.3f + 0.01f * angle / 20.0f, 0.0f});
        }
        clip->SetRotationCurve(BonePath(b), times, rotations);
        // `times` is handed over here, so the rotation curve, which needs it too, has to be set
        // first.
        clip->SetPositionCurve(BonePath(b), std::move(times), positions);
    }
    return clip;
}

// Builds the scene the three benchmarks share in shape: kAnimators actors with kBones bones each,
// all driven by one controller. The runtime owns the objects; the raw pointers in `animators` and
// `skeletons` are valid only while it lives. The clips are kept as members because the direct
// sampling reads their curves itself.
struct Setup
{
    std::unique_ptr<Runtime> runtime;
    std::vector<Animator*> animators;
    std::vector<std::vector<Transform*>> skeletons;
    std::shared_ptr<AnimationClip> idle;
    std::shared_ptr<AnimationClip> walk;
    std::shared_ptr<AnimationClip> wave;

    explicit Setup(int workers = 0)
    {
        RuntimeOptions options;
        options.JobWorkers = workers;
        runtime = std::make_unique<Runtime>(options);
        Scene& scene = runtime->Scenes().PersistentScene();
        idle = MakeClip("Idle", 0.0f, 0, kBones);
        walk = MakeClip("Walk", 0.3f, 0, kBones);
        wave = MakeClip("Wave", 0.6f, 0, kBones / 2);
        auto controller = std::make_shared<AnimatorController>();
        AnimatorControllerLayer& base = controller->AddLayer("Base Layer");
        base.states.push_back({});
        base.states.back().name = "Idle";
        base.states.back().clip = idle;
        base.states.push_back({});
        base.states.back().name = "Walk";
        base.states.back().clip = walk;
        AnimatorControllerLayer& upper = controller->AddLayer("Upper");
        upper.defaultWeight = 0.5f;
        // The mask names the root of the left chain, and the "Wave" clip has curves for just those
        // twelve bones. At weight 0.5 the layer has to be blended with the base and cannot simply
        // replace it.
        upper.mask = {"L0"};
        upper.states.push_back({});
        upper.states.back().name = "Wave";
        upper.states.back().clip = wave;
        // Called once all layers and states are in and before the first animator is given the
        // controller.
        controller->Finish();
        for (int a = 0; a < kAnimators; ++a)
        {
            GameObject& root = scene.CreateGameObject("Actor" + std::to_string(a));
            root.GetTransform().SetPosition({static_cast<float>(a), 0.0f, 0.0f});
            std::vector<Transform*> bones;
            for (int b = 0; b < kBones; ++b)
            {
                int depth = b % (kBones / 2);
                // Depth 0 starts a chain under the actor's root, and any other bone hangs from the
                // one made just before it. Bone 12 has depth 0 again, so the right chain does not
                // continue the left.
                Transform* parent = depth == 0 ? &root.GetTransform() : bones.back();
                std::string name(1, b < kBones / 2 ? 'L' : 'R');
                name += std::to_string(depth);
                Transform& bone = scene.CreateGameObject(name, parent).GetTransform();
                bone.SetLocalPosition({0.0f, 0.3f, 0.0f});
                bones.push_back(&bone);
            }
            auto* animator = root.AddComponent<Animator>();
            animator->SetRuntimeAnimatorController(controller);
            // Spreads the actors over both states and over the clip, so they do not all sample the
            // same time: actor 25 starts in "Walk" at 0.25.
            animator->Play(a % 2 == 0 ? "Idle" : "Walk", 0, static_cast<float>(a) / kAnimators);
            animators.push_back(animator);
            skeletons.push_back(std::move(bones));
        }
    }
};

// Evaluates the animators one after another on this thread, without the system's frame pass.
// Starting the cross-fades lies outside both the stopwatch and the allocation count; the blending
// they cause is inside.
void BM_Animators(benchmark::State& state)
{
    Setup setup;
    AnimationSystem& system = AnimationSystem::Of(*setup.runtime);
    int frame = 0;
    auto total = std::chrono::steady_clock::duration{};
    size_t allocated = 0;
    for (auto _ : state)
    {
        // Every half second a fifth of the actors cross-fade to their other state.
        if (frame % 30 == 0)
            for (size_t a = static_cast<size_t>(frame / 30 % 5); a < setup.animators.size(); a += 5)
            {
                Animator* animator = setup.animators[a];
                bool idle = animator->GetCurrentAnimatorStateInfo(0).IsName("Idle");
                animator->CrossFade(idle ? "Walk" : "Idle", 0.25f);
            }
        // The counter only grows, so the difference taken after the loop is what the evaluation
        // allocated.
        size_t before = BenchSupport::allocations.load();
        auto start = std::chrono::steady_clock::now();
        for (Animator* animator : system.Animators())
            animator->Evaluate(kFrame);
        total += std::chrono::steady_clock::now() - start;
        allocated += BenchSupport::allocations.load() - before;
        // Reading a bone through DoNotOptimize keeps the compiler from treating the result as
        // unused.
        benchmark::DoNotOptimize(setup.skeletons[0][0]->GetLocalRotation());
        ++frame;
    }
    gAnimatorMs = std::chrono::duration<double, std::milli>(total).count() / static_cast<double>(state.iterations());
    state.counters["ms/frame"] = gAnimatorMs;
    state.counters["allocs/frame"] = static_cast<double>(allocated) / static_cast<double>(state.iterations());
}

// Baseline: each skeleton's two clips (base, then the upper layer's) sampled straight into its
// bones, bones looked up once beforehand, no blending, no state machine.
void BM_DirectSampling(benchmark::State& state)
{
    // The animators are built here too but never evaluated; only their skeletons and clips are
    // used.
    Setup setup;
    struct Binding
    {
        // Points into a clip that `setup` holds, so bindings must not outlive it; as a later local
        // they are destroyed first.
        const ClipCurve* curve;
        Transform* bone;
    };
    std::vector<std::vector<Binding>> bindings(setup.skeletons.size());
    for (size_t a = 0; a < setup.skeletons.size(); ++a)
    {
        Transform& root = setup.animators[a]->GetTransform();
        // The order matters: the wave comes second and overwrites the left chain, as an upper
        // layer would. With two curves per bone that is 48 + 24 = 72 writes per skeleton and
        // frame.
        for (const auto& clip : {a % 2 == 0 ? setup.idle : setup.walk, setup.wave})
            for (const ClipCurve& curve : clip->Curves())
                bindings[a].push_back({&curve, root.Find(curve.path)});
    }
    std::vector<float> times(setup.skeletons.size(), 0.0f);
    auto total = std::chrono::steady_clock::duration{};
    for (auto _ : state)
    {
        auto start = std::chrono::steady_clock::now();
        for (size_t a = 0; a < bindings.size(); ++a)
        {
            // Wraps the time into the clip's one second, so 0.99 plus a frame continues near
            // 0.007.
            times[a] = std::fmod(times[a] + kFrame, 1.0f);
            float v[4];
            for (const Binding& b : bindings[a])
            {
                b.curve->Sample(times[a], v);
                // A rotation uses all four sampled values, and the fourth goes first into the
                // constructor; a position uses only the first three.
                if (b.curve->property == ClipProperty::LocalRotation)
                    b.bone->SetLocalRotation(Quaternion(v[3], v[0], v[1], v[2]));
                else
                    b.bone->SetLocalPosition({v[0], v[1], v[2]});
            }
        }
        total += std::chrono::steady_clock::now() - start;
        benchmark::DoNotOptimize(setup.skeletons[0][0]->GetLocalRotation());
    }
    gDirectMs = std::chrono::duration<double, std::milli>(total).count() / static_cast<double>(state.iterations());
    state.counters["ms/frame"] = gDirectMs;
}

// The same animators through the AnimationSystem's frame pass, sampling in jobs on the workers.
void BM_AnimationSystemWithJobs(benchmark::State& state)
{
    // Passes -1 as JobWorkers in place of the default 0; the "workers" counter below reports how
    // many the runtime really has.
    Setup setup(-1);
    setup.runtime->Loop().RunFrame(kFrame); // sets the frame time the pass reads
    AnimationSystem& system = AnimationSystem::Of(*setup.runtime);
    auto total = std::chrono::steady_clock::duration{};
    for (auto _ : state)
    {
        auto start = std::chrono::steady_clock::now();
        // The frame loop is not run again, so every pass steps by the frame time set above.
        system.UpdateFrame();
        total += std::chrono::steady_clock::now() - start;
        benchmark::DoNotOptimize(setup.skeletons[0][0]->GetLocalRotation());
    }
    gJobsMs = std::chrono::duration<double, std::milli>(total).count() / static_cast<double>(state.iterations());
    state.counters["ms/frame"] = gJobsMs;
    state.counters["workers"] = setup.runtime->Jobs().JobWorkerCount();
}

// The number of iterations is left to the library, which is why the results are means per
// iteration and not totals.
BENCHMARK(BM_Animators)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AnimationSystemWithJobs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DirectSampling)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("%d animators, %d bones, two layers, cross-fades: %.3f ms per frame\n", kAnimators, kBones,
                gAnimatorMs);
    std::printf("the same through the animation system, sampling in jobs: %.3f ms per frame\n", gJobsMs);
    std::printf("direct sampling of the same clips into the same skeletons: %.3f ms per frame\n", gDirectMs);
    // Without a baseline time there is nothing to divide by, so the ratio is left out; the lines
    // above are printed in any case, with 0.000 for a benchmark that was filtered out.
    if (gDirectMs > 0.0)
        std::printf("ratio (animators / direct sampling): %.2f\n", gAnimatorMs / gDirectMs);
    return 0;
}
