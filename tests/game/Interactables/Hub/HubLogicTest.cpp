/*
 * Checks how a hub wakes, sleeps and moves its curtains by calling its zone handlers directly. The
 * fixture builds the hub from JSON, injects a fake wanted level and runs one frame; each test then
 * sends enter or leave calls and runs frames for the curtains to move. What a leave call does
 * depends on whether the player was reported inside the hub and on the star count at that moment.
 * Some effects are checked at once and others only after the curtains have shut.
 */
#include "Interactables/Hub/HubLogic.h"
#include "GameSystems/AudioManager/IWantedLevelSource.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckAgent.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckArea.h"
#include "GeneralTools/DistanceCheckSystem/DistanceCheckSystem.h"

#include "support/RuntimeFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/di/DiContainer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/serialization/SceneSerializer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace
{

// Tests set Stars directly and do not raise Changed, so the hub has to read CurrentStars when a
// handler runs for the new value to count.
class FakeWanted final : public IWantedLevelSource
{
public:
    Engine::Event<int, int>& WantedLevelChanged() override { return Changed; }
    int CurrentStars() const override { return Stars; }
    Engine::Event<int, int> Changed;
    int Stars = 0;
};

// A hub with one object of its own, the still closed curtains and the collider that blocks the way in; the
// player's enter and leave events are given by hand.
class HubLogicTest : public TestSupport::RuntimeFixture
{
protected:
    Engine::PhysicsSystem& Physics = Runtime.AddSubsystem(std::make_unique<Engine::PhysicsSystem>(Runtime));
    Engine::DiContainer Container{Runtime};
    FakeWanted Wanted;
    HubLogic* Hub = nullptr;
    Engine::GameObject* Stuff = nullptr;
    Engine::GameObject* Closed = nullptr;
    Engine::Collider* Blocker = nullptr;
    DistanceCheckAgent* Player = nullptr;
    DistanceCheckArea* Area = nullptr;

    void SetUp() override
    {
        Container.Bind<IWantedLevelSource>().FromInstance(Wanted);
        // The refs 2, 3 and 4 tie the hub's fields to its children by id. Stuff starts inactive,
        // so finding it active later proves that the hub switched it on.
        json hub = {{"id", 1},
                    {"name", "Hub"},
                    {"components",
                     {{{"type", "HubLogic"},
                       {"_hubObjects", {{{"ref", 2}}}},
                       {"_curtainsClosed", {{"ref", 3}}},
                       {"_curtainsCollider", {{"ref", 4}, {"component", "BoxCollider"}}}}}},
                    {"children",
                     {{{"id", 2}, {"name", "Stuff"}, {"active", false}},
                      {{"id", 3}, {"name", "CurtainsClosed"}},
                      {{"id", 4}, {"name", "Blocker"}, {"components", {{{"type", "BoxCollider"}}}}}}}};
        // The batch spans both creation and injection, so the hub has its wanted level source
        // before EndBatch receives the roots.
        Runtime.Behaviours().BeginBatch();
        auto roots = Engine::SceneSerializer::Instantiate(json{{"objects", {hub}}}, "hub.json", PersistentScene(),
                                                          nullptr, Runtime.Assets());
        Container.InjectGameObject(*roots.front());
        Runtime.Behaviours().EndBatch(roots);
        Hub = roots.front()->GetComponent<HubLogic>();
        Stuff = &Hub->GetTransform().Find("Stuff")->GetGameObject();
        Closed = &Hub->GetTransform().Find("CurtainsClosed")->GetGameObject();
        Blocker = Hub->GetTransform().Find("Blocker")->GetGameObject().GetComponent<Engine::Collider>();
        // Stand-ins the handlers are given; kept off, so they register nowhere.
        Engine::GameObject& stand = PersistentScene().CreateGameObject("StandIns");
        // Switched off before the components are added, so neither is ever on an active object.
        stand.SetActive(false);
        Player = stand.AddComponent<DistanceCheckAgent>();
        Area = stand.AddComponent<DistanceCheckArea>();
        Frame();
    }
    // Turns seconds into frames at 60 a second; the added 0.5 rounds to the nearest, so 0.6 gives
    // 36 frames and 0.25 gives 15.
    void Run(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
    bool Blocked() const { return Blocker->IsEnabled(); }
};

TEST_F(HubLogicTest, AtStartTheHubWakesAndItsCurtainsOpen)
{
    // No handler has been called yet: the single frame in SetUp is enough for the hub to wake by
    // itself.
    EXPECT_TRUE(Hub->IsActive());
    EXPECT_TRUE(Stuff->ActiveSelf());
    EXPECT_FALSE(Closed->ActiveSelf());
    EXPECT_FALSE(Blocked());
    Run(0.6f);
    EXPECT_FLOAT_EQ(Hub->CurtainWeight(), 100.0f);
    Hub->OnAgentInActivationZone(*Player, *Area);
    EXPECT_TRUE(Hub->IsCurtainOpened()) << "a second wake changes nothing";
}

TEST_F(HubLogicTest, LeavingFromOutsideClosesTheCurtainsAndThenSwitchesTheHubOff)
{
    // Fifteen frames, which is meant to leave the curtains only part of the way open when the
    // leave call arrives.
    Run(0.25f);
    Hub->OnAgentLeaveActivationZone(*Player, *Area);
    Frame();
    EXPECT_GT(Hub->CurtainWeight(), 90.0f) << "a closing broken into an opening starts from open";
    // IsActive turns false as soon as the closing begins, while the objects and the blocking
    // collider change only once it is done.
    EXPECT_FALSE(Hub->IsActive());
    EXPECT_TRUE(Stuff->ActiveSelf()) << "the objects stay until the curtains are shut";
    Run(0.6f);
    EXPECT_FLOAT_EQ(Hub->CurtainWeight(), 0.0f);
    EXPECT_FALSE(Stuff->ActiveSelf());
    EXPECT_TRUE(Closed->ActiveSelf());
    EXPECT_TRUE(Blocked());
    Hub->OnAgentInActivationZone(*Player, *Area);
    // No frame runs after the enter call, so the objects must come back within the call itself.
    EXPECT_TRUE(Stuff->ActiveSelf());
    EXPECT_TRUE(Hub->IsCurtainOpened());
}

TEST_F(HubLogicTest, AWantedPlayerInsideGetsTheCurtainsClosedBehindThemAndAnUnwantedOneDoesNot)
{
    Run(0.6f);
    // Being reported inside the hub changes what the next leave call means: from here it shuts the
    // curtains only for a wanted player and does not put the hub to sleep.
    Hub->OnAgentInHubZone(*Player, *Area);
    Hub->OnAgentLeaveActivationZone(*Player, *Area);
    Run(0.6f);
    EXPECT_TRUE(Hub->IsCurtainOpened()) << "no stars: nothing happens";
    Wanted.Stars = 1;
    Hub->OnAgentLeaveActivationZone(*Player, *Area);
    Run(0.6f);
    EXPECT_FALSE(Hub->IsCurtainOpened());
    EXPECT_TRUE(Blocked());
    EXPECT_TRUE(Hub->IsActive()) << "the hub stays awake";
    EXPECT_TRUE(Stuff->ActiveSelf());
    Hub->OnAgentInActivationZone(*Player, *Area);
    EXPECT_TRUE(Hub->IsCurtainOpened()) << "back in range inside, they open again";
}

TEST_F(HubLogicTest, SleepingBehindCurtainsAlreadyClosedStillSwitchesTheHubOff)
{
    Run(0.6f);
    Wanted.Stars = 1;
    Hub->OnAgentInHubZone(*Player, *Area);
    Hub->OnAgentLeaveActivationZone(*Player, *Area);
    // Twelve frames into the closing, so the curtains are still moving when the player leaves the
    // hub zone.
    Run(0.2f);
    // Out of the hub while the curtains are still shutting, then away from it.
    Hub->OnAgentLeaveHubZone(*Player, *Area);
    // This second leave call comes from outside, so the hub must now go to sleep. The curtains are
    // already on their way shut, and the objects still have to be switched off at the end.
    Hub->OnAgentLeaveActivationZone(*Player, *Area);
    Run(0.6f);
    EXPECT_FALSE(Hub->IsActive());
    EXPECT_FALSE(Stuff->ActiveSelf());
    EXPECT_TRUE(Blocked());
    Hub->OnAgentInActivationZone(*Player, *Area);
    EXPECT_TRUE(Hub->IsActive());
    EXPECT_TRUE(Hub->IsCurtainOpened()) << "woken again, the way in opens";
}

} // namespace
