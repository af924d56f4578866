#include "game/Actors/Support/ActorSceneFixture.h"

#include "Actors/Modules/Attention/AttentionModule.h"
#include "Actors/Modules/Scripts/Base/Actor.h"
#include "Actors/Modules/Scripts/Base/ActorModule.h"
#include "Actors/Modules/StateMachine/Base/StateMachineModule.h"
#include "GameSystems/AudioManager/IListenerRigSource.h"
#include "NPC/States/ActorStates.h"
#include "NPC/States/IPlayerAreaSensor.h"
#include "NPC/States/Idle/IdleStateBase.h"
#include "NPC/States/Return/ReturnToIdleState.h"
#include "Sockets/Sockets/SocketBase.h"
#include "Sockets/Sockets/Socketable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/di/DiContainer.h"
#include "engine/di/MonoInstaller.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serialization/Archive.h"

using Velmora::Actors::AttentionModule;
using Velmora::Actors::StateMachineModule;
using Velmora::Zoo::Actors::ActorStates;
using Velmora::Zoo::Actors::IdleStateBase;
using Velmora::Zoo::Actors::IPlayerAreaSensor;

// A sensor the test drives by hand, bound in the actor's sub-container under the states' interface.
class IdleTestSensor final : public Velmora::Actors::ActorModuleOf<IdleTestSensor>, public IPlayerAreaSensor
{
public:
    using Interfaces = Engine::TypeList<IPlayerAreaSensor>;
    void InitializeModule() override {}
    void Serialize(Engine::Archive&) override {}
    Engine::Event<>& OnPlayerEnterArea() override { return Enter; }
    Engine::Event<>& OnPlayerExitArea() override { return Exit; }
    Engine::Event<>& OnPlayerDetected() override { return Detected; }
    Engine::Event<>& OnPlayerLost() override { return Lost; }
    bool IsPlayerInArea() const override { return InArea; }

    void PlayerEnters()
    {
        InArea = true;
        Enter.Invoke();
    }
    void PlayerLeaves()
    {
        InArea = false;
        Exit.Invoke();
    }

    Engine::Event<> Enter, Exit, Detected, Lost;
    bool InArea = false;
};
BIRDTOWN_REGISTER_COMPONENT(IdleTestSensor)

// The bird's rig as the idle states find it: this object's transform, bound for the scene.
class IdleTestBird final : public Engine::MonoInstaller, public IListenerRigSource
{
public:
    void InstallBindings(Engine::DiContainer& container) override
    {
        container.Bind<IListenerRigSource>().FromInstance(*this).NonLazy();
    }
    void Serialize(Engine::Archive&) override {}
    Engine::Transform* LocomotionRigTransform() override { return &GetTransform(); }
};
BIRDTOWN_REGISTER_COMPONENT(IdleTestBird)

namespace
{
// An idle pedestrian of the given template at (0, 0, 0) facing +x, with the test sensor, on a walkable
// slab with the path finder over it; the bird's rig stands at (0, 2, 8).
class IdleStatesTest : public TestSupport::ActorSceneFixture
{
protected:
    Velmora::Actors::Actor* Actor = nullptr;
    StateMachineModule* Machine = nullptr;
    IdleTestSensor* Sensor = nullptr;
    AttentionModule* Attention = nullptr;
    Engine::Transform* Bird = nullptr;

    void LoadIdler(const std::string& kind, const std::string& extra = "")
    {
        std::string objects = R"({"id": 10, "name": "Ground", "layer": 6, "transform": {"position": [0, -0.5, 0]},
              "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
            {"id": 11, "name": "Pathfinding", "components": [
              {"type": "PathFindingService", "graphs": [{"origin": [-20, 0, -20], "width": 40, "depth": 40,
                "nodeSize": 0.5, "scanHeight": 10, "walkableMask": 64, "obstacleMask": 1, "agentRadius": 0.3,
                "agentHeight": 1.8, "maxClimb": 0.4, "maxSlope": 45}]},
              {"type": "FunnelModifier"}, {"type": "PathfindingCalculatorService"}]},
            {"id": 12, "name": "Bird", "transform": {"position": [0, 2, 8]}},
            {"id": 13, "name": "Idler", "template": "templates/IdlePedestrian)" +
                              kind + R"(", "transform": {"rotation": [0, 90, 0]},
              "children": [{"name": "Sensor", "components": [{"type": "IdleTestSensor"}]}]})";
        if (!extra.empty())
            objects += "," + extra;
        std::string error;
        ASSERT_TRUE(LoadScene(objects, &error, true, {R"({"type": "IdleTestBird"})"})) << error;
        Frame();
        Actor = Find<Velmora::Actors::Actor>("Idler");
        ASSERT_NE(Actor, nullptr);
        Machine = &Actor->GetModule<StateMachineModule>();
        Sensor = &Actor->GetModule<IdleTestSensor>();
        Attention = &Actor->GetModule<AttentionModule>();
        Bird = &Find<IdleTestBird>("Installers")->GetTransform();
    }

    IdleStateBase& Idle() { return *dynamic_cast<IdleStateBase*>(Machine->IdleState()); }
    Engine::Vector3 RootPosition() { return Actor->GetTransform().GetPosition(); }
};
} // namespace

