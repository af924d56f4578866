/*
 * Checks how the world's spawn, observe and interactive points are handed out and released, how a
 * position is matched to a zone, and how obstacles are listed and measured. The point tests share
 * one small scene and four bare actors that serve as holders of points. Each take or release
 * changes what the next call may return, so the order of calls within a test is part of what it
 * checks. The zone and obstacle tests load scenes of their own.
 */
#include "game/Actors/Support/ActorSceneFixture.h"

#include "NPC/World/ActorPool.h"
#include "NPC/World/ActorWorldPoints.h"
#include "NPC/World/ActorZoo.h"
#include "NPC/World/Obstacle.h"
#include "NPC/World/Obstacles.h"
#include "NPC/World/Zones.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <set>

using Velmora::Zoo::Actors::ActorWorldPoints;
using Velmora::Zoo::Actors::ActorZoo;

namespace
{
// Spawn points S0-S2; north observe points N0 (0,0,10) and N1 (4,0,10), south S at (0,0,-10) and (4,0,-10);
// one interactive point per side at the same places. A pool of the default 5 actors (no template: it makes
// none) gives the world its actor count.
const char* PointsScene = R"(
  {"id": 10, "name": "World", "components": [
    {"type": "ActorWorldPoints", "_spawnPoints": [{"ref": 20, "component": "Transform"},
       {"ref": 21, "component": "Transform"}, {"ref": 22, "component": "Transform"}],
     "_north": {"_observePoints": [{"ref": 30, "component": "Transform"}, {"ref": 31, "component": "Transform"}],
                "_interactivePoints": [{"ref": 40, "component": "Transform"}]},
     "_south": {"_observePoints": [{"ref": 32, "component": "Transform"}, {"ref": 33, "component": "Transform"}],
                "_interactivePoints": [{"ref": 41, "component": "Transform"}]}}],
   "children": [{"id": 11, "name": "Pool", "components": [{"type": "ActorPool"}]}]},
  {"id": 20, "name": "S0", "transform": {"position": [20, 0, 0]}},
  {"id": 21, "name": "S1", "transform": {"position": [21, 0, 0]}},
  {"id": 22, "name": "S2", "transform": {"position": [22, 0, 0]}},
  {"id": 30, "name": "N0", "transform": {"position": [0, 0, 10]}},
  {"id": 31, "name": "N1", "transform": {"position": [4, 0, 10]}},
  {"id": 32, "name": "So0", "transform": {"position": [0, 0, -10]}},
  {"id": 33, "name": "So1", "transform": {"position": [4, 0, -10]}},
  {"id": 40, "name": "NI", "transform": {"position": [0, 0, 5]}},
  {"id": 41, "name": "SI", "transform": {"position": [0, 0, -5]}})";

class ActorWorldPointsTest : public TestSupport::ActorSceneFixture
{
protected:
    ActorWorldPoints* Points = nullptr;
    // The scene owns these; they stay in creation order, so that a test can use the index to say
    // which actor holds which point.
    std::vector<ActorZoo*> Actors;

    void SetUp() override
    {
        Engine::LogCapture quiet;
        std::string error;
        ASSERT_TRUE(LoadScene(PointsScene, &error, false,
                              {R"({"type": "ActorLogicsInstaller", "_actorPool": {"ref": 11, "component": "ActorPool"},
                                   "_actorWorldPoints": {"ref": 10, "component": "ActorWorldPoints"}})"}))
            << error;
        Frame();
        Points = Find<ActorWorldPoints>("World");
        ASSERT_NE(Points, nullptr);
        // Handles only: the tables key on the actor, nothing else of it is used.
        for (int i = 0; i < 4; ++i)
            Actors.push_back(static_cast<ActorZoo*>(ActiveScene()
                                                        .CreateGameObject("Actor" + std::to_string(i))
                                                        .AddComponent(*Engine::ComponentRegistry::Find("ActorZoo"))));
    }

    // The result of the search is dereferenced at once, so the name has to be one from
    // PointsScene.
    Engine::Transform* Named(const std::string& name) { return &Find<Engine::Transform>(name)->GetTransform(); }
};
} // namespace

