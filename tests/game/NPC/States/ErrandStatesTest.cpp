/*
 * Follows pooled pedestrians from their spawn through watching and walking or running out to their
 * return to the pool. LoadWorld turns a small World description into scene JSON, loads it and
 * fills Pool and Points, so it has to come before anything else in a test. After that either the
 * spawn loop sends the actors out or the test takes one with GetActor and spawns it itself. The
 * checks read the machine's state, the table of busy points and whether the actor's object is
 * switched on, which is how a return to the pool shows.
 */
#include "game/Actors/Support/ActorSceneFixture.h"

#include "Actors/Modules/Attention/AttentionModule.h"
#include "Actors/Modules/StateMachine/Base/ActorStates.h"
#include "Actors/Modules/StateMachine/Base/StateMachineModule.h"
#include "NPC/States/Errands/ActorGoToDespawnPointState.h"
#include "NPC/States/Errands/ActorRunToDespawnPointState.h"
#include "NPC/World/ActorPool.h"
#include "NPC/World/ActorWorldPoints.h"
#include "NPC/World/ActorZoo.h"
#include "NPC/World/ActorsLifecycle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/di/MonoInstaller.h"

#include <nlohmann/json.hpp>

using Velmora::Actors::StateMachineModule;
using Velmora::Zoo::Actors::ActorPool;
using Velmora::Zoo::Actors::ActorStates;
using Velmora::Zoo::Actors::ActorWorldPoints;
using Velmora::Zoo::Actors::ActorZoo;

namespace
{
// A walkable slab with the path finder over it (x and z from -10 to 30), the actor world of the pooled
// pedestrians and the points the test gives, each as (x, z).
struct World
{
    int actors = 1;
    std::vector<std::pair<float, float>> spawn;
    std::vector<std::pair<float, float>> observe;
    float cooldown = 0.0f;
    // Off, nobody leaves the pool until the test spawns an actor itself, which keeps the start
    // time and place under its control.
    bool spawnLoop = false;
};

class ErrandStatesTest : public TestSupport::ActorSceneFixture
{
protected:
    ActorPool* Pool = nullptr;
    ActorWorldPoints* Points = nullptr;

    void LoadWorld(const World& world)
    {
        // Everything is gathered in one array, because the points made further down are scene
        // objects of their own beside the ground and the world.
        nlohmann::json objects = nlohmann::json::array();
        // Layer 6 is the bit 1 << 6 = 64 in the path finder's walkable mask below. The box is 1 m
        // thick and centred at -0.5, so the ground's surface lies at height 0, where the points
        // are placed.
        objects.push_back(nlohmann::json::parse(R"({"id": 10, "name": "Ground", "layer": 6,
            "transform": {"position": [10, -0.5, 10]}, "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]})"));
        objects.push_back(nlohmann::json::parse(R"({"id": 11, "name": "Pathfinding", "components": [
            {"type": "PathFindingService", "graphs": [{"origin": [-10, 0, -10], "width": 40, "depth": 40,
              "nodeSize": 0.5, "scanHeight": 10, "walkableMask": 64, "obstacleMask": 1, "agentRadius": 0.3,
              "agentHeight": 1.8, "maxClimb": 0.4, "maxSlope": 45}]},
            {"type": "FunnelModifier"}, {"type": "PathfindingCalculatorService"}]})"));
        // Point ids count up from 100, clear of the fixed ids 10 to 13 that the references use.
        int id = 100;
        // Does two jobs for each position: adds a named object to the scene and returns the
        // references to those objects for the component's field. Two spawn points become Spawn0
        // and Spawn1 with ids 100 and 101. An empty list gives an empty array.
        auto points = [&](const std::string& prefix, const std::vector<std::pair<float, float>>& at)
        {
            nlohmann::json refs = nlohmann::json::array();
            for (size_t i = 0; i < at.size(); ++i)
            {
                objects.push_back({{"id", id},
                                   {"name", prefix + std::to_string(i)},
                                   {"transform", {{"position", {at[i].first, 0.0f, at[i].second}}}}});
                // The id moves on only here, after the object was added, so the object and its
                // reference carry the same number.
                refs.push_back({{"ref", id++}, {"component", "Transform"}});
            }
            return refs;
        };
        nlohmann::json components = {{{"type", "ActorWorldPoints"},
                                      {"_spawnPointCooldown", world.cooldown},
                                      {"_spawnPoints", points("Spawn", world.spawn)},
                                      {"_south", {{"_observePoints", points("Observe", world.observe)}}}}};
        // Both ends of the period are 0.5, which takes the chance out of the wait: one spawn
        // attempt every half second.
        if (world.spawnLoop)
            components.push_back({{"type", "ActorsLifecycle"}, {"_spawnPeriod", {0.5f, 0.5f}}});
        objects.push_back({{"id", 12},
                           {"name", "World"},
                           {"components", components},
                           {"children",
                            {{{"id", 13},
                              {"name", "Pool"},
                              {"components",
                               {{{"type", "ActorPool"},
                                 {"actorPrefab", "templates/PooledPedestrian"},
                                 {"_actorCount", world.actors}}}}}}}});
        // LoadScene is given the objects without the array's brackets, so the first and last
        // characters are cut: "[a,b]" becomes "a,b".
        std::string text = objects.dump();
        std::string error;
        ASSERT_TRUE(LoadScene(text.substr(1, text.size() - 2), &error, true,
                              {R"({"type": "ActorLogicsInstaller", "_actorPool": {"ref": 13, "component": "ActorPool"},
                                   "_actorWorldPoints": {"ref": 12, "component": "ActorWorldPoints"}})"}))
            << error;
        // One frame runs before the lookups, so tests start from a world that has already ticked
        // once.
        Frame();
        Pool = Find<ActorPool>("Pool");
        Points = Find<ActorWorldPoints>("World");
        ASSERT_NE(Pool, nullptr);
    }

