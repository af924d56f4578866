/*
 * Assembles the world in a fixed order: systems and tick service, then the bird with its grabber,
 * then the key and the lock, and one frame to settle. Each stage binds what the next may ask the
 * container for, as Spawn injects its objects before their batch ends. The tests steer the socket
 * by splicing JSON fragments into the world's text. The pointers are null until Build has run and
 * do not own their objects; the scene does, and the destructor empties it.
 */
#pragma once
// A paw (the real grabber), a key and a lock (with its preview's outline and fill) with real physics, the batched
// overlap factory on inline jobs and the tick service, for the socket tests. The lock's socket is named by the test.
// Test thread only.

#include "game/GeneralTools/RaycastFactory/BatchedQueryFactoryFixture.h"

#include "GeneralTools/OverlapSphereFactory/OverlapSphereFactory.h"
#include "GeneralTools/PersistentUpdater/PersistentUpdateService.h"
#include "GrabSystem/Grips/GripBase.h"
#include "GrabSystem/HandAttractor.h"
#include "GrabSystem/Managers/HandsGrabber.h"
#include "GrabSystem/Pickup.h"
#include "Sockets/Sockets/SocketBase.h"
#include "Sockets/Sockets/Socketable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/di/DiContainer.h"
#include "engine/serialization/SceneSerializer.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace TestSupport
{

class SocketWorld : public BatchedQueryFactoryFixture<OverlapSphereFactory>
{
protected:
    Engine::DiContainer Container{Runtime};
    PersistentUpdateService* Ticks = nullptr;
    HandsGrabber* Grabber = nullptr;
    Engine::Transform* Controller = nullptr;
    Pickup* Key = nullptr;
    GripBase* KeyGrip = nullptr;
    Socketable* KeySocketable = nullptr;
    SocketBase* Lock = nullptr;

    // The lock's object is id 20. The paw's controller sits at (0, 1, -3.5); the lock's sphere (radius 0.4) around (0,
    // 1, -3.3).
    // `moreObjects` are further objects of the world's file, each with a leading comma; they may name the key and lock.
    void Build(const std::string& socketComponent, const std::string& keyExtras = "",
               const std::string& socketExtras = "", const std::string& moreObjects = "")
    {
        CreateSystems();
        // With no workers the jobs run on the test thread, so results do not depend on thread
        // timing.
        Runtime.Jobs().SetJobWorkerCount(0);
        Runtime.Behaviours().BeginBatch();
        Engine::GameObject& go = PersistentScene().CreateGameObject("Ticks");
        Ticks = go.AddComponent<PersistentUpdateService>();
        Ticks->SetCapacities(64, 64, 64);
        // Bound before the first injection: both InjectGameObject and Spawn resolve from this
        // container.
        Container.Bind<PersistentUpdateService>().FromInstance(*Ticks);
        Container.Bind<OverlapSphereFactory>().FromInstance(*Factory);
        Container.InjectGameObject(go);
        Runtime.Behaviours().EndBatch({&go});
        // The roots come back in file order, so the bird is index 2 after the floor and the
        // camera. The bird stands at z -4 and its controller 0.5 ahead, which gives -3.5. The
        // floor box is 1 high and centred at -0.5, so its top is at height 0.
        auto bird = Spawn(R"({"objects": [
            {"name": "Floor", "transform": {"position": [0, -0.5, 0]}, "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
            {"name": "Camera", "tag": "MainCamera", "transform": {"position": [0, 1, -6]}, "components": [{"type": "Camera"}]},
            {"id": 1, "name": "Bird", "transform": {"position": [0, 0, -4]}, "components": [
              {"type": "HandsGrabber", "_controllerRight": {"ref": 2}, "_handGoalRight": {"ref": 2},
               "_handAttractorRight": {"ref": 3, "component": "HandAttractor"}, "_legsRig": {"ref": 1}}],
             "children": [
              {"id": 2, "name": "Controller", "transform": {"position": [0, 1, 0.5]}},
              {"id": 3, "name": "Attractor", "transform": {"position": [0, 1, 0.3]}, "components": [
                {"type": "HandAttractor", "_hand": {"ref": 2}, "_gripLayerMask": 512, "_SphereCastDistance": 10}]}]}]})");
        Grabber = bird[2]->GetComponent<HandsGrabber>();
        Controller = bird[2]->GetTransform().Find("Controller");
        // The attractor is handed its grabber directly; the other four arguments are null in this
        // world.
        bird[2]
            ->GetTransform()
            .Find("Attractor")
            ->GetGameObject()
            .GetComponent<HandAttractor>()
            ->Construct(Grabber, nullptr, nullptr, nullptr, nullptr);
        // The grabber exists only once the bird is spawned, so it is bound here, between the two
        // spawns, in time for the key and the lock.
        Container.Bind<HandsGrabber>().FromInstance(*Grabber);
        // The fragments land in different places, which sets their commas. keyExtras follows the
        // last member of the Socketable and starts with one, as in `, "_autoAttachDistance": 0.1`.
        // socketExtras stands before "_supportedSocketables" and ends with one. Any of them may be
        // empty. The tip is 0.1 ahead of the key's origin, so with both unrotated a key attached
        // at z -3.25 has its origin at -3.35.
        const std::string text = R"({"objects": [
            {"id": 10, "name": "Key", "layer": 9, "transform": {"position": [3, 0.5, 0]}, "components": [
              {"type": "Rigidbody", "useGravity": false}, {"type": "BoxCollider", "size": [0.1, 0.1, 0.3]},
              {"type": "Pickup", "IsAttractable": true, "AttachTime": 0.1, "_mainGrip": {"ref": 10, "component": "GripBase"}}, {"type": "GripBase"},
              {"type": "Socketable", "_type": "CageKey", "_socketAttachPoint": {"ref": 11})" +
                                 keyExtras + R"(}],
             "children": [{"id": 11, "name": "Tip", "transform": {"position": [0, 0, 0.1]}}]},
            {"id": 20, "name": "Lock", "transform": {"position": [0, 1, -3.3]}, "components": [
              {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
              {"type": ")" + socketComponent +
                                 R"(", )" + socketExtras + R"( "_supportedSocketables": ["CageKey"],
               "_detectorArea": {"ref": 21, "component": "SphereCollider"}, "_pickupLayerMask": 512,
               "_attachPoint": {"ref": 22}},
              {"type": "SocketPreview", "_outline": {"ref": 23}, "_fill": {"ref": 24}}],
             "children": [
              {"id": 21, "name": "Detector", "components": [{"type": "SphereCollider", "radius": 0.4, "isTrigger": true}]},
              {"id": 22, "name": "AttachPoint", "transform": {"position": [0, 0, 0.05]}},
              {"id": 23, "name": "Outline"}, {"id": 24, "name": "Fill"}]})" +
                                 moreObjects + "]}";
        auto world = Spawn(text.c_str());
        // Key and lock stay at indices 0 and 1 whatever moreObjects adds, because that text comes
        // after them.
        Key = world[0]->GetComponent<Pickup>();
        KeyGrip = world[0]->GetComponent<GripBase>();
        KeySocketable = world[0]->GetComponent<Socketable>();
        Lock = world[1]->GetComponent<SocketBase>();
        Frame();
    }

    // Creates the objects of one JSON text and returns its roots in file order. Injection happens
    // inside the batch, so dependencies are there before EndBatch gets the roots. Ids are resolved
    // per text: the bird's 1 to 3 cannot be referred to from the key's world. Malformed text, such
    // as a misplaced comma in a fragment, makes json::parse throw.
    std::vector<Engine::GameObject*> Spawn(const char* text)
    {
        Runtime.Behaviours().BeginBatch();
        auto roots = Engine::SceneSerializer::Instantiate(nlohmann::json::parse(text), "test.json", PersistentScene(),
                                                          nullptr, Runtime.Assets());
        for (Engine::GameObject* root : roots)
            Container.InjectGameObject(*root);
        Runtime.Behaviours().EndBatch(roots);
        return roots;
    }

    // Looks at the right paw alone; an empty paw gives false. Needs Build to have set the grabber.
    bool Holds(const Pickup* pickup) const
    {
        const GripBase* held = Grabber->GrabbedGripRight();
        return held != nullptr && held->GetPickup() == pickup;
    }

    // World position of the key's attach point.
    Engine::Vector3 KeyTip() const { return KeySocketable->SocketAttachPoint()->GetPosition(); }
    bool Shown(std::string_view preview) const
    {
        return Lock->GetTransform().Find(preview)->GetGameObject().ActiveInHierarchy();
    }
    // Starts at (0, 1, -3.25), 0.05 in front of the lock's centre, and is read anew on each call,
    // so it follows a moved lock.
    Engine::Vector3 LockPoint() const { return Lock->GetTransform().Find("AttachPoint")->GetPosition(); }

    // The body runs before the container and the base fixture are destroyed, so components can
    // still reach their services while they go.
    ~SocketWorld() override { PersistentScene().DestroyAll(); }
};

} // namespace TestSupport
