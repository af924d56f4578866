#pragma once
// A distance-check world with a moving player presence area, and objects that carry an agent, an
// activity controller, bodies, and recording handlers and blockers.

#include "../DistanceCheckSystem/DistanceCheckFixture.h"

#include "GeneralTools/ActivityController/ActivityPhysics.h"
#include "GeneralTools/ActivityController/IActivationHandler.h"
#include "GeneralTools/ActivityController/IDeactivationBlocker.h"

#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"

#include <string>
#include <vector>

namespace TestSupport
{

class RecordingHandler : public Engine::Behaviour, public IActivationHandler
{
public:
    std::vector<std::string> Calls;
    Engine::Ref<ActivityRigidbody> LastUpdatedBody;
    void OnActivateObject() override { Calls.push_back("activate"); }
    void OnDeactivateObject() override { Calls.push_back("deactivate"); }
    void OnRigidbodyUpdated(ActivityRigidbody& newRigidbody) override
    {
        Calls.push_back("rigidbody");
        LastUpdatedBody = &newRigidbody;
    }
};

class SwitchBlocker : public Engine::Behaviour, public IDeactivationBlocker
{
public:
    bool Allow = false;
    int Asked = 0;
    bool IsCanBeDeactivated() override
    {
        ++Asked;
        return Allow;
    }
};

// Reads one link's articulation when the object wakes and when it falls asleep: the state the
// controller saves is the one of the sleep call, the one it restored is that of the wake call.
class JointSnapshot : public Engine::Behaviour, public IActivationHandler
{
public:
    struct State
    {
        std::vector<float> Positions;
        std::vector<float> Velocities;
        Engine::Vector3 LinkPosition{0.0f};
    };
    Engine::Ref<Engine::ArticulationBody> Link;
    State AtSleep;
    State AtWake;
    void OnActivateObject() override { Take(AtWake); }
    void OnDeactivateObject() override { Take(AtSleep); }
    void OnRigidbodyUpdated(ActivityRigidbody&) override {}

private:
    void Take(State& state) const
    {
        Link->GetJointPositions(state.Positions);
        Link->GetJointVelocities(state.Velocities);
        state.LinkPosition = Link->GetTransform().GetPosition();
    }
};

class ActivityFixture : public DistanceCheckFixture
{
protected:
    void SetUp() override
    {
        Runtime.AddSubsystem(std::make_unique<Engine::PhysicsSystem>(Runtime));
        DistanceCheckFixture::SetUp();
    }

    // A body that floats where it is put: without gravity its velocity is what the test gives it.
    Engine::Rigidbody* AddBody(Engine::GameObject& go)
    {
        auto* body = go.AddComponent<Engine::Rigidbody>();
        body->SetUseGravity(false);
        return body;
    }

    // A fixed base on `go`, an arm hinged to it about z whose centre is one metre out along +x, and a hand
    // fixed to the arm's end. No gravity: the arm keeps the joint speed a test gives it.
    struct Hinge
    {
        Engine::ArticulationBody* Root = nullptr;
        Engine::ArticulationBody* Arm = nullptr;
        Engine::ArticulationBody* Hand = nullptr;
    };
    Hinge AddHinge(Engine::GameObject& go)
    {
        Hinge hinge;
        const Engine::Vector3 origin = go.GetTransform().GetPosition();
        go.AddComponent<Engine::BoxCollider>()->SetSize(Engine::Vector3(0.2f));
        hinge.Root = go.AddComponent<Engine::ArticulationBody>();
        hinge.Root->SetImmovable(true);
        hinge.Root->SetAngularDamping(0.0f);
        Engine::GameObject& arm = Child(go, "Arm");
        arm.GetTransform().SetPosition(origin + Engine::Vector3(1.0f, 0.0f, 0.0f));
        arm.AddComponent<Engine::BoxCollider>()->SetSize(Engine::Vector3(0.4f, 0.2f, 0.2f));
        hinge.Arm = arm.AddComponent<Engine::ArticulationBody>();
        hinge.Arm->SetJointType(Engine::ArticulationJointType::RevoluteJoint);
        hinge.Arm->SetAnchorPosition(Engine::Vector3(-1.0f, 0.0f, 0.0f));
        hinge.Arm->SetAnchorRotation(Engine::FromToRotation(Engine::Vectors::Right, Engine::Vectors::Forward));
        hinge.Arm->SetUseGravity(false);
        Engine::GameObject& hand = Child(arm, "Hand");
        hand.GetTransform().SetPosition(origin + Engine::Vector3(2.0f, 0.0f, 0.0f));
        hand.AddComponent<Engine::BoxCollider>()->SetSize(Engine::Vector3(0.2f));
        hinge.Hand = hand.AddComponent<Engine::ArticulationBody>();
        hinge.Hand->SetUseGravity(false);
        return hinge;
    }

    static constexpr int PropAgentType = 2;
    static constexpr int PlayerZone = 5;
    static Engine::Vector3 Far() { return {500.0f, 0.0f, 0.0f}; }

    // The player's presence: a sphere of radius 5 that the test moves around.
    DistanceCheckArea* MakePlayerArea(Engine::Vector3 position, AreaFunction function = AreaFunction::None,
                                      int zone = PlayerZone, const std::string& name = "PlayerArea")
    {
        return &MakeArea(name, AreaFormType::Sphere, position, {10, 10, 10}, zone, function);
    }

    // An inactive object at `position` with an agent; the caller adds its controller and activates it.
    Engine::GameObject& MakeProp(const std::string& name, Engine::Vector3 position, bool collectAreas = false)
    {
        Engine::GameObject& go = PersistentScene().CreateGameObject(name);
        go.SetActive(false);
        go.GetTransform().SetPosition(position);
        auto* agent = go.AddComponent<DistanceCheckAgent>();
        agent->agentType.Value = PropAgentType;
        agent->collectAreas = collectAreas;
        agent->Construct(*System);
        return go;
    }

    Engine::GameObject& Child(Engine::GameObject& parent, const std::string& name)
    {
        return PersistentScene().CreateGameObject(name, &parent.GetTransform());
    }

    // Two frames: the sample and the chain, then the events.
    void Settle() { Frames(2); }
    void WaitSeconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f) + 2); }
};

} // namespace TestSupport
