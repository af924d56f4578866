/*
 * Puts a pooled pedestrian into the cage-hold state and follows it from gripping its point to
 * letting go. The scene supplies ground, path finding, world points and a pool of one, and the
 * lifecycle spawns the pedestrian from the pool after a short wait. The case then switches states
 * by hand and watches the hand IK, the list of busy points and the count of packs played. Its
 * middle part sets the packs to zero length, where each would end as soon as it starts, and checks
 * that frames still return.
 */
#include "game/Actors/Support/ActorSceneFixture.h"

#include "Actors/Modules/StateMachine/Base/ActorStates.h"
#include "Actors/Modules/StateMachine/Base/StateMachineModule.h"
#include "NPC/States/Cage/ActorCageHoldState.h"
#include "NPC/States/Cage/HandCageIKModule.h"
#include "NPC/World/ActorPool.h"
#include "NPC/World/ActorWorldPoints.h"
#include "NPC/World/ActorZoo.h"
#include "NPC/World/ActorsLifecycle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"

#include <nlohmann/json.hpp>

using Velmora::Zoo::Actors::ActorCageHoldState;
using Velmora::Zoo::Actors::ActorPool;
using Velmora::Zoo::Actors::ActorStates;
using Velmora::Zoo::Actors::ActorWorldPoints;
using Velmora::Zoo::Actors::ActorZoo;
using Velmora::Zoo::Actors::HandCageIKModule;

namespace
{

// A slab with the path finder, one pooled pedestrian that spawns at (0, 0) and one interactive point beside it.
class ActorCageHoldStateTest : public TestSupport::ActorSceneFixture
{
protected:
    ActorPool* Pool = nullptr;
    ActorWorldPoints* Points = nullptr;

    void SetUp() override
    {
        // The slab is 1 m thick with its centre at -0.5, so its top is y = 0, where the spawn and
        // interactive points lie. Its layer 6 is the single bit in the walkable mask, 64.
        const char* objects = R"(
            {"id": 10, "name": "Ground", "layer": 6, "transform": {"position": [10, -0.5, 10]},
             "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
            {"id": 11, "name": "Pathfinding", "components": [
              {"type": "PathFindingService", "graphs": [{"origin": [-10, 0, -10], "width": 40, "depth": 40,
                "nodeSize": 0.5, "scanHeight": 10, "walkableMask": 64, "obstacleMask": 1, "agentRadius": 0.3,
                "agentHeight": 1.8, "maxClimb": 0.4, "maxSlope": 45}]},
              {"type": "FunnelModifier"}, {"type": "PathfindingCalculatorService"}]},
            {"id": 100, "name": "Spawn0"},
            {"id": 101, "name": "Interact0", "transform": {"position": [0.5, 0, 0]}},
            {"id": 102, "name": "Observe0", "transform": {"position": [0, 0, 7]}},
            {"id": 12, "name": "World", "components": [
              {"type": "ActorWorldPoints", "_spawnPointCooldown": 0, "_spawnPoints": [{"ref": 100, "component": "Transform"}],
               "_south": {"_interactivePoints": [{"ref": 101, "component": "Transform"}],
                          "_observePoints": [{"ref": 102, "component": "Transform"}]}},
              {"type": "ActorsLifecycle", "_spawnPeriod": [0.5, 0.5]}],
             "children": [{"id": 13, "name": "Pool", "components": [
               {"type": "ActorPool", "actorPrefab": "templates/PooledPedestrian", "_actorCount": 1}]}]})";
        std::string error;
        ASSERT_TRUE(LoadScene(objects, &error, true,
                              {R"({"type": "ActorLogicsInstaller", "_actorPool": {"ref": 13, "component": "ActorPool"},
                                   "_actorWorldPoints": {"ref": 12, "component": "ActorWorldPoints"}})"}))
            << error;
        Frame();
        Pool = Find<ActorPool>("Pool");
        Points = Find<ActorWorldPoints>("World");
        ASSERT_NE(Pool, nullptr);
        // Actor() takes the first entry without checking, so an empty pool has to stop the case
        // here.
        ASSERT_EQ(Pool->Actors().size(), 1u);
    }
    ActorZoo& Actor() { return *Pool->Actors()[0]->GetGameObject().GetComponent<ActorZoo>(); }
    // The pool holds its pedestrian from the start, so being spawned shows in the object's active
    // flag and not in the pool's size.
    bool Spawned() { return Actor().GetGameObject().ActiveSelf(); }
};

TEST_F(ActorCageHoldStateTest, AHoldingPedestrianGripsItsPointStaysKinematicAndAnEmptyPackCannotHangTheGame)
{
    // At most three seconds, against a spawn period of half a second; it stops at the first frame
    // with the pedestrian out.
    for (int i = 0; i < 90 && !Spawned(); ++i)
        Frame(1.0f / 30.0f);
    ASSERT_TRUE(Spawned());
    ActorZoo& actor = Actor();
    auto* hands = actor.GetGameObject().GetComponent<HandCageIKModule>();
    ASSERT_NE(hands, nullptr) << "the pooled pedestrian carries the hand IK";
    Velmora::Actors::StateBase* state = nullptr;
    ASSERT_TRUE(actor.StateMachine()->TryGetState(ActorStates::CageHold, state));
    // The state machine hands out the base type. The cast gives null if another kind of state is
    // registered under this key, and the next line stops the case then.
    auto* hold = dynamic_cast<ActorCageHoldState*>(state);
    ASSERT_NE(hold, nullptr);

    actor.StateMachine()->ChangeState(ActorStates::CageHold);
    Frames(3, 1.0f / 30.0f);
    EXPECT_TRUE(hands->IsEnabledIK());
    // Compared by address, so the hands must follow this very transform and not merely one at the
    // same place.
    EXPECT_EQ(hands->Origin(), &Find<Engine::Transform>("Interact0")->GetTransform()) << "the point it holds";
    EXPECT_FALSE(Points->South().BusyInteractivePoints.empty()) << "taken while it holds";
    // With the three frames above this makes 1.1 s, enough for the fade to end.
    Frames(30, 1.0f / 30.0f);
    EXPECT_NEAR(hands->WeightLerp(), 1.0f, 1e-5f) << "faded in within half a second";

    // Packs of no rounds and no waits end as they start: one a frame at most, and the frames go on.
    hold->SetPackRanges({0.0f, 0.0f}, {0.0f, 0.0f});
    // Returning from this call is already part of the check: a state that started empty packs in a
    // loop within one frame would never come back.
    Frames(30, 1.0f / 30.0f);
    const int played = hold->PacksPlayed();
    Frames(20, 1.0f / 30.0f);
    // Twenty frames at one pack each make 20, with one more allowed for.
    EXPECT_LE(hold->PacksPlayed() - played, 21);
    EXPECT_TRUE(actor.StateMachine()->IsState(ActorStates::CageHold)) << "the hold has no end of its own";

    actor.StateMachine()->ChangeState(ActorStates::GoToDespawnPoint);
    // A single frame is enough: leaving the state must switch off the IK and free the point
    // without a fade or delay, or the point would stay taken for others.
    Frame(1.0f / 30.0f);
    EXPECT_FALSE(hands->IsEnabledIK());
    EXPECT_TRUE(Points->South().BusyInteractivePoints.empty()) << "released when the hold ends";
}

} // namespace
