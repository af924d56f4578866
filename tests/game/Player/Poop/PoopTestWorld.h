/*
 * Builds a complete scene for dropping tests from JSON and records what happens in it. SetUp works
 * in stages: it makes the systems, binds them in the container, spawns the services and the pool
 * and binds those too, and only then spawns the world with the bird, because Spawn injects objects
 * from the container as it creates them. Subscriptions on the wall, the hub and a listener then
 * copy what they receive into three lists for the tests to read. Find and Run are the helpers for
 * looking up pooled objects and letting time pass.
 */
#pragma once
// The droppings' world: real physics, batched rays, the tick service, the spatial events and the pool
// registry, a pool of three droppings, a ground slab, a wall with a hit receiver and a poop detector on a body,
// a character, and the bird's controller fed by scripted presses. Test thread only.

#include "game/GeneralTools/RaycastFactory/BatchedQueryFactoryFixture.h"
#include "game/Player/BirdBodyFixture.h"

#include "GameSystems/EventSystem/GameplayEventSystem.h"
#include "GameSystems/ObjectPoolMaster/ObjectPoolMaster.h"
#include "GameSystems/QueriedEventSystem/PoopedEventMessage.h"
#include "GameSystems/QueriedEventSystem/QESReceiver.h"
#include "GameSystems/QueriedEventSystem/QueriedEventSystem.h"
#include "GeneralTools/PersistentUpdater/PersistentUpdateService.h"
#include "GeneralTools/RaycastFactory/RaycastFactory.h"
#include "Player/Poop/PoopController.h"
#include "Player/Poop/PoopDetector.h"
#include "Player/Poop/PoopLogic.h"
#include "Player/Poop/PoopObjectPool.h"
#include "Sockets/HitReciever/HitReciever.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/di/DiContainer.h"
#include "engine/serialization/SceneSerializer.h"

#include <nlohmann/json.hpp>

namespace PoopTestSupport
{

class PoopWorld : public TestSupport::BatchedQueryFactoryFixture<RaycastFactory>
{
protected:
    // The container gets Input and Hub by instance, so the fixture owns them and they have to
    // outlive the injected objects.
    Engine::DiContainer Container{Runtime};
    BirdTestSupport::ScriptedInput Input;
    GameplayEventSystem Hub;
    // These pointers are not owned: the persistent scene holds the objects. Once a test destroys
    // the wall, Wall, WallReceiver and Detector must not be used again.
    PoopObjectPool* Pool = nullptr;
    PoopController* Controller = nullptr;
    HitReciever* WallReceiver = nullptr;
    PoopDetector* Detector = nullptr;
    Engine::GameObject* Wall = nullptr;
    Engine::Transform* Point = nullptr;
    // Impact positions as heard by the Listener object, in order of arrival.
    std::vector<Engine::Vector3> Pooped;
    std::vector<HitParams> WallHits;
    // Surface types that detectors reported through the hub, one entry per counted hit and not per
    // impact.
    std::vector<PoopableType> HubPooped;