    Engine::Transform* Named(const std::string& name) { return &Find<Engine::Transform>(name)->GetTransform(); }
    static StateMachineModule& Machine(ActorZoo& actor) { return *actor.StateMachine(); }
    // True while any actor holds an observe or interactive point on either side.
    static bool Busy(ActorWorldPoints& points)
    {
        return !points.North().BusyObservePoints.empty() || !points.South().BusyObservePoints.empty() ||
               !points.North().BusyInteractivePoints.empty() || !points.South().BusyInteractivePoints.empty();
    }
    // Runs frames of 1/30 s until `done` or `seconds` of game time; true when done.
    template <typename F> bool RunUntil(float seconds, F done)
    {
        // The condition is tested before each frame and once more after the last, so one that
        // comes true in the final frame still counts. One second is 30 frames.
        for (int i = 0; i < static_cast<int>(seconds * 30.0f); ++i)
        {
            if (done())
                return true;
            Frame(1.0f / 30.0f);
        }
        return done();
    }
};
} // namespace

TEST_F(ErrandStatesTest, ASpawnedActorWatchesAtAnObservePointThenWalksBackToASpawnPointAndReturnsToThePool)
{
    LoadWorld({.actors = 1, .spawn = {{0, 0}}, .observe = {{0, 7}}, .spawnLoop = true});
    ASSERT_EQ(Pool->Actors().size(), 1u);
    for (const auto& actor : Pool->Actors())
        EXPECT_FALSE(actor->GetGameObject().ActiveSelf()) << "made and switched off at once";
    auto* loop = Find<Velmora::Zoo::Actors::ActorsLifecycle>("World");
    // 12 frames are 0.4 s, short of the 0.5 s period.
    Frames(12, 1.0f / 30.0f);
    EXPECT_EQ(loop->Spawned(), 0) << "the first wait comes first";

    ASSERT_TRUE(RunUntil(1.0f, [&] { return loop->Spawned() == 1; }));
    ActorZoo& actor = *Pool->Actors()[0]->GetGameObject().GetComponent<ActorZoo>();
    EXPECT_TRUE(actor.GetGameObject().ActiveSelf());
    EXPECT_TRUE(Machine(actor).IsState(ActorStates::GoToObservePoint));
    EXPECT_EQ(Points->South().BusyObservePoints.at(&actor).Get(), Named("Observe0"));
    // An empty pool answers with null and makes no further actor.
    EXPECT_EQ(Pool->GetActor(), nullptr) << "every actor is out";
    Frames(30, 1.0f / 30.0f);
    // A further second holds two more periods, so attempts go on while the number spawned stays at
    // 1.
    EXPECT_GT(loop->Attempts(), 2);
    EXPECT_EQ(loop->Spawned(), 1) << "attempts with nobody free spawn nothing";

    ASSERT_TRUE(RunUntil(20.0f, [&] { return Machine(actor).IsState(ActorStates::ObserveAction); }));
    Engine::Vector3 at = actor.GetTransform().GetPosition();
    // Only x and z are compared, so the height of the actor's root does not matter.
    EXPECT_LT(Engine::Distance(Engine::Vector2(at.x, at.z), Engine::Vector2(0.0f, 7.0f)), 0.5f);
    EXPECT_EQ(Points->South().BusyObservePoints.at(&actor).Get(), Named("Observe0")) << "taken again while watching";

    // No interactive point: after watching it heads out through the only spawn point.
    ASSERT_TRUE(RunUntil(20.0f, [&] { return Machine(actor).IsState(ActorStates::GoToDespawnPoint); }));
    EXPECT_FALSE(Busy(*Points)) << "watching released its point";
    EXPECT_FALSE(actor.GetComponent<Velmora::Actors::AttentionModule>()->IsEnabled()) << "no looking around";
    ASSERT_TRUE(RunUntil(20.0f, [&] { return !actor.GetGameObject().ActiveSelf(); }));
    // The object is switched off but still exists, so its last position can be read: within 2 m of
    // the spawn point is near enough to leave.
    at = actor.GetTransform().GetPosition();
    EXPECT_LT(Engine::Distance(Engine::Vector2(at.x, at.z), Engine::Vector2(0.0f, 0.0f)), 2.0f);
    EXPECT_FALSE(
        Machine(actor).GetComponentInChildren<Velmora::Zoo::Actors::ActorGoToDespawnPointState>(true)->GaveUp());
}

