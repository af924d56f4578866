// What the head and hand IK and the face weights cost per frame for 50 of the town's humanoids, all seen
// and near, looking at and reaching for moving targets while the shapes of their face meshes change every
// frame; against the same actors with the IK detached and no face writes. Prints the milliseconds per
// whole frame of both and one plain line `ratio (ik on / off): X`.

#include "Actors/Modules/Emotions/FaceBlendshapesModule.h"
#include "Actors/Modules/IK/HandsIKModule.h"
#include "Actors/Modules/IK/HeadIKModule.h"
#include "Actors/Modules/Scripts/BodyReferencesModule.h"
#include "Plugins/ColorCulling/ColorCullingEvent.h"
#include "Plugins/ColorCulling/ColorCullingOcclude.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/di/ContextSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

using Velmora::Actors::BodyReferencesModule;
using Velmora::Actors::FaceBlendshapesModule;
using Velmora::Actors::HeadIKModule;

namespace
{
constexpr int kActors = 50;
// One step of simulated time: the clock, the frame loop and the targets' motion all use it, so the
// motion does not depend on how fast the machine runs.
constexpr float kFrame = 1.0f / 60.0f;

// Run fills these and main divides them; a value still at 0 belongs to a benchmark that did not
// run or could not open its crowd.
double gOnMs = 0.0;
double gOffMs = 0.0;

// The town of one benchmark run, with its own runtime and data folder. Open must succeed before
// Frame is used in the timed loop. The raw pointers refer to objects in the runtime's scene and
// are good only as long as Runtime is.
struct Crowd
{
    std::filesystem::path DataFolder;
    // Declared before Runtime, which is given its address, so the clock is destroyed after it.
    Engine::ManualClock Clock;
    std::unique_ptr<Engine::Runtime> Runtime;
    std::vector<HeadIKModule*> Heads;
    std::vector<HandsIKModule*> Hands;
    std::vector<FaceBlendshapesModule*> Faces;
    std::vector<Engine::Transform*> Targets;
    std::string Error;

    Crowd()
    {
        // The process id keeps two benches running at once out of each other's data.
        DataFolder = std::filesystem::temp_directory_path() / ("birdtown-bench-ik-" + std::to_string(::getpid()));
        std::filesystem::create_directories(DataFolder);
    }
    ~Crowd()
    {
        // The runtime goes first, so that it is gone before its data folder is deleted. The
        // error_code keeps a failed deletion from throwing out of the destructor.
        Runtime.reset();
        std::error_code ec;
        std::filesystem::remove_all(DataFolder, ec);
    }

    void Frame()
    {
        // The clock moves before the frame runs and by the same step, so time read from it agrees
        // with the delta passed in.
        Clock.Advance(kFrame);
        Runtime->Loop().RunFrame(kFrame);
    }