    void SetUp() override
    {
        CreateSystems();
        Container.Bind<RaycastFactory>().FromInstance(*Factory);
        Container.Bind<IPlayerInputFacade, BirdTestSupport::ScriptedInput>().FromInstance(Input);
        Container.Bind<GameplayEventSystem>().FromInstance(Hub);
        auto services = Spawn(R"({"objects": [
            {"name": "Ticks", "components": [{"type": "PersistentUpdateService", "maxRegularUpdateCount": 64,
              "maxFixedUpdateCount": 64, "maxLateUpdateCount": 64}]},
            {"name": "Events", "components": [{"type": "QueriedEventSystem"}]}]})");
        // Spawn returns the roots in document order, so index 0 is Ticks and index 1 is Events.
        Container.Bind<PersistentUpdateService>().FromInstance(*services[0]->GetComponent<PersistentUpdateService>());
        Container.Bind<Velmora::QES::QueriedEventSystem>().FromInstance(
            *services[1]->GetComponent<Velmora::QES::QueriedEventSystem>());
        auto pools = Spawn(PoolDocument().dump().c_str());
        Container.Bind<ObjectPoolMaster>().FromInstance(*pools[0]->GetComponent<ObjectPoolMaster>());
        // The pool component sits on the child PoopPool, not on the root that carries the master.
        Pool = pools[0]->GetComponentInChildren<PoopObjectPool>();
        // The ground's top is at y = 0 (-0.5 plus half of 1). The wall spans y 0 to 2 and x -1 to
        // 1, and the pedestrian's top is also at y = 2. The shooting point is turned 90 degrees
        // about x, so its forward axis points straight down from y = 6 onto the wall.
        auto world = Spawn(R"({"objects": [
            {"name": "Ground", "layer": 6, "transform": {"position": [0, -0.5, 0]},
             "components": [{"type": "BoxCollider", "size": [100, 1, 100]}]},
            {"id": 1, "name": "Wall", "transform": {"position": [0, 1, 0]}, "components": [
              {"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider", "size": [2, 2, 2]},
              {"type": "HitReciever"}, {"type": "PoopDetector", "_poopableType": "Statue"}]},
            {"name": "Pedestrian", "layer": 10, "transform": {"position": [10, 1, 0]},
             "components": [{"type": "BoxCollider", "size": [1, 2, 1]}]},
            {"name": "Listener", "transform": {"position": [3, 0, 0]},
             "components": [{"type": "QESReceiver", "_events": ["PoopedEventMessage"]}]},
            {"id": 2, "name": "Bird", "transform": {"position": [0, 6, 0]}, "components": [
              {"type": "PoopController", "_shootingPoint": {"ref": 3, "component": "Transform"}}],
             "children": [{"id": 3, "name": "ShootingPoint", "transform": {"rotation": [90, 0, 0]}}]}]})");
        // The indices follow the order in the document above: Ground 0, Wall 1, Pedestrian 2,
        // Listener 3, Bird 4. The "id" values only serve references, so a new object put before
        // these shifts the indices.
        Wall = world[1];
        WallReceiver = Wall->GetComponent<HitReciever>();
        Detector = Wall->GetComponent<PoopDetector>();
        Controller = world[4]->GetComponent<PoopController>();
        Point = world[4]->GetTransform().GetChild(0);
        WallReceiver->OnHit.Subscribe([this](HitParams hit) { WallHits.push_back(hit); });
        Hub.OnPooped.Subscribe([this](PoopableType type) { HubPooped.push_back(type); });
        // The cast relies on the subscription being for PoopedEventMessage alone. The position is
        // copied out, so nothing depends on how long the message lives.
        world[3]->GetComponent<Velmora::QES::QESReceiver>()->Subscribe<Velmora::QES::PoopedEventMessage>(
            [this](Velmora::QES::QESEventMessage& message)
            { Pooped.push_back(static_cast<Velmora::QES::PoopedEventMessage&>(message).poopedPosition); });
        Frame();
    }

    // The pool refers to its elements and each dropping refers back to the pool (id 11), so they
    // all have to be in one document. Ids 20 to 22 are the droppings, 30 the splash, 31 and 32 the
    // blobs and 33 the effect.
    static nlohmann::json PoolDocument()
    {
        nlohmann::json poops = nlohmann::json::array();
        nlohmann::json children = nlohmann::json::array();
        for (int i = 0; i < 3; ++i)
        {
            poops.push_back({{"ref", 20 + i}, {"component", "PoopLogic"}});
            // Droppings are on layer 11 and their mask, ~(1 << 11), takes in the other layers, so
            // they never hit each other. The character mask, 1 << 10, matches the pedestrian's
            // layer.
            children.push_back({{"id", 20 + i},
                                {"name", "Poop" + std::to_string(i)},
                                {"active", false},
                                {"layer", 11},
                                {"components",
                                 {{{"type", "PoopLogic"},
                                   {"_objectPool", {{"ref", 11}, {"component", "PoopObjectPool"}}},
                                   {"_movementSpeed", 1},
                                   {"_addGravity", true},
                                   {"_disableOnCollision", true},
                                   {"_layerMask", ~(1 << 11)},
                                   {"_characterLayerMask", 1 << 10}}}}});
        }
        auto decal = [](int id, const char* name) {
            return nlohmann::json{{"id", id}, {"name", name}, {"active", false}, {"children", {{{"name", "Quad"}}}}};
        };
        // The names differ because Find returns the first match; with two objects called Blob a
        // test couldn't tell which one it got.
        children.push_back(decal(30, "Splash"));
        children.push_back(decal(31, "Blob"));
        children.push_back(decal(32, "Blob2"));
        children.push_back(
            {{"id", 33}, {"name", "SplashFX"}, {"active", false}, {"components", {{{"type", "ParticleSystem"}}}}});
        // In these brace lists a list made up only of string-and-value pairs becomes an object and
        // anything else an array, so the extra pair of braces around a single object makes an
        // array of one. Dropping it changes the document's shape without a compile error.
        return {{"objects",
                 {{{"id", 10},
                   {"name", "Pools"},
                   {"components", {{{"type", "ObjectPoolMaster"}}}},
                   {"children",
                    {{{"id", 11},
                      {"name", "PoopPool"},
                      {"components",
                       {{{"type", "PoopObjectPool"},
                         {"_poops", poops},
                         {"_poopSplashes", {{{"ref", 30}, {"component", "Transform"}}}},
                         {"_poopBlobs",
                          {{{"ref", 31}, {"component", "Transform"}}, {{"ref", 32}, {"component", "Transform"}}}},
                         {"_poopSplashFX", {{{"ref", 33}, {"component", "ParticleSystem"}}}}}}},
                      {"children", children}}}}}}}};
    }

    std::vector<Engine::GameObject*> Spawn(const char* text)
    {
        // Injection has to stay between BeginBatch and EndBatch, after the whole document exists.
        Runtime.Behaviours().BeginBatch();
        auto roots = Engine::SceneSerializer::Instantiate(nlohmann::json::parse(text), "test.json", PersistentScene(),
                                                          nullptr, Runtime.Assets());
        for (Engine::GameObject* root : roots)
            Container.InjectGameObject(*root);
        Runtime.Behaviours().EndBatch(roots);
        return roots;
    }

    // Pool elements are inactive roots between uses.
    Engine::GameObject* Find(const char* name)
    {
        // Only roots are searched, so children such as ShootingPoint are not found. PoolDocument
        // nests the pooled objects under PoopPool; they are found here because they have left that
        // parent by the time a test looks.
        for (Engine::GameObject* root : PersistentScene().RootObjects())
            if (root->GetName() == name)
                return root;
        return nullptr;
    }
    // Seconds become whole frames at 60 per second. Adding 0.5 rounds to the nearest, so 0.3 s
    // gives 18 frames even if the product falls just short of 18.
    void Run(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
    // The objects go here, in the destructor's body, while the container, Input and Hub still
    // exist; members are destroyed only after it.
    ~PoopWorld() override { PersistentScene().DestroyAll(); }
};

} // namespace PoopTestSupport