TEST_F(ActorWorldPointsTest, SpawnPointsRestForTheirCooldownCountedFromTheStart)
{
    // The first second has gone by: every point still counts as handed out at 0.
    EXPECT_EQ(Points->GetSpawnPoint(), nullptr);
    // Steps of 0.05 s carry the clock past the 5 s cool-down, which for an unused point is counted
    // from time 0.
    while (Runtime.GetTime().GameTime() < 5.0f)
        Frame(0.05f);
    // A set folds repeats, so three calls that leave three entries mean that no answer came twice.
    std::set<Engine::Transform*> handed;
    for (int i = 0; i < 3; ++i)
        handed.insert(Points->GetSpawnPoint());
    EXPECT_EQ(handed.size(), 3u) << "each point once, then all cool down";
    EXPECT_EQ(Points->GetSpawnPoint(), nullptr);
    float handedAt = Runtime.GetTime().GameTime();
    // The loop stops at the first frame at or past 4.9 s, so it can overshoot by up to one step of
    // 0.05 s and still be short of 5 s.
    while (Runtime.GetTime().GameTime() < handedAt + 4.9f)
        Frame(0.05f);
    // This refused call is also part of the check: if it renewed the stamps, the request after the
    // next frames would be refused as well.
    EXPECT_EQ(Points->GetSpawnPoint(), nullptr) << "4.9 s after: still resting, and no stamp changed";
    // Three steps add 0.15 s, which makes at least 5.05 s since the points were handed out. Two
    // would land on 5.0 s, where float rounding could decide the result.
    Frames(3, 0.05f);
    EXPECT_NE(Points->GetSpawnPoint(), nullptr) << "5 s after: rested";
    EXPECT_NE(Points->GetDespawnPoint(), nullptr) << "the way out ignores the cool-down";
}

TEST_F(ActorWorldPointsTest, ObservePointsBalanceTheSidesAndGoToOneActorEach)
{
    // Trace of the held points as south-north: 0-0 is a tie, so the first actor goes south; 1-0
    // sends the second north; 1-1 is a tie again and sends the third south, where one point is
    // left. Which of the two points of a side comes first is left open, so the checks accept
    // either.
    EXPECT_FALSE(Points->NorthIsFreest()) << "a tie answers south";
    Engine::Transform* first = Points->GetObservePoint(*Actors[0]);
    EXPECT_TRUE(first == Named("So0") || first == Named("So1"));
    EXPECT_TRUE(Points->NorthIsFreest());
    Engine::Transform* second = Points->GetObservePoint(*Actors[1]);
    EXPECT_TRUE(second == Named("N0") || second == Named("N1"));
    Engine::Transform* third = Points->GetObservePoint(*Actors[2]);
    EXPECT_TRUE(third != first && (third == Named("So0") || third == Named("So1"))) << "the south's other point";
    // The release brings the sides back to 1-1, so the tie sends the fourth actor south. The first
    // actor still holds the other point there, which makes the released one the only possible
    // answer.
    Points->ResetObservePoint(*Actors[2]);
    EXPECT_EQ(Points->GetObservePoint(*Actors[3]), third) << "a released point is free again";
}

