#pragma once
// A distance-check world with a moving player presence area, and objects that carry an agent, an
// activity controller, bodies, and recording handlers and blockers.

#include "../DistanceCheckSystem/DistanceCheckFixture.h"

#include "GeneralTools/ActivityController/ActivityPhysics.h"
#include "GeneralTools/ActivityController/IActivationHandler.h"
#include "GeneralTools/ActivityController/IDeactivationBlocker.h"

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