TEST_F(IdleStatesTest, TheIdlePointIsWhereTheActorStoodAndStaysThereWhenItWalksAway)
{
    LoadIdler("Standing");
    EXPECT_TRUE(Machine->IsState(ActorStates::IdleStanding)) << "the idle kind is also the first state";
    EXPECT_TRUE(Idle().HasStartedOnce());
    Engine::Transform* point = Idle().TargetPoint();
    ASSERT_NE(point, nullptr);
    EXPECT_LT(Engine::Distance(point->GetPosition(), Engine::Vector3(0.0f)), 1e-4f);
    EXPECT_GT(Engine::Dot(point->Forward(), Engine::Vector3(1, 0, 0)), 0.99f) << "facing the way it stood";
    Actor->GetTransform().SetPosition({5.0f, 0.0f, 0.0f});
    EXPECT_LT(Engine::Distance(point->GetPosition(), Engine::Vector3(0.0f)), 1e-4f);
}

TEST_F(IdleStatesTest, TheActorLooksAtTheBirdWhileSeenInTheAreaAndStopsWithTheState)
{
    LoadIdler("Standing");
    Sensor->Detected.Invoke();
    EXPECT_EQ(Attention->Target(), nullptr) << "detection counts only after an area entry";
    Sensor->PlayerEnters();
    Sensor->Detected.Invoke();
    EXPECT_EQ(Attention->Target(), Bird);
    Sensor->Lost.Invoke();
    EXPECT_EQ(Attention->Target(), nullptr);
    Sensor->Detected.Invoke();
    Sensor->PlayerLeaves();
    EXPECT_FALSE(Idle().IsWatchingDetection());

    // The state ends with the bird inside the area: the look at the bird ends with it.
    Sensor->PlayerEnters();
    Sensor->PlayerEnters();
    EXPECT_EQ(Sensor->Detected.HandlerCount(), 1u) << "a second entry adds no second look";
    Machine->ChangeState(ActorStates::ReturnToIdle);
    EXPECT_FALSE(Idle().IsWatchingArea());
    EXPECT_FALSE(Idle().IsWatchingDetection());
    EXPECT_EQ(Sensor->Detected.HandlerCount(), 0u);
    EXPECT_EQ(Sensor->Lost.HandlerCount(), 0u);
    Attention->SetEnabled(true);
    Sensor->Detected.Invoke();
    EXPECT_EQ(Attention->Target(), nullptr) << "a later state does not inherit the look";
}

TEST_F(IdleStatesTest, TakingTheActorsPropMakesItFightOrFleeWithoutAFight)
{
    Engine::LogCapture quiet;
    for (const char* kind : {"Phone", "IceCream", "Camera"})
    {
        SCOPED_TRACE(kind);
        LoadIdler(kind);
        auto* socket = Actor->GetComponentInChildren<SocketBase>();
        ASSERT_NE(socket, nullptr);
        ASSERT_EQ(socket->Socketables().size(), 1u) << "the prop starts in the hand";
        Socketable* prop = socket->Socketables()[0].Get();
        socket->Unattach(*prop);
        EXPECT_EQ(Machine->ChangedToStateID(), ActorStates::ActorPanicRun) << "no fight state: it flees";
        EXPECT_FALSE(Machine->IsIdleState());
        Frame();
    }
}

TEST_F(IdleStatesTest, ReturnWalksBackOntoTheIdlePointEntersTheIdleStateAndLooksAroundAgain)
{
    LoadIdler("Standing");
    auto* state = Machine->GetComponentInChildren<Velmora::Zoo::Actors::ReturnToIdleState>();
    auto* body = Actor->GetComponent<Engine::Rigidbody>();
    bool kinematic = body->IsKinematic();
    Actor->GetTransform().SetPositionAndRotation({6.0f, 0.0f, 4.0f}, Engine::Euler(0.0f, 200.0f, 0.0f));
    Sensor->PlayerEnters();
    Machine->ChangeState(ActorStates::ReturnToIdle);
    Frame();
    EXPECT_FALSE(Attention->IsEnabled()) << "no looking around on the way";
    int frames = 0;
    while (frames < 40 * 30 && !Machine->IsState(ActorStates::IdleStanding))
    {
        Frame(1.0f / 30.0f);
        ++frames;
    }
    ASSERT_TRUE(Machine->IsState(ActorStates::IdleStanding)) << "still returning after 40 s";
    EXPECT_TRUE(state->IsDestinationReached());
    EXPECT_GE(state->PathWalks(), 1);
    EXPECT_GT(frames, 3 * 30) << "7 m take a few seconds of walking";
    EXPECT_LE(state->PathWalks(), frames) << "every walk round takes a frame at least";
    EXPECT_LT(Engine::Distance(RootPosition() * Engine::Vector3(1, 0, 1), Engine::Vector3(0.0f)), 0.1f);
    EXPECT_GT(Engine::Dot(Actor->GetTransform().Forward(), Engine::Vector3(1, 0, 0)), 0.9f) << "turned as it stood";
    EXPECT_EQ(body->IsKinematic(), kinematic) << "the final strafe gave the body back";
    EXPECT_TRUE(Attention->IsEnabled()) << "back at its place it looks around again";
}

TEST_F(IdleStatesTest, ReturnStartedBesideTheIdlePointOnlyStrafesOntoIt)
{
    LoadIdler("Sitting");
    auto* state = Machine->GetComponentInChildren<Velmora::Zoo::Actors::ReturnToIdleState>();
    Actor->GetTransform().SetPosition({0.3f, 0.0f, 0.0f});
    Machine->ChangeState(ActorStates::ReturnToIdle);
    for (int i = 0; i < 15 * 30 && !Machine->IsState(ActorStates::IdleSitting); ++i)
        Frame(1.0f / 30.0f);
    EXPECT_TRUE(Machine->IsState(ActorStates::IdleSitting));
    EXPECT_EQ(state->PathWalks(), 0);
}
