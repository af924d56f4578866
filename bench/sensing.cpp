// What noticing the bird costs per frame for 30 pedestrians standing in a grid among street furniture while
// the bird flies a circle through them: staged sensing (the sensor module: the distance-check area, then at
// 0.5 s the view cone and one ray, or closeness) against every pedestrian testing its cone and casting its
// view ray every frame. Both sides hold the same street: the pedestrians' bodies and as many colliders as
// the town holds (about 350), so a view ray costs what it costs there. Each side runs several long
// repetitions, taking turns; the medians of the milliseconds per whole frame are printed with the sight
// tests per frame and one plain line `ratio (every frame / staged): X` (the median of the turns' ratios).

#include "Actors/Modules/Scripts/Base/Actor.h"
#include "GameSystems/AudioManager/IListenerRigSource.h"
#include "NPC/Sensing/SensorModuleBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/di/ContextSystem.h"
#include "engine/di/DiContainer.h"
#include "engine/di/MonoInstaller.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/serialization/Archive.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include <unistd.h>

namespace
{
constexpr int kPedestrians = 30;
constexpr float kFrame = 1.0f / 60.0f;
// The pedestrians' sight: Default (walls, props), Ground and Player.
constexpr int kSightMask = (1 << 0) | (1 << 6) | (1 << 7);
// The town's colliders: its scene with its templates and the pool's pedestrians.
constexpr int kTownColliders = 350;
constexpr int kActorLayer = 10;
constexpr int kFrames = 18000;
constexpr int kRepetitions = 7;

// Binds the bird's ball as the player's rig for the sensors.
class BenchPlayerRig final : public Engine::MonoInstaller, public IListenerRigSource
{
public:
    void InstallBindings(Engine::DiContainer& container) override
    {
        container.Bind<IListenerRigSource, BenchPlayerRig>().FromInstance(*this);
    }
    Engine::Transform* LocomotionRigTransform() override { return _rig.Get(); }
    void Serialize(Engine::Archive& archive) override { archive.Field("_rig", _rig); }

private:
    Engine::Ref<Engine::Transform> _rig;
};
BIRDTOWN_REGISTER_COMPONENT(BenchPlayerRig)

std::vector<double> gStagedMs;
std::vector<double> gEveryFrameMs;

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Street
{
    std::filesystem::path DataFolder;
    Engine::ManualClock Clock;
    std::unique_ptr<Engine::Runtime> Runtime;
    std::vector<SensorModuleBase*> Sensors;
    std::vector<Engine::Transform*> Heads;
    Engine::Transform* Bird = nullptr;
    int PlayerLayer = 7;
    long Tests = 0;
    std::string Error;

    Street()
    {
        DataFolder = std::filesystem::temp_directory_path() / ("birdtown-bench-sensing-" + std::to_string(::getpid()));
        std::filesystem::create_directories(DataFolder);
    }
    ~Street()
    {
        Runtime.reset();
        std::error_code ec;
        std::filesystem::remove_all(DataFolder, ec);
    }

    void Frame()
    {
        Clock.Advance(kFrame);
        Runtime->Loop().RunFrame(kFrame);
    }

    static nlohmann::json Ref(int id, const char* component) { return {{"ref", id}, {"component", component}}; }

    bool Open(bool staged)
    {
        Engine::Log::SetConsoleLevel(Engine::LogLevel::Warning);
        Engine::RuntimeOptions options;
        options.DataDirectory = DataFolder.string();
        Runtime = std::make_unique<Engine::Runtime>(options, &Clock);
        Runtime->AddSubsystem(std::make_unique<Engine::PhysicsSystem>(*Runtime));
        Runtime->AddSubsystem(std::make_unique<Engine::ContextSystem>(*Runtime, "templates/ProjectContext"));
        nlohmann::json objects = nlohmann::json::array();
        objects.push_back(
            {{"id", 1},
             {"name", "Scene"},
             {"components",
              {{{"type", "SceneContext"},
                {"installers", {Ref(2, "DistanceCheckSystemInstaller"), Ref(2, "BenchPlayerRig")}}}}},
             {"children",
              {{{"id", 2},
                {"name", "Installers"},
                {"components",
                 {{{"type", "DistanceCheckSystemInstaller"}, {"_distanceCheckSystem", "templates/DistanceCheckSystem"}},
                  {{"type", "BenchPlayerRig"}, {"_rig", Ref(3, "Transform")}}}}}}}});
        objects.push_back({{"id", 3},
                           {"name", "Bird"},
                           {"layer", PlayerLayer},
                           {"components",
                            {{{"type", "SphereCollider"}, {"radius", 0.2}},
                             {{"type", "DistanceCheckAgent"}, {"agentType", "Player"}}}}});
        objects.push_back({{"id", 4},
                           {"name", "Ground"},
                           {"layer", 6},
                           {"transform", {{"position", {0, -0.5, 0}}}},
                           {"components", {{{"type", "BoxCollider"}, {"size", {200, 1, 200}}}}}});
        for (int a = 0; a < kPedestrians; ++a)
        {
            float x = static_cast<float>(a % 6) * 6.0f - 15.0f, z = static_cast<float>(a / 6) * 6.0f - 12.0f;
            int id = 100 + 10 * a;
            // Each faces the grid's centre; a wall beside every other one hides part of the circle.
            float yaw = std::atan2(-x, -z) * 180.0f / std::numbers::pi_v<float>;
            nlohmann::json sensor = {{"type", "SensorModuleBase"},
                                     {"_playerAgentType", "Player"},
                                     {"_checkArea", Ref(id + 2, "DistanceCheckArea")},
                                     {"_fovLayerMask", kSightMask},
                                     {"_headTransform", Ref(id + 1, "Transform")}};
            if (!staged)
                sensor["enabled"] = false;
            nlohmann::json children = {
                {{"id", id + 1}, {"name", "Head"}, {"transform", {{"position", {0, 1.6, 0}}}}},
                {{"id", id + 3},
                 {"name", "StateMachine"},
                 {"components", {{{"type", "StateMachineModule"}, {"_firstState", Ref(id + 4, "ActorIdleState")}}}},
                 {"children", {{{"id", id + 4}, {"name", "Idle"}, {"components", {{{"type", "ActorIdleState"}}}}}}}}};
            if (staged)
                children.push_back({{"id", id + 2},
                                    {"name", "SensorArea"},
                                    {"transform", {{"scale", {24, 24, 24}}}},
                                    {"components", {{{"type", "DistanceCheckArea"}, {"AreaFormType", "Sphere"}}}}});
            else
                sensor.erase("_checkArea");
            objects.push_back(
                {{"id", id},
                 {"name", "Pedestrian" + std::to_string(a)},
                 {"transform", {{"position", {x, 0, z}}, {"rotation", {0, yaw, 0}}}},
                 {"layer", kActorLayer},
                 {"components",
                  {{{"type", "GameObjectContext"}, {"installers", {Ref(id, "Actor")}}},
                   {{"type", "Actor"}},
                   {{"type", "CapsuleCollider"}, {"center", {0, 0.9, 0}}, {"radius", 0.25}, {"height", 1.8}},
                   sensor}},
                 {"children", children}});
            if (a % 2 == 0)
                objects.push_back({{"id", id + 5},
                                   {"name", "Wall" + std::to_string(a)},
                                   {"transform", {{"position", {x + 2.0f, 1.5f, z + 1.0f}}}},
                                   {"components", {{{"type", "BoxCollider"}, {"size", {0.3, 3, 2}}}}}});
        }
        // Street furniture up to the town's collider count: benches, bins, posts and wall pieces spread over
        // the street, the same on both sides (a fixed sequence), none on a pedestrian's spot.
        int colliders = 2 + kPedestrians + kPedestrians / 2;
        unsigned seed = 12345u;
        auto next = [&seed](float low, float high)
        {
            seed = seed * 1664525u + 1013904223u;
            return low + (high - low) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
        };
        for (int prop = 0; colliders < kTownColliders; ++prop)
        {
            float x = next(-30.0f, 30.0f), z = next(-30.0f, 30.0f);
            float gridX = std::round((x + 15.0f) / 6.0f) * 6.0f - 15.0f,
                  gridZ = std::round((z + 12.0f) / 6.0f) * 6.0f - 12.0f;
            if (std::abs(x - gridX) < 1.0f && std::abs(z - gridZ) < 1.0f)
                continue;
            static const float kSizes[4][3] = {
                {1.6f, 0.5f, 0.5f}, {0.5f, 1.0f, 0.5f}, {0.15f, 4.0f, 0.15f}, {2.0f, 3.0f, 0.3f}};
            const float* size = kSizes[prop % 4];
            objects.push_back(
                {{"id", 1000 + prop},
                 {"name", "Prop" + std::to_string(prop)},
                 {"transform", {{"position", {x, size[1] * 0.5f, z}}, {"rotation", {0, next(0.0f, 180.0f), 0}}}},
                 {"components", {{{"type", "BoxCollider"}, {"size", {size[0], size[1], size[2]}}}}}});
            ++colliders;
        }
        nlohmann::json document = {{"objects", objects}};
        if (!Runtime->Scenes().LoadSceneDocument("SensingBench", document, &Error))
            return false;
        Frame();
        Engine::Scene& scene = *Runtime->Scenes().ActiveScene();
        Sensors = scene.FindObjectsOfType<SensorModuleBase>(true);
        for (Engine::GameObject* root : scene.RootObjects())
            if (root->GetName() == "Bird")
                Bird = &root->GetTransform();
            else if (root->GetName().rfind("Pedestrian", 0) == 0)
                Heads.push_back(root->GetTransform().GetChild(0));
        if (static_cast<int>(Sensors.size()) != kPedestrians || static_cast<int>(Heads.size()) != kPedestrians ||
            Bird == nullptr)
        {
            Error = "the street was not built";
            return false;
        }
        for (SensorModuleBase* sensor : Sensors)
            sensor->OnPlayerInArea().Subscribe([this](float) { ++Tests; });
        return true;
    }

    // The unstaged sight: the cone and one ray for every pedestrian, every frame.
    int SeeEveryFrame()
    {
        int seen = 0;
        Engine::Vector3 bird = Bird->GetPosition();
        for (Engine::Transform* head : Heads)
        {
            ++Tests;
            Engine::Vector3 origin = head->GetPosition();
            Engine::Vector3 toBird = bird - origin;
            float distance = Engine::Magnitude(toBird);
            Engine::Vector3 forward = head->Forward();
            float cosine = distance > 1e-6f ? Engine::Dot(toBird, forward) / distance : 1.0f;
            bool inCone = std::acos(std::clamp(cosine, -1.0f, 1.0f)) * 180.0f / std::numbers::pi_v<float> <= 45.0f;
            Engine::RaycastHit hit;
            bool sees = Engine::Physics::Raycast(*head, origin, toBird, hit, 10.0f, {kSightMask}) && hit.collider &&
                        hit.collider->GetGameObject().GetLayer() == PlayerLayer;
            seen += (inCone && sees) || distance <= 2.0f ? 1 : 0;
        }
        return seen;
    }
};

void Run(benchmark::State& state, bool staged, std::vector<double>& results)
{
    Street street;
    if (!street.Open(staged))
    {
        state.SkipWithError(street.Error.c_str());
        return;
    }
    int frame = 0;
    int seen = 0;
    auto total = std::chrono::steady_clock::duration{};
    for (auto _ : state)
    {
        // A circle of 14 m through the grid, once every 20 s, at 1.5 m.
        float t = static_cast<float>(frame) * kFrame * 2.0f * std::numbers::pi_v<float> / 20.0f;
        street.Bird->SetPosition({14.0f * std::cos(t), 1.5f, 14.0f * std::sin(t)});
        auto start = std::chrono::steady_clock::now();
        street.Frame();
        if (!staged)
            seen += street.SeeEveryFrame();
        total += std::chrono::steady_clock::now() - start;
        ++frame;
    }
    benchmark::DoNotOptimize(seen);
    const double result =
        std::chrono::duration<double, std::milli>(total).count() / static_cast<double>(state.iterations());
    results.push_back(result);
    state.counters["ms/frame"] = result;
    state.counters["tests/frame"] = static_cast<double>(street.Tests) / static_cast<double>(state.iterations());
}

void BM_SensingStaged(benchmark::State& state)
{
    Run(state, true, gStagedMs);
}
void BM_SensingEveryFrame(benchmark::State& state)
{
    Run(state, false, gEveryFrameMs);
}

} // namespace

int main(int argc, char** argv)
{
    // The sides take turns, so a drift of the machine's speed during the run falls on both alike.
    for (int repetition = 0; repetition < kRepetitions; ++repetition)
    {
        benchmark::RegisterBenchmark("BM_SensingStaged", BM_SensingStaged)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(kFrames);
        benchmark::RegisterBenchmark("BM_SensingEveryFrame", BM_SensingEveryFrame)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(kFrames);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const double staged = Median(gStagedMs);
    const double everyFrame = Median(gEveryFrameMs);
    std::printf("staged ms per frame (median of %zu): %.4f\n", gStagedMs.size(), staged);
    std::printf("every frame ms per frame (median of %zu): %.4f\n", gEveryFrameMs.size(), everyFrame);
    // Each turn's pair ran back to back under the same load: the ratio is the median of the pairs' ratios.
    std::vector<double> ratios;
    for (size_t i = 0; i < std::min(gStagedMs.size(), gEveryFrameMs.size()); ++i)
        if (gStagedMs[i] > 0.0)
            ratios.push_back(gEveryFrameMs[i] / gStagedMs[i]);
    if (!ratios.empty())
        std::printf("ratio (every frame / staged): %.3f\n", Median(ratios));
    return 0;
}