TEST_F(ErrandStatesTest, AnActorTakenOffItsWayToAnObservePointFreesThePointAtOnce)
{
    LoadWorld({.spawn = {{0, 0}}, .observe = {{0, 7}}});
    ActorZoo& actor = *Pool->GetActor();
    actor.Spawn(*Named("Spawn0"));
    // One second is too short for the 7 m walk, so the point is still held when the knock-out
    // comes.
    Frames(30, 1.0f / 30.0f);
    ASSERT_TRUE(Busy(*Points));
    Machine(actor).ChangeState(Velmora::Actors::ActorStatesBase::Knockout);
    // No frame runs in between: the point has to be freed by the change of state itself, not by a
    // later tick.
    EXPECT_FALSE(Busy(*Points));
}

// A despawn point off the walkable ground: no path leads there, and the walk gets no closer.
TEST_F(ErrandStatesTest, AnActorThatCannotReachItsDespawnPointStillReturnsToThePool)
{
    Engine::LogCapture quiet;
    // The slab ends at x = 30, so this point lies 50 m beyond its edge.
    LoadWorld({.spawn = {{80, 0}}, .observe = {}});
    ActorZoo& actor = *Pool->GetActor();
    Engine::GameObject& start = ActiveScene().CreateGameObject("Start");
    start.GetTransform().SetPosition({5.0f, 0.0f, 5.0f});
    actor.Spawn(start.GetTransform());
    Frame();
    EXPECT_TRUE(Machine(actor).IsState(ActorStates::GoToDespawnPoint)) << "no observe point: straight out";
    ASSERT_TRUE(RunUntil(15.0f, [&] { return !actor.GetGameObject().ActiveSelf(); }))
        << "it waited for ever more than 2 m away";
    // Tells this return from an ordinary arrival, after which the same flag is false.
    EXPECT_TRUE(
        Machine(actor).GetComponentInChildren<Velmora::Zoo::Actors::ActorGoToDespawnPointState>(true)->GaveUp());
}

TEST_F(ErrandStatesTest, RunningOutWaitsASecondAtATimeWhileEverySpawnPointRests)
{
    // A cooldown of 100 s far outlasts the test, so the only spawn point does not become free
    // again during it.
    LoadWorld({.spawn = {{0, 3}}, .observe = {}, .cooldown = 100.0f});
    ActorZoo& actor = *Pool->GetActor();
    Engine::GameObject& start = ActiveScene().CreateGameObject("Start");
    actor.Spawn(start.GetTransform());
    Machine(actor).ChangeState(ActorStates::RunToDespawnPoint);
    auto* run = Machine(actor).GetComponentInChildren<Velmora::Zoo::Actors::ActorRunToDespawnPointState>();
    // 105 frames are 3.5 s: the request at 3 s falls inside, the one due at 4 s does not.
    for (int i = 0; i < 105; ++i)
    {
        Frame(1.0f / 30.0f);
        if (!actor.GetGameObject().ActiveSelf() || !Machine(actor).IsState(ActorStates::RunToDespawnPoint))
        {
            // Reports the state at the first frame where something went wrong and leaves the loop,
            // as later frames would only blur it.
            ADD_FAILURE() << "left at frame " << i << " in state " << Machine(actor).CurrentStateID() << " requests "
                          << run->PointRequests() << " at " << actor.GetTransform().GetPosition().z << " time "
                          << Runtime.GetTime().GameTime() << " cooldown " << Points->SpawnPointCooldown();
            break;
        }
    }
    EXPECT_EQ(run->PointRequests(), 4) << "at 0, 1, 2 and 3 s";
    EXPECT_TRUE(actor.GetGameObject().ActiveSelf()) << "never out early";
    Machine(actor).ChangeState(Velmora::Actors::ActorStatesBase::Idle);
    EXPECT_TRUE(actor.GetComponent<Velmora::Actors::AttentionModule>()->IsEnabled()) << "looking again after it";
}