TEST_F(ActorWorldPointsTest, NearestPointPrefersTheEarlierOfEqualsAndTheSouthOnATie)
{
    // The two cases that are not ties: (4, 0, 9) is 1 from N1, and (4, 0, -1) is 9 from So1 but 11
    // from N1.
    struct Case
    {
        Engine::Vector3 from;
        const char* expected;
    };
    // (2, 0, 10) is as far from N0 as from N1; (0, 0, 0) as far from N0 as from So0.
    const Case cases[] = {{{2, 0, 10}, "N0"}, {{0, 0, 0}, "So0"}, {{4, 0, 9}, "N1"}, {{4, 0, -1}, "So1"}};
    for (const Case& c : cases)
    {
        Engine::Transform* taken = Points->TakeNearestObservePoint(*Actors[0], c.from);
        EXPECT_EQ(taken, Named(c.expected)) << c.expected;
        // Releasing here lets each case start with all four points free; a point held over from an
        // earlier case could change the answer of the next.
        Points->ResetObservePoint(*Actors[0]);
    }
    // With the south's points held, an actor nearer the south still gets nothing: the sides compare first.
    Points->TakeNearestObservePoint(*Actors[1], {0, 0, -10});
    Points->TakeNearestObservePoint(*Actors[2], {4, 0, -10});
    // From (0, 0, -9) the south's So0 is only 1 away but held, as is So1. The search falls to the
    // north, where N0 at 19 beats N1 at about 19.4.
    EXPECT_EQ(Points->TakeNearestObservePoint(*Actors[0], {0, 0, -9}), Named("N0"))
        << "a full side counts as infinitely far";
}

TEST_F(ActorWorldPointsTest, InteractivePointsWaitForHalfThePoolToObserve)
{
    // The default pool of 5: 5 / 2 = 2 observers needed.
    EXPECT_EQ(Points->TakeNearestInteractivePoint(*Actors[0], {0, 0, 4}, true), nullptr);
    // The observe points are taken only to raise the number of observers; the actor asking for the
    // interactive point is not one of them.
    Points->GetObservePoint(*Actors[1]);
    EXPECT_EQ(Points->TakeNearestInteractivePoint(*Actors[0], {0, 0, 4}, true), nullptr) << "one observer";
    Points->GetObservePoint(*Actors[2]);
    // From (0, 0, 4) NI is 1 away and SI is 9, so the nearer one is expected while both are free.
    EXPECT_EQ(Points->TakeNearestInteractivePoint(*Actors[0], {0, 0, 4}, true), Named("NI"));
    EXPECT_EQ(Points->TakeNearestInteractivePoint(*Actors[3], {0, 0, 4}, false), Named("SI"))
        << "without the check; the nearer north point is busy";
    EXPECT_EQ(Points->TakeNearestInteractivePoint(*Actors[1], {0, 0, 4}, false), nullptr) << "both are busy";
    Points->ResetInteractivePoint(*Actors[0]);
    // The first actor's release frees NI while the fourth still holds SI. The asking actor has
    // kept its observe point since earlier in the test, so holding one kind of point does not bar
    // it from the other.
    EXPECT_EQ(Points->TakeNearestInteractivePoint(*Actors[1], {0, 0, 4}, false), Named("NI"));
}

namespace
{
// Has no SetUp of its own, so each test loads just the zones or obstacles it needs, without the
// points scene.
class ZonesTest : public TestSupport::ActorSceneFixture
{
};
} // namespace

TEST_F(ZonesTest, APointIsInTheFirstListedZoneHoldingItAndAZoneWithoutColliderHoldsNothing)
{
    std::string error;
    ASSERT_TRUE(LoadScene(R"(
      {"id": 10, "name": "Zones", "components": [{"type": "Zones", "_zones": [
          {"ref": 11, "component": "Zone"}, {"ref": 12, "component": "Zone"}, {"ref": 13, "component": "Zone"}]}]},
      {"id": 11, "name": "Bare", "components": [{"type": "Zone", "_zoneName": "None"}]},
      {"id": 12, "name": "Monkeys", "components": [{"type": "Zone", "_zoneName": "MonkeyZone"},
          {"type": "BoxCollider", "size": [4, 4, 4], "isTrigger": true}]},
      {"id": 13, "name": "Lions", "transform": {"position": [2, 0, 0]}, "components": [
          {"type": "Zone", "_zoneName": "LionZone"}, {"type": "BoxCollider", "size": [4, 4, 4], "isTrigger": true}]})",
                          &error))
        << error;
    Frame();
    // Along x the Monkeys box covers -2 to 2 and the Lions box, centred at 2, covers 0 to 4. So x
    // 1 is in both, 3.5 only in Lions, 4 on the Lions face and 9 in neither. Bare is listed first
    // but has no collider, so the search must pass over it to reach Monkeys.
    auto& zones = *Find<Velmora::Zoo::Actors::Zones>("Zones");
    EXPECT_EQ(zones.CheckZone({1, 0, 0}), Find<Velmora::Zoo::Actors::Zone>("Monkeys")) << "in both: the first listed";
    EXPECT_EQ(zones.CheckZone({3.5f, 0, 0}), Find<Velmora::Zoo::Actors::Zone>("Lions"));
    EXPECT_EQ(zones.CheckZone({4, 0, 0}), Find<Velmora::Zoo::Actors::Zone>("Lions")) << "the boundary is inside";
    EXPECT_EQ(zones.CheckZone({9, 0, 0}), nullptr);
    EXPECT_FALSE(Find<Velmora::Zoo::Actors::Zone>("Bare")->CheckZone({0, 0, 0}));
    // This lookup goes by the zone's name and takes no position.
    EXPECT_EQ(&zones.GetZone(Velmora::Zoo::Actors::ZoneName::LionZone), Find<Velmora::Zoo::Actors::Zone>("Lions"));
}

