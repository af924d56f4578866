/*
 * Builds a small playable bird for tests: JSON for a ground box and a bird is instantiated,
 * injected from a container and returned as live components. A test calls SpawnBird with its state
 * entries, drives the bird through the fields of Input, and moves time on with Run. The input,
 * debug service and event hub are members of the fixture, so the test and the injected components
 * work on the same objects. Bird fixes the ids 1 to 5, and the references inside its document
 * depend on them.
 */
#pragma once
// A bird body on a ground box in the persistent scene, built from a small document, with a scripted input
// facade and the real debug service and event hub bound for injection. Frames step real Bullet physics.

#include "support/RuntimeFixture.h"

#include "GameSystems/DebugService/DebugService.h"
#include "GameSystems/EventSystem/GameplayEventSystem.h"
#include "Player/Input/IPlayerInputFacade.h"
#include "Player/LocomotionSystem/Locomotion.h"

#include "engine/core/GameObject.h"
#include "engine/di/DiContainer.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serialization/SceneSerializer.h"

#include <nlohmann/json.hpp>

namespace BirdTestSupport
{

// Input set by the test: axes as fields, presses raised by the test.
class ScriptedInput final : public IPlayerInputFacade
{
public:
    // Hands out the event itself by reference, so invoking Input.Grab in a test reaches whoever
    // subscribed through the facade.
    Engine::Event<>& GrabPressed() override { return Grab; }
    Engine::Event<>& JumpPressed() override { return Jump; }
    Engine::Event<>& HitPressed() override { return Hit; }
    Engine::Event<>& HitReleased() override { return HitUp; }
    Engine::Event<>& SprintPressed() override { return Sprint; }
    Engine::Event<>& ThrowPressed() override { return Throw; }
    Engine::Event<>& ScopePressed() override { return Scope; }
    Engine::Event<>& PoopPressed() override { return Poop; }
    Engine::Event<>& FlyPressed() override { return Fly; }
    Engine::Vector2 MovementInput() const override { return Movement; }
    Engine::Vector2 CameraInput() const override { return Camera; }
    // Stays false even after a test raises Sprint; a sprint shows only as an event.
    bool IsSprintPressed() const override { return false; }
    // Counts calls rather than holding a state: Disable leaves the number alone, so two enables
    // with a disable between them read 2.
    void Enable() override { ++Enables; }
    void Disable() override {}

    Engine::Event<> Grab, Jump, Hit, HitUp, Sprint, Throw, Scope, Poop, Fly;
    // Keeps its value over the frames until the test writes another, like a held stick.
    Engine::Vector2 Movement{0.0f};
    Engine::Vector2 Camera{0.0f};
    int Enables = 0;
};

class BirdBodyFixture : public TestSupport::RuntimeFixture
{
protected:
    // Layer indices, not masks. A mask needs the shift, as in 1 << 6 = 64, which leaves out the
    // player's layer 7.
    static constexpr int GroundLayer = 6;
    static constexpr int PlayerLayer = 7;

    // A reference only: ownership goes to Runtime with the unique_ptr. As the first member it is
    // set up before the container and the services.
    Engine::PhysicsSystem& Physics = Runtime.AddSubsystem(std::make_unique<Engine::PhysicsSystem>(Runtime));
    Engine::DiContainer Container{Runtime};
    ScriptedInput Input;
    DebugService Debug;
    GameplayEventSystem Hub;

    BirdBodyFixture()
    {
        // Bound under the interface, so components that ask for IPlayerInputFacade get the very
        // object the test scripts.
        Container.Bind<IPlayerInputFacade, ScriptedInput>().FromInstance(Input);
        Container.Bind<DebugService>().FromInstance(Debug);
        Container.Bind<GameplayEventSystem>().FromInstance(Hub);
    }
    // The scene's components let go of the services before the services go, as a scene does in the game.
    ~BirdBodyFixture() override { PersistentScene().DestroyAll(); }

    std::vector<Engine::GameObject*> Spawn(const nlohmann::json& document)
    {
        // Injection has to stay between BeginBatch and EndBatch, so that the roots handed to
        // EndBatch already have their services.
        Runtime.Behaviours().BeginBatch();
        auto roots =
            Engine::SceneSerializer::Instantiate(document, "test.json", PersistentScene(), nullptr, Runtime.Assets());
        for (Engine::GameObject* root : roots)
            Container.InjectGameObject(*root);
        Runtime.Behaviours().EndBatch(roots);
        return roots;
    }

    static nlohmann::json Ground()
    {
        // The box is 1 high and centred at -0.5, so its top lies at y = 0, the bird's default
        // height. It reaches 30 to each side of the origin.
        return {{"name", "Ground"},
                {"layer", GroundLayer},
                {"transform", {{"position", {0, -0.5, 0}}}},
                {"components", nlohmann::json::array({{{"type", "BoxCollider"}, {"size", {60, 1, 60}}}})}};
    }

