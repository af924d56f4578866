/*
 * Tests the idle pedestrians and their way back to idle: the remembered idle point, the look at
 * the bird, the lost prop and the return walk. LoadIdler builds the scene and fills the pointers
 * the tests share, so it comes first and again for each new kind. The bird's place is then the
 * main input: MoveBird changes it, the sensor raises its area and detection events, and the idle
 * state answers by setting or clearing the attention's target. The return tests displace the actor
 * instead and run frames until its idle state is back.
 */
#include "game/Actors/Support/ActorSceneFixture.h"

#include "NPC/Sensing/PedestrianSensorModule.h"

#include "Actors/Modules/Attention/AttentionModule.h"
#include "Actors/Modules/Attention/IPlayerAreaSensor.h"
#include "Actors/Modules/Scripts/Base/Actor.h"
#include "Actors/Modules/Scripts/Base/ActorModule.h"
#include "Actors/Modules/StateMachine/Base/ActorStates.h"
#include "Actors/Modules/StateMachine/Base/StateMachineModule.h"
#include "NPC/States/Idle/IdleStateBase.h"
#include "NPC/States/Return/ReturnToIdleState.h"
#include "Sockets/Sockets/SocketBase.h"
#include "Sockets/Sockets/Socketable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

using Velmora::Actors::AttentionModule;
using Velmora::Actors::StateMachineModule;
using Velmora::Zoo::Actors::ActorStates;
using Velmora::Zoo::Actors::IdleStateBase;
using Velmora::Zoo::Actors::IPlayerAreaSensor;

namespace
{
// An idle pedestrian of the given template at (0, 0, 0) facing +x, with its own sensor, on a walkable
// slab with the path finder over it; the bird (a ball on the player layer with the player's agent) starts
// far outside the sensor's area and is moved into its sight, behind its back or away.
class IdleStatesTest : public TestSupport::ActorSceneFixture
{
protected:
    // These pointers belong to the scene loaded last. Every LoadIdler call sets them anew, so none
    // may be kept across a second call.
    Velmora::Actors::Actor* Actor = nullptr;
    StateMachineModule* Machine = nullptr;
    PedestrianSensorModule* Sensor = nullptr;
    AttentionModule* Attention = nullptr;
    Engine::Transform* Bird = nullptr;

    // The kind completes the template's name: "Phone" loads templates/IdlePedestrianPhone. Extra
    // scene objects are optional and are appended after a comma, so they must come without one in
    // front.
    void LoadIdler(const std::string& kind, const std::string& extra = "")
    {
        // The ground's layer 6 matches the walkable mask 64 = 1 << 6. The bird is on layer 7, so
        // the mask does not count it as ground. Turning the idler by 90 degrees brings its forward
        // direction from +z to +x.
        std::string objects = R"({"id": 10, "name": "Ground", "layer": 6, "transform": {"position": [0, -0.5, 0]},
              "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
            {"id": 11, "name": "Pathfinding", "components": [
              {"type": "PathFindingService", "graphs": [{"origin": [-20, 0, -20], "width": 40, "depth": 40,
                "nodeSize": 0.5, "scanHeight": 10, "walkableMask": 64, "obstacleMask": 1, "agentRadius": 0.3,
                "agentHeight": 1.8, "maxClimb": 0.4, "maxSlope": 45}]},
              {"type": "FunnelModifier"}, {"type": "PathfindingCalculatorService"}]},
            {"id": 12, "name": "Bird", "layer": 7, "transform": {"position": [0, 1.6, 60]},
              "components": [{"type": "SphereCollider", "radius": 0.2},
                             {"type": "DistanceCheckAgent", "agentType": "Player"}]},
            {"id": 13, "name": "Idler", "template": "templates/IdlePedestrian)" +
                              kind + R"(", "transform": {"rotation": [0, 90, 0]},
              "components": []})";
        if (!extra.empty())
            objects += "," + extra;
        std::string error;
        ASSERT_TRUE(LoadScene(objects, &error, true,
                              {R"({"type": "PlayerRigStandIn", "_rig": {"ref": 12, "component": "Transform"}})"}))
            << error;
        Frame();
        Actor = Find<Velmora::Actors::Actor>("Idler");
        ASSERT_NE(Actor, nullptr);
        Machine = &Actor->GetModule<StateMachineModule>();
        Sensor = &Actor->GetModule<PedestrianSensorModule>();
        Attention = &Actor->GetModule<AttentionModule>();
        Bird = Find<Engine::Transform>("Bird");
    }

    // Moves the bird and lets the sensor's area check and its next sight test (every 0.5 s) see it.
    void MoveBird(const Engine::Vector3& position)
    {
        Bird->SetPosition(position);
        // The frames have to outlast the gap between two sight tests, or the checks after a move
        // would still read the answer for the old place.
        Frames(40);
    }
    static constexpr Engine::Vector3 InSight{5.0f, 1.6f, 0.0f};
    static constexpr Engine::Vector3 BehindItsBack{-5.0f, 1.6f, 0.0f};
    static constexpr Engine::Vector3 FarAway{0.0f, 1.6f, 60.0f};

    // For templates whose idle state derives from IdleStateBase only, since the result of the cast
    // is dereferenced as it is.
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
    // A dot product above 0.99 leaves about 8 degrees of deviation.
    EXPECT_GT(Engine::Dot(point->Forward(), Engine::Vector3(1, 0, 0)), 0.99f) << "facing the way it stood";
    // If the point hung on the actor, it would move 5 m along with it.
    Actor->GetTransform().SetPosition({5.0f, 0.0f, 0.0f});
    EXPECT_LT(Engine::Distance(point->GetPosition(), Engine::Vector3(0.0f)), 1e-4f);
}