TEST_F(ZonesTest, AZoneThatHasNotWokenYetStillAnswersFromItsCollider)
{
    // An actor's first state asks during the actor's own start, which can come before the zone's wake.
    std::string error;
    ASSERT_TRUE(LoadScene(R"(
      {"id": 12, "name": "Monkeys", "active": false, "components": [{"type": "Zone", "_zoneName": "MonkeyZone"},
          {"type": "BoxCollider", "size": [4, 4, 4], "isTrigger": true}]})",
                          &error))
        << error;
    // The object is inactive and no frame has run, so the answers below cannot rest on anything
    // the zone prepares when it wakes. The box covers -2 to 2, which puts x 1 inside and x 9
    // outside.
    auto* zone = Find<Velmora::Zoo::Actors::Zone>("Monkeys");
    ASSERT_NE(zone, nullptr);
    EXPECT_TRUE(zone->CheckZone({1, 0, 0}));
    EXPECT_FALSE(zone->CheckZone({9, 0, 0}));
}

TEST_F(ZonesTest, ObstaclesAreListedWhileEnabledAndMeasureTheirMoveFromTheOrigin)
{
    std::string error;
    ASSERT_TRUE(LoadScene(R"(
      {"id": 10, "name": "World", "components": [{"type": "Obstacles"}]},
      {"id": 11, "name": "Cart", "transform": {"position": [3, 0, 4]}, "components": [{"type": "Obstacle"}]})",
                          &error, false,
                          {R"({"type": "ActorLogicsInstaller", "_obstacles": {"ref": 10, "component": "Obstacles"}})"}))
        << error;
    Frame();
    auto& obstacles = *Find<Velmora::Zoo::Actors::Obstacles>("World");
    auto* cart = Find<Velmora::Zoo::Actors::Obstacle>("Cart");
    ASSERT_EQ(obstacles.List(), (std::vector<Velmora::Zoo::Actors::Obstacle*>{cart}));
    // The expected value is the whole step from (0, 0, 0) to the cart's place, not divided by the
    // frame's time. Code that reads this as a speed has to allow for the frame length itself.
    EXPECT_EQ(cart->Velocity(), Engine::Vector3(3, 0, 4)) << "its first frame: from the origin";
    cart->GetTransform().SetPosition({3.5f, 0, 4});
    // The move is measured when a frame runs, so setting the position alone is not enough. From x
    // 3 to 3.5 gives 0.5, and both numbers are exact in binary, so comparing for equality holds.
    Frame();
    EXPECT_EQ(cart->Velocity(), Engine::Vector3(0.5f, 0, 0));
    cart->SetEnabled(false);
    // No frame runs between disabling and this check, so the obstacle has to leave the list at
    // once.
    EXPECT_TRUE(obstacles.List().empty());
}
