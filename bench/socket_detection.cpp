// 50 sockets finding their socketables each frame: through the batched overlap factory (each socket queues its
// sphere in the frame pass, the job manager sends the batch to 14 workers and waits for it in the next physics
// step, where each socket reads its hits and runs its hover and attach rules), against the same 50 spheres asked
// one by one on the main thread with immediate overlap queries, each hit resolved to its socketable as the
// sockets do. Both run in a field of 900 props, each socket with a key and two props inside its sphere. Prints
// milliseconds of main-thread time per frame for both and their ratio; the rounds take turns and the printed
// ratio is the median of the rounds' own ratios, since the machine's speed drifts.

#include "GeneralTools/OverlapSphereFactory/OverlapSphereFactory.h"
#include "GeneralTools/UltimateJobManager/UltimateJobManager.h"
#include "Sockets/Sockets/SocketJoint.h"
#include "Sockets/Sockets/Socketable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/SphereCollider.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/SceneSerializer.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int kSockets = 50;
constexpr int kWorkers = 14;
constexpr int kFramesPerRound = 200;
constexpr int kRounds = 15;
volatile int gSink = 0;

struct Town
{
    Engine::ManualClock Clock;
    Engine::Runtime Runtime{{}, &Clock};
    Engine::PhysicsSystem& Physics = Runtime.AddSubsystem(std::make_unique<Engine::PhysicsSystem>(Runtime));
    Velmora::JobManager::UltimateJobManager* Manager = nullptr;
    OverlapSphereFactory* Factory = nullptr;
    std::vector<SocketJoint*> Sockets;
    std::vector<Engine::SphereCollider*> Detectors;

    Town()
    {
        Engine::Scene& scene = Runtime.Scenes().PersistentScene();
        for (int x = 0; x < 30; ++x)
            for (int z = 0; z < 30; ++z)
            {
                Engine::GameObject& go = scene.CreateGameObject("Prop");
                go.GetTransform().SetPosition({-90.0f + 6.0f * x, 1.0f, -90.0f + 6.0f * z});
                go.AddComponent<Engine::BoxCollider>()->SetSize({2, 2, 2});
            }
        Runtime.Behaviours().BeginBatch();
        Engine::GameObject& systems = scene.CreateGameObject("Systems");
        Manager = systems.AddComponent<Velmora::JobManager::UltimateJobManager>();
        Factory = systems.AddComponent<OverlapSphereFactory>();
        Factory->Construct(*Manager);
        Runtime.Behaviours().EndBatch({&systems});

        nlohmann::json objects = nlohmann::json::array();
        for (int i = 0; i < kSockets; ++i)
        {
            const float x = -87.0f + 6.0f * static_cast<float>(i % 10);
            const float z = -87.0f + 6.0f * static_cast<float>(i / 10);
            const int id = 100 + 10 * i;
            objects.push_back(
                {{"id", id},
                 {"name", "Lock"},
                 {"transform", {{"position", {x, 1.0f, z}}}},
                 {"components",
                  {{{"type", "Rigidbody"}, {"isKinematic", true}},
                   {{"type", "SocketJoint"},
                    {"_supportedSocketables", {1}},
                    {"_detectorArea", {{"ref", id + 1}, {"component", "SphereCollider"}}},
                    {"_pickupLayerMask", -1},
                    {"_canAttach", false},
                    {"_attachPoint", {{"ref", id + 2}}}}}},
                 {"children",
                  {{{"id", id + 1},
                    {"name", "Detector"},
                    {"components", {{{"type", "SphereCollider"}, {"radius", 2.0f}, {"isTrigger", true}}}}},
                   {{"id", id + 2}, {"name", "AttachPoint"}}}}});
            objects.push_back({{"name", "Key"},
                               {"transform", {{"position", {x + 0.5f, 1.0f, z}}}},
                               {"components",
                                {{{"type", "Rigidbody"}, {"isKinematic", true}},
                                 {{"type", "BoxCollider"}, {"size", {0.1f, 0.1f, 0.3f}}},
                                 {{"type", "Pickup"}},
                                 {{"type", "Socketable"}, {"_type", 1}}}}});
        }
        Runtime.Behaviours().BeginBatch();
        auto roots = Engine::SceneSerializer::Instantiate(nlohmann::json{{"objects", objects}}, "bench.json", scene,
                                                          nullptr, Runtime.Assets());
        for (Engine::GameObject* root : roots)
            if (auto* socket = root->GetComponent<SocketJoint>())
            {
                socket->Construct(nullptr, nullptr, Factory);
                Sockets.push_back(socket);
                Detectors.push_back(
                    root->GetTransform().Find("Detector")->GetGameObject().GetComponent<Engine::SphereCollider>());
            }
        Runtime.Behaviours().EndBatch(roots);
        Runtime.Jobs().SetJobWorkerCount(kWorkers);
        Runtime.Loop().RunFrame(0.02f);
    }

    // One frame of the sockets in the factory's rhythm: the physics step reads the hits, the frame pass
    // sends this frame's spheres out.
    void BatchedFrame()
    {
        Manager->FixedUpdate();
        for (SocketJoint* socket : Sockets)
            socket->FixedTick(0.02f);
        Manager->Update();
        for (SocketJoint* socket : Sockets)
            socket->Tick(0.02f);
        int hovered = 0;
        for (SocketJoint* socket : Sockets)
            hovered += socket->Hovering() != nullptr ? 1 : 0;
        gSink = hovered;
    }

    // The same spheres asked at once, each hit resolved to its socketable.
    void ImmediateFrame()
    {
        std::vector<Engine::Collider*> hits(5);
        int found = 0;
        for (Engine::SphereCollider* detector : Detectors)
        {
            const int count = Engine::Physics::OverlapSphereNonAlloc(*detector, detector->GetTransform().GetPosition(),
                                                                     detector->GetRadius(), hits);
            for (int i = 0; i < count; ++i)
                if (Socketable* socketable = hits[static_cast<size_t>(i)]->GetComponentInParent<Socketable>())
                    found += socketable->IsActiveAndEnabled() ? 1 : 0;
        }
        gSink = found;
    }
};

double MillisecondsPerFrame(Town& town, bool batched)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kFramesPerRound; ++i)
    {
        if (batched)
            town.BatchedFrame();
        else
            town.ImmediateFrame();
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
           kFramesPerRound;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
} // namespace

int main()
{
    Town town;
    for (int i = 0; i < 20; ++i)
        town.BatchedFrame();
    if (gSink != kSockets)
        std::printf("warning: %d of %d sockets hover their key\n", static_cast<int>(gSink), kSockets);
    std::vector<double> batched, immediate, ratios;
    for (int round = 0; round < kRounds; ++round)
    {
        const bool batchedFirst = round % 2 == 0;
        const double a = MillisecondsPerFrame(town, batchedFirst);
        const double b = MillisecondsPerFrame(town, !batchedFirst);
        const double batchedMs = batchedFirst ? a : b;
        const double immediateMs = batchedFirst ? b : a;
        batched.push_back(batchedMs);
        immediate.push_back(immediateMs);
        ratios.push_back(immediateMs / batchedMs);
    }
    std::printf("socket detection, %d sockets, %d workers\n", kSockets, kWorkers);
    std::printf("  batched overlap factory: %.4f ms per frame\n", Median(batched));
    std::printf("  immediate overlap queries: %.4f ms per frame\n", Median(immediate));
    std::printf("  immediate / batched: %.2fx (median of %d rounds)\n", Median(ratios), kRounds);
    return 0;
}