    // Builds the scene as a JSON document, loads it, collects the modules and brings them to a
    // steady state; on failure it returns false with the reason in Error. Both variants share all
    // the set-up up to the `ik` test near the end, so they differ in nothing but the IK.
    bool Open(bool ik)
    {
        Engine::Log::SetConsoleLevel(Engine::LogLevel::Warning);
        Engine::RuntimeOptions options;
        options.DataDirectory = DataFolder.string();
        Runtime = std::make_unique<Engine::Runtime>(options, &Clock);
        Runtime->AddSubsystem(std::make_unique<Engine::PhysicsSystem>(*Runtime));
        Runtime->AddSubsystem(std::make_unique<Engine::ContextSystem>(*Runtime, "templates/ProjectContext"));
        nlohmann::json objects = nlohmann::json::array();
        objects.push_back({{"id", 1},
                           {"name", "Scene"},
                           {"components",
                            {{{"type", "SceneContext"},
                              {"installers", {{{"ref", 2}, {"component", "DistanceCheckSystemInstaller"}}}}}}},
                           {"children",
                            {{{"id", 2},
                              {"name", "Installers"},
                              {"components",
                               {{{"type", "DistanceCheckSystemInstaller"},
                                 {"_distanceCheckSystem", "templates/DistanceCheckSystem"}}}}}}}});
        // The box is 1 high and centred at -0.5, which puts its top at y = 0, where the humanoids
        // stand.
        objects.push_back({{"id", 3},
                           {"name", "Ground"},
                           {"layer", 6},
                           {"transform", {{"position", {0, -0.5, 0}}}},
                           {"components", {{{"type", "BoxCollider"}, {"size", {200, 1, 200}}}}}});
        for (int a = 0; a < kActors; ++a)
        {
            // Rows of ten, 3 units apart; the integer division picks the row. Actor 23 stands at x
            // = 9, z = 6.
            float x = static_cast<float>(a % 10) * 3.0f, z = static_cast<float>(a / 10) * 3.0f;
            // Humanoids take even ids and targets odd ones, so none collide with each other or
            // with ids 1 to 3: actor 23 is 146 and its target 147.
            objects.push_back({{"id", 100 + 2 * a},
                               {"name", "Pedestrian" + std::to_string(a)},
                               {"template", "templates/Humanoid"},
                               {"transform", {{"position", {x, 0, z}}}}});
            objects.push_back({{"id", 101 + 2 * a},
                               {"name", "Target" + std::to_string(a)},
                               {"transform", {{"position", {x, 1.5, z + 1.0}}}}});
        }
        nlohmann::json document = {{"objects", objects}};
        if (!Runtime->Scenes().LoadSceneDocument("ActorIkBench", document, &Error))
            return false;
        Frame();
        Engine::Scene& scene = *Runtime->Scenes().ActiveScene();
        // rfind with position 0 tests for a prefix, so this takes the root objects whose name
        // starts with "Target".
        for (Engine::GameObject* root : scene.RootObjects())
            if (root->GetName().rfind("Target", 0) == 0)
                Targets.push_back(&root->GetTransform());
        Heads = scene.FindObjectsOfType<HeadIKModule>(true);
        Hands = scene.FindObjectsOfType<HandsIKModule>(true);
        Faces = scene.FindObjectsOfType<FaceBlendshapesModule>(true);
        // The loops below and in Run index these lists with the same `a` up to kActors, so each
        // must have exactly that many entries.
        if (static_cast<int>(Heads.size()) != kActors || static_cast<int>(Hands.size()) != kActors ||
            static_cast<int>(Faces.size()) != kActors || static_cast<int>(Targets.size()) != kActors)
        {
            Error = "the humanoid template lacks the IK or face modules";
            return false;
        }
        // A negative id counts as a missing shape and fails the set-up, before any time is
        // measured.
        for (FaceBlendshapesModule* face : Faces)
            if (face->GetBlendshapeID(FaceBlendshapes::Smile) < 0 || face->GetBlendshapeID(FaceBlendshapes::A) < 0)
            {
                Error = "the humanoid's face mesh lacks the shapes the bench writes";
                return false;
            }
        // Every body seen in the nearest band; with the IK off the IK modules alone hear it go unseen.
        ColorCullingEvent seen;
        seen.isVisible = true;
        seen.hasBecomeVisible = true;
        for (BodyReferencesModule* body : scene.FindObjectsOfType<BodyReferencesModule>(true))
            if (ColorCullingOcclude* occlude = body->ColorCullingOcclude())
                occlude->OnStateChange(seen);
        for (int a = 0; a < kActors; ++a)
        {
            Heads[a]->SetTarget(Targets[a]);
            Heads[a]->SetWeight(1.0f);
            Hands[a]->SetLeftHandTarget(Targets[a]);
            Hands[a]->SetRightHandTarget(Targets[a]);
            Hands[a]->SetWeightToAll(1.0f);
        }
        if (!ik)
        {
            // Sent after the targets and weights are set, so the modules have the same settings in
            // both variants and only this event tells them apart.
            ColorCullingEvent unseen;
            unseen.hasBecomeInvisible = true;
            unseen.wasVisible = true;
            for (int a = 0; a < kActors; ++a)
            {
                Heads[a]->OnCullingStateChanged(unseen);
                Hands[a]->OnCullingStateChanged(unseen);
            }
        }
        // Half a second of simulated time, so that the change of state is over before the
        // measuring starts.
        for (int i = 0; i < 30; ++i)
            Frame();
        // Checks the first head as a sample. If the IK had not attached, the "on" run would time
        // the same work as the "off" run and the ratio would mean nothing.
        if (ik && (!Heads[0]->IsAttached() || Heads[0]->AppliedWeight() <= 0.0f))
        {
            Error = "the head IK did not take hold";
            return false;
        }
        return true;
    }
};

// Measures the mean time of a frame with its own stopwatch. Building the crowd and moving the
// targets stay outside it; the face writes and the whole runtime frame are inside. The library's
// own time column also covers the moving of the targets, so "ms/frame" is the figure to compare.
void Run(benchmark::State& state, bool ik, double& result)
{
    Crowd crowd;
    if (!crowd.Open(ik))
    {
        // Returns before the loop, which leaves `result` at 0.
        state.SkipWithError(crowd.Error.c_str());
        return;
    }
    int frame = 0;
    auto total = std::chrono::steady_clock::duration{};
    for (auto _ : state)
    {
        float t = static_cast<float>(frame) * kFrame;
        for (int a = 0; a < kActors; ++a)
        {
            Engine::Vector3 at = crowd.Targets[a]->GetPosition();
            // The offset is added to the current position, so it acts as a speed. At 60 steps per
            // second and a rate of 2 the sway comes to about 0.02 * 60 / 2 = 0.6 to each side of
            // its middle. Adding `a` to the phase keeps the targets from moving in step.
            at.x += 0.02f * std::sin(t * 2.0f + static_cast<float>(a));
            crowd.Targets[a]->SetPosition(at);
        }
        auto start = std::chrono::steady_clock::now();
        if (ik)
            for (FaceBlendshapesModule* face : crowd.Faces)
            {
                // Swings between 0 and 100, so the weights change from frame to frame. At w = 80,
                // Smile gets 80, BrowsUp 20 and A 40.
                float w = 50.0f + 50.0f * std::sin(t * 3.0f);
                face->SetBlendshapeValue(FaceBlendshapes::Smile, w);
                face->SetBlendshapeValue(FaceBlendshapes::BrowsUp, 100.0f - w);
                face->SetBlendshapeValue(FaceBlendshapes::A, w * 0.5f);
            }
        crowd.Frame();
        total += std::chrono::steady_clock::now() - start;
        ++frame;
    }
    result = std::chrono::duration<double, std::milli>(total).count() / static_cast<double>(state.iterations());
    state.counters["ms/frame"] = result;
}

void BM_ActorsIkOn(benchmark::State& state)
{
    Run(state, true, gOnMs);
}
void BM_ActorsIkOff(benchmark::State& state)
{
    Run(state, false, gOffMs);
}

} // namespace

// The fixed count gives both variants the same 600 frames, ten simulated seconds, and so the same
// target motion.
BENCHMARK(BM_ActorsIkOn)->Unit(benchmark::kMillisecond)->Iterations(600);
BENCHMARK(BM_ActorsIkOff)->Unit(benchmark::kMillisecond)->Iterations(600);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The "off" time is 0 when that benchmark was filtered out or skipped; no ratio is printed
    // then, which also avoids dividing by zero.
    if (gOffMs > 0.0)
        std::printf("ratio (ik on / off): %.3f\n", gOnMs / gOffMs);
    return 0;
}
