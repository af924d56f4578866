/*
 * Holds the set-up that the physics tests share. The fixture registers a physics system first,
 * then Object makes a named object in the persistent scene, Box and Sphere put a collider on such
 * an object, and Body makes a collider's object dynamic. Steps then runs frames, and that is when
 * bodies move and contact callbacks arrive. The recorder is a separate behaviour that turns those
 * callbacks into strings, which a test can count by prefix.
 */
#pragma once
// A runtime with a PhysicsSystem on a manual clock: frames of one fixed step (0.02 s) each,
// helpers that place colliders and bodies, and a behaviour that records contact callbacks.

#include "support/RuntimeFixture.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <string>
#include <vector>

namespace PhysicsTest
{

// Records every contact callback as "phase:other" with the last collision seen.
class ContactRecorder : public Engine::Behaviour
{
public:
    std::vector<std::string> Events;
    Engine::Collision LastCollision;
    // Stay and exit callbacks overwrite LastCollision, so the values from the latest enter are
    // kept apart here.
    Engine::Vector3 EnterImpulse{0.0f};
    Engine::Vector3 EnterRelativeVelocity{0.0f};

    void OnCollisionEnter(const Engine::Collision& c) override
    {
        Record("collision-enter", c);
        EnterImpulse = c.impulse;
        EnterRelativeVelocity = c.relativeVelocity;
    }
    void OnCollisionStay(const Engine::Collision& c) override { Record("collision-stay", c); }
    void OnCollisionExit(const Engine::Collision& c) override { Record("collision-exit", c); }
    void OnTriggerEnter(Engine::Collider& other) override
    {
        Events.push_back("trigger-enter:" + other.GetGameObject().GetName());
    }
    void OnTriggerStay(Engine::Collider& other) override
    {
        Events.push_back("trigger-stay:" + other.GetGameObject().GetName());
    }
    void OnTriggerExit(Engine::Collider& other) override
    {
        Events.push_back("trigger-exit:" + other.GetGameObject().GetName());
    }

    // A longer prefix narrows the count: "collision-enter" counts all enters,
    // "collision-enter:Ball" those with Ball, but also those with an object called Ball2.
    int Count(const std::string& prefix) const
    {
        int n = 0;
        // Searching backwards from position 0 can match only at the start of the string, so this
        // tests for a prefix.
        for (const std::string& e : Events)
            n += e.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }

private:
    void Record(const char* phase, const Engine::Collision& c)
    {
        // A collision may carry no collider, and a question mark then stands in for the name so
        // the event is still counted.
        Events.push_back(std::string(phase) + ":" +
                         (c.collider != nullptr ? c.collider->GetGameObject().GetName() : "?"));
        LastCollision = c;
    }
};

class PhysicsFixture : public TestSupport::RuntimeFixture
{
protected:
    // A frame of this length runs exactly one fixed step, so fifty of them are one second.
    static constexpr float Dt = 0.02f;

    // Runs as the fixture is built, before a test can add a component, because colliders added to
    // a runtime without the system are left out. The runtime owns the system and this is only a
    // reference.
    Engine::PhysicsSystem& System = Runtime.AddSubsystem(std::make_unique<Engine::PhysicsSystem>(Runtime));

    Engine::GameObject& Object(const std::string& name, const Engine::Vector3& position = Engine::Vector3(0.0f))
    {
        Engine::GameObject& go = PersistentScene().CreateGameObject(name);
        go.GetTransform().SetPosition(position);
        return go;
    }
    // The size is the full edge length, so the default cube reaches 0.5 m from its centre.
    Engine::BoxCollider& Box(const std::string& name, const Engine::Vector3& position,
                             const Engine::Vector3& size = Engine::Vector3(1.0f))
    {
        auto* box = Object(name, position).AddComponent<Engine::BoxCollider>();
        box->SetSize(size);
        return *box;
    }
    Engine::SphereCollider& Sphere(const std::string& name, const Engine::Vector3& position, float radius = 0.5f)
    {
        auto* sphere = Object(name, position).AddComponent<Engine::SphereCollider>();
        sphere->SetRadius(radius);
        return *sphere;
    }
    // The body goes on the collider's own object. Angular drag is zero so that spin changes only
    // through contacts, joints and forces.
    Engine::Rigidbody& Body(Engine::Collider& collider, float mass = 1.0f, bool gravity = true)
    {
        auto* body = collider.GetGameObject().AddComponent<Engine::Rigidbody>();
        body->SetMass(mass);
        body->SetUseGravity(gravity);
        body->SetAngularDrag(0.0f);
        return *body;
    }
    // A flat static floor whose top is at y = 0.
    Engine::BoxCollider& Floor()
    {
        return Box("Floor", Engine::Vector3(0.0f, -0.5f, 0.0f), Engine::Vector3(40.0f, 1.0f, 40.0f));
    }

    void Steps(int count)
    {
        for (int i = 0; i < count; ++i)
            Frame(Dt);
    }
};

} // namespace PhysicsTest