    // The bird's root (id 1) with a body capsule, a belly capsule (id 2), a ground point (id 3), a rig (id 4)
    // and a camera pivot (id 5); `states` are component entries added to the root and run in that order;
    // `locomotion` adds fields to the body's Locomotion; `extra` are further components of the root.
    static nlohmann::json Bird(const nlohmann::json& states,
                               const nlohmann::json& locomotion = nlohmann::json::object(),
                               Engine::Vector3 position = {0.0f, 0.0f, 0.0f},
                               const nlohmann::json& extra = nlohmann::json::array())
    {
        nlohmann::json list = nlohmann::json::array();
        // Each state becomes a reference to the component of that type on id 1, so every entry
        // needs a "type" key, and two entries of one type would give identical references.
        for (const nlohmann::json& state : states)
            list.push_back({{"ref", 1}, {"component", state["type"]}});
        nlohmann::json body = {{"type", "Locomotion"},
                               {"states", list},
                               {"groundMask", 1 << GroundLayer},
                               {"_cameraUpDownRange", 30},
                               {"locomotionRig", {{"ref", 4}, {"component", "NonVrLocomotionRig"}}},
                               {"rigidbody", {{"ref", 1}, {"component", "Rigidbody"}}},
                               {"bodyCollider", {{"ref", 1}, {"component", "CapsuleCollider"}}},
                               {"bellyCollider", {{"ref", 2}, {"component", "CapsuleCollider"}}},
                               {"_playerCamera", {{"ref", 5}}}};
        // Replaces defaults of the same name, whole values at a time: {"groundMask", 0} leaves 0
        // instead of 64. It must run before body is copied into the components below.
        body.update(locomotion);
        // With the minimum of both frictions taken, 0 wins against any ground, so contact does not
        // brake the capsules.
        const nlohmann::json slippery = {{"dynamicFriction", 0}, {"staticFriction", 0}, {"frictionCombine", "Minimum"}};
        // The body capsule, 0.7 high around y = 0.35, spans 0 to 0.7: its lowest point is the
        // root's own origin.
        nlohmann::json components =
            nlohmann::json::array({{{"type", "Rigidbody"}, {"mass", 1}, {"useGravity", false}, {"constraints", 112}},
                                   {{"type", "CapsuleCollider"},
                                    {"center", {0, 0.35, 0}},
                                    {"radius", 0.22},
                                    {"height", 0.7},
                                    {"material", slippery}},
                                   body});
        for (const nlohmann::json& state : states)
            components.push_back(state);
        for (const nlohmann::json& component : extra)
            components.push_back(component);
        auto child = [](int id, const char* name, Engine::Vector3 at, nlohmann::json parts = nlohmann::json::array())
        {
            return nlohmann::json{{"id", id},
                                  {"name", name},
                                  {"layer", PlayerLayer},
                                  {"transform", {{"position", {at.x, at.y, at.z}}}},
                                  {"components", parts}};
        };
        // These ids must match the references in body (2, 4, 5) and in the rig (3). The belly
        // capsule spans y 0.05 to 0.45, ending just above the body's lowest point.
        nlohmann::json children = nlohmann::json::array(
            {child(2, "Belly", {0, 0, 0},
                   {{{"type", "CapsuleCollider"},
                     {"center", {0, 0.25, 0.04}},
                     {"radius", 0.0001},
                     {"height", 0.4},
                     {"material", slippery}}}),
             child(3, "GroundPoint", {0, 0.05f, 0}),
             child(4, "Head", {0, 0.52f, 0.12f}, {{{"type", "NonVrLocomotionRig"}, {"GroundPoint", {{"ref", 3}}}}}),
             child(5, "CameraPivot", {0, 0.8f, 0})});
        return {{"id", 1},
                {"name", "Bird"},
                {"layer", PlayerLayer},
                {"transform", {{"position", {position.x, position.y, position.z}}}},
                {"components", components},
                {"children", children}};
    }

    Velmora::VR::Locomotion::Locomotion& SpawnBird(const nlohmann::json& states,
                                                   const nlohmann::json& locomotion = nlohmann::json::object(),
                                                   Engine::Vector3 position = {0.0f, 0.0f, 0.0f},
                                                   const nlohmann::json& extra = nlohmann::json::array())
    {
        // The ground must stay first and the bird last, since roots.back() is taken as the bird
        // and its Locomotion is dereferenced unchecked. The returned reference holds until the
        // scene's objects are destroyed.
        auto roots = Spawn({{"objects", {Ground(), Bird(states, locomotion, position, extra)}}});
        return *roots.back()->GetComponent<Velmora::VR::Locomotion::Locomotion>();
    }

    // Rounds to the nearest frame at 60 a second: 0.33 s gives 19.8 + 0.5 = 20.3, so 20 frames,
    // where plain truncation would give 19.
    void Run(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
};

} // namespace BirdTestSupport
