#pragma once
// A runtime with physics, the job manager and the overlap factory, plus helpers that place ropes, bodies
// and frame-pass probes, for the rope package's tests. Test thread only.

#include "game/GeneralTools/RaycastFactory/BatchedQueryFactoryFixture.h"

#include "GeneralTools/OverlapSphereFactory/OverlapSphereFactory.h"
#include "Plugins/Ropes/IRopeJobAssigner.h"
#include "Plugins/Ropes/IRopeUpdatePreProcessor.h"
#include "Plugins/Ropes/Rope.h"
#include "Plugins/Ropes/RopeConnection.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"

#include <functional>
#include <vector>

namespace TestSupport
{

// Runs code in the frame pass after the rope manager (order 0) has scheduled the steps.
class AfterRopesProbe final : public Engine::Behaviour
{
public:
    static constexpr int ExecutionOrder = 5;
    void Update() override { OnUpdate(); }
    std::function<void()> OnUpdate = [] {};
};

// A rope pre-processor that runs the given code.
class RopeProbePreProcessor final : public Engine::Behaviour, public Velmora::Cordelle::IRopeUpdatePreProcessor
{
public:
    void Initialize(Velmora::Cordelle::Rope&) override {}
    void PreProcessRope(Velmora::Cordelle::Rope& rope) override { OnPreProcess(rope); }
    std::function<void(Velmora::Cordelle::Rope&)> OnPreProcess = [](Velmora::Cordelle::Rope&) {};
};

// A job assigner that runs the given code right after its rope scheduled its step and before the flush
// starts it, when the rope's buffers hold what the step will start from.
class RopeProbeJobAssigner final : public Velmora::Cordelle::IRopeJobAssigner
{
public:
    Engine::JobHandle ScheduleRopeJob(Velmora::Cordelle::Rope& rope, const Engine::JobHandle& previousHandle) override
    {
        OnSchedule(rope);
        return previousHandle;
    }
    std::function<void(Velmora::Cordelle::Rope&)> OnSchedule = [](Velmora::Cordelle::Rope&) {};
};

class RopeFixture : public BatchedQueryFactoryFixture<OverlapSphereFactory>
{
protected:
    RopeFixture() { CreateSystems(); }

    // A rope over `points` (world space: its object sits at the origin); `setup` runs before it wakes.
    Velmora::Cordelle::Rope&
    MakeRope(const std::vector<Engine::Vector3>& points,
             const std::function<void(Engine::GameObject&, Velmora::Cordelle::Rope&)>& setup = {})
    {
        Runtime.Behaviours().BeginBatch();
        Engine::GameObject& go = PersistentScene().CreateGameObject("Rope");
        auto* rope = go.AddComponent<Velmora::Cordelle::Rope>();
        rope->spawnPoints = points;
        rope->Construct(Factory);
        if (setup)
            setup(go, *rope);
        Runtime.Behaviours().EndBatch({&go});
        return *rope;
    }

    // A connection on the rope's object, listed as its pre-processor.
    static Velmora::Cordelle::RopeConnection& Connect(Engine::GameObject& go, Velmora::Cordelle::Rope& rope,
                                                      Velmora::Cordelle::RopeConnectionType type, float location)
    {
        auto* connection = go.AddComponent<Velmora::Cordelle::RopeConnection>();
        connection->type = type;
        connection->ropeLocation = location;
        rope.ropePreProcessors.emplace_back(connection);
        return *connection;
    }

    Engine::Transform& MakePoint(const Engine::Vector3& position)
    {
        Engine::GameObject& go = PersistentScene().CreateGameObject("Anchor");
        go.GetTransform().SetPosition(position);
        return go.GetTransform();
    }

    // A box of `size` at `position`; with mass above 0 a dynamic body.
    Engine::Rigidbody* MakeBox(const Engine::Vector3& position, const Engine::Vector3& size, float mass,
                               bool useGravity = true)
    {
        Runtime.Behaviours().BeginBatch();
        Engine::GameObject& go = PersistentScene().CreateGameObject("Box");
        go.GetTransform().SetPosition(position);
        go.AddComponent<Engine::BoxCollider>()->SetSize(size);
        Engine::Rigidbody* body = nullptr;
        if (mass > 0.0f)
        {
            body = go.AddComponent<Engine::Rigidbody>();
            body->SetMass(mass);
            body->SetUseGravity(useGravity);
        }
        Runtime.Behaviours().EndBatch({&go});
        return body;
    }

    AfterRopesProbe& MakeProbe()
    {
        Runtime.Behaviours().BeginBatch();
        Engine::GameObject& go = PersistentScene().CreateGameObject("Probe");
        auto* probe = go.AddComponent<AfterRopesProbe>();
        Runtime.Behaviours().EndBatch({&go});
        return *probe;
    }
};

} // namespace TestSupport