TEST_F(IdleStatesTest, TheActorLooksAtTheBirdWhileSeenInTheAreaAndStopsWithTheState)
{
    LoadIdler("Standing");
    // Taken before the bird has entered the area, this is the count to which the lost event must
    // come back at the end.
    const size_t lostBefore = Sensor->OnPlayerLost().HandlerCount();
    // Raised by hand with the bird still far off, so no area entry has come before it.
    Sensor->OnPlayerDetected().Invoke();
    EXPECT_EQ(Attention->Target(), nullptr) << "detection counts only after an area entry";

    MoveBird(InSight);
    ASSERT_TRUE(Sensor->IsPlayerDetected());
    EXPECT_EQ(Attention->Target(), Bird);
    MoveBird(BehindItsBack);
    ASSERT_TRUE(Sensor->IsPlayerInArea());
    EXPECT_FALSE(Sensor->IsPlayerDetected());
    EXPECT_EQ(Attention->Target(), nullptr) << "out of sight it lets go";
    MoveBird(InSight);
    EXPECT_EQ(Attention->Target(), Bird) << "seen again";
    // The bird goes from full sight straight out of the area, so leaving must clear the target
    // without a loss of sight first.
    MoveBird(FarAway);
    EXPECT_FALSE(Sensor->IsPlayerInArea());
    EXPECT_EQ(Attention->Target(), nullptr) << "seen as it left the area: it lets go all the same";
    EXPECT_FALSE(Idle().IsWatchingDetection());

    // The state ends with the bird inside the area: the look at the bird ends with it.
    MoveBird(InSight);
    const size_t detectedInArea = Sensor->OnPlayerDetected().HandlerCount();
    // Repeats the entry while the bird is already inside. A second subscription would survive the
    // single removal when the state ends.
    Sensor->OnAgentInArea(nullptr, nullptr);
    EXPECT_EQ(Sensor->OnPlayerDetected().HandlerCount(), detectedInArea) << "a second entry adds no second look";
    Machine->ChangeState(ActorStates::ReturnToIdle);
    EXPECT_FALSE(Idle().IsWatchingArea());
    EXPECT_FALSE(Idle().IsWatchingDetection());
    // Exactly one handler goes, the idle state's own.
    EXPECT_EQ(Sensor->OnPlayerDetected().HandlerCount(), detectedInArea - 1);
    EXPECT_EQ(Sensor->OnPlayerLost().HandlerCount(), lostBefore);
    // The return state switches attention off. Left off, a null target would say nothing about
    // whether the old handler is gone.
    Attention->SetEnabled(true);
    Sensor->OnPlayerDetected().Invoke();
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
        // Checked before any frame runs: losing the prop must ask for the new state at once.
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
    // The start is sqrt(36 + 16), about 7.2 m, from the idle point and turned well away from +x,
    // so both the walk and the final turn have work to do.
    Actor->GetTransform().SetPositionAndRotation({6.0f, 0.0f, 4.0f}, Engine::Euler(0.0f, 200.0f, 0.0f));
    MoveBird(InSight);
    ASSERT_TRUE(Sensor->IsPlayerInArea());
    Machine->ChangeState(ActorStates::ReturnToIdle);
    Frame();
    EXPECT_FALSE(Attention->IsEnabled()) << "no looking around on the way";
    int frames = 0;
    // The cap is 1200 frames of 1/30 s, so a return that gets stuck ends the loop after 40 s and
    // fails below.
    while (frames < 40 * 30 && !Machine->IsState(ActorStates::IdleStanding))
    {
        Frame(1.0f / 30.0f);
        ++frames;
    }
    ASSERT_TRUE(Machine->IsState(ActorStates::IdleStanding)) << "still returning after 40 s";
    EXPECT_TRUE(state->IsDestinationReached());
    EXPECT_GE(state->PathWalks(), 1);
    EXPECT_GT(frames, 3 * 30) << "7 m take a few seconds of walking";
    // More walks than frames would mean that paths are restarted within one and the same frame.
    EXPECT_LE(state->PathWalks(), frames) << "every walk round takes a frame at least";
    // Multiplying by (1, 0, 1) drops the height, so only the distance on the ground counts.
    EXPECT_LT(Engine::Distance(RootPosition() * Engine::Vector3(1, 0, 1), Engine::Vector3(0.0f)), 0.1f);
    EXPECT_GT(Engine::Dot(Actor->GetTransform().Forward(), Engine::Vector3(1, 0, 0)), 0.9f) << "turned as it stood";
    EXPECT_EQ(body->IsKinematic(), kinematic) << "the final strafe gave the body back";
    EXPECT_TRUE(Attention->IsEnabled()) << "back at its place it looks around again";
    Frames(40);
    EXPECT_EQ(Attention->Target(), Bird) << "the bird it saw on the way home is still in sight: it looks at it";
}

TEST_F(IdleStatesTest, ReturnStartedBesideTheIdlePointOnlyStrafesOntoIt)
{
    LoadIdler("Sitting");
    auto* state = Machine->GetComponentInChildren<Velmora::Zoo::Actors::ReturnToIdleState>();
    // 0.3 m is close enough to need no path. The walk count of 0 below proves that the strafe
    // alone covered it.
    Actor->GetTransform().SetPosition({0.3f, 0.0f, 0.0f});
    Machine->ChangeState(ActorStates::ReturnToIdle);
    for (int i = 0; i < 15 * 30 && !Machine->IsState(ActorStates::IdleSitting); ++i)
        Frame(1.0f / 30.0f);
    EXPECT_TRUE(Machine->IsState(ActorStates::IdleSitting));
    EXPECT_EQ(state->PathWalks(), 0);
}
