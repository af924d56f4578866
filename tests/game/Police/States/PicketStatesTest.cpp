/*
 * Checks how a protester joins a picket, poses there and leaves it, and that whatever it borrows
 * goes back. The fixture loads a small scene from JSON, and the tests switch the protester's state
 * machine between walking to the picket, standing in it and returning to idle. The picket's pools
 * of stand points, banners and megaphones are the shared state: entering a state takes an item,
 * and leaving it must free the item. The last two tests need no scene and check the pose choice
 * and the patrol route as plain functions of their arguments.
 */
#include "game/Actors/Support/ActorSceneFixture.h"

#include "Actors/Modules/Animator/ActorAnimatorFields.h"
#include "Actors/Modules/Scripts/AnimatorModule.h"
#include "Actors/Modules/Scripts/Base/Actor.h"
#include "Actors/Modules/StateMachine/Base/ActorStates.h"
#include "Actors/Modules/StateMachine/Base/ActorStatesBase.h"
#include "Actors/Modules/StateMachine/Base/StateMachineModule.h"
#include "Police/Picket/PicketSystem.h"
#include "Police/States/Picket/GeneralPatrolState.h"
#include "Police/States/Picket/GoToPicketState.h"
#include "Police/States/Picket/PicketIdleState.h"
#include "Police/Wanted/WantedSystem.h"
#include "Sockets/Sockets/SocketAttachOnStart.h"
#include "Sockets/Sockets/SocketBase.h"
#include "Sockets/Sockets/Socketable.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"

#include <gtest/gtest.h>

#include <set>

namespace
{

using Velmora::Actors::Actor;
using Velmora::Actors::StateMachineModule;
using Velmora::Zoo::Actors::ActorStates;
using Velmora::Zoo::Actors::GeneralPatrolState;
using Velmora::Zoo::Actors::PicketAnimation;
using Velmora::Zoo::Actors::PicketAnimationHand;
using Velmora::Zoo::Actors::PicketIdleState;

// The town's protester on a ground slab with its path grid, beside a picket of two stand points 4 m ahead, one hand
// banner and one megaphone, with the wanted system and the bird far away; the picket's own timeline is minutes off. A
// bare actor ("Other") can hold items of the pools.
class PicketStatesTest : public TestSupport::ActorSceneFixture
{
protected:
    // All of these are found in the loaded scene by SetUp and belong to it. Other has no part in
    // the picket's states; it takes items so that a pool has fewer left.
    Actor* Protester = nullptr;
    Actor* Other = nullptr;
    StateMachineModule* Machine = nullptr;
    PicketSystem* Picket = nullptr;
    WantedSystem* Wanted = nullptr;
    PicketIdleState* Idle = nullptr;

    void SetUp() override
    {
        // The numbers depend on each other. The ground box is 1 high and centred at -0.5, so its
        // top is at height 0, where the stand points are. Its layer 6 matches walkableMask 64,
        // which is 1 shifted left by 6. The grid starts at -10 and has 60 cells of 0.5, so it
        // reaches 20 on both axes: the points at z 4 are inside, the bird at z 60 is not.
        const std::string objects = R"(
          {"id": 10, "name": "Ground", "layer": 6, "transform": {"position": [0, -0.5, 0]},
           "components": [{"type": "BoxCollider", "size": [60, 1, 60]}]},
          {"id": 13, "name": "Pathfinding", "components": [
            {"type": "PathFindingService", "graphs": [{"origin": [-10, 0, -10], "width": 60, "depth": 60,
              "nodeSize": 0.5, "scanHeight": 10, "walkableMask": 64, "obstacleMask": 1, "agentRadius": 0.3,
              "agentHeight": 1.8, "maxClimb": 0.4, "maxSlope": 45}]},
            {"type": "FunnelModifier"}, {"type": "PathfindingCalculatorService"}]},
          {"id": 11, "name": "Protester", "template": "templates/PicketPedestrian"},
          {"id": 12, "name": "Other", "components": [{"type": "GameObjectContext", "installers": [{"ref": 12, "component": "Actor"}]},
                                                    {"type": "Actor"}]},
          {"id": 20, "name": "Bird", "layer": 7, "transform": {"position": [0, 1, 60]},
           "components": [{"type": "SphereCollider", "radius": 0.2}, {"type": "DistanceCheckAgent", "agentType": "Player"}]},
          {"id": 21, "name": "Wanted", "components": [{"type": "WantedSystem", "_playerAgentType": "Player", "_hideZoneType": "Hide",
                                                   "_wantedZoneType": "Wanted"}]},
          {"id": 30, "name": "Picket", "components": [{"type": "PicketSystem",
             "_points": {"Items": [{"ref": 31, "component": "Transform"}, {"ref": 32, "component": "Transform"}]},
             "_handBanners": {"Items": [{"ref": 33, "component": "Socketable"}]},
             "_megaphone": {"Items": [{"ref": 34, "component": "Socketable"}]},
             "_picketPeriod": [1000, 1000]}],
           "children": [
             {"id": 31, "name": "Point0", "transform": {"position": [0, 0, 4]}},
             {"id": 32, "name": "Point1", "transform": {"position": [2, 0, 4]}},
             {"id": 33, "name": "Banner", "components": [{"type": "Socketable"},
               {"type": "SocketAttachOnStart", "_socketable": {"ref": 33, "component": "Socketable"}}]},
             {"id": 34, "name": "Megaphone", "components": [{"type": "Socketable"},
               {"type": "SocketAttachOnStart", "_socketable": {"ref": 34, "component": "Socketable"}}]}]},
          {"id": 40, "name": "Phone", "components": [{"type": "Socketable"}]})";
        std::string error;
        // The installers refer to scene objects by id, so 20, 21 and 30 here must stay the ids of
        // the bird, the wanted system and the picket above.
        ASSERT_TRUE(LoadScene(
            objects, &error, true,
            {R"({"type": "PlayerRigStandIn", "_rig": {"ref": 20, "component": "Transform"}})",
             R"({"type": "TaskSchedulerInstaller"})",
             R"({"type": "WantedSystemInstaller", "_wantedSystem": {"ref": 21, "component": "WantedSystem"}})",
             R"({"type": "PicketSystemInstaller", "_picketSystem": {"ref": 30, "component": "PicketSystem"}})"}))
            << error;
        Frames(2);
        Protester = Find<Actor>("Protester");
        Other = Find<Actor>("Other");
        Picket = Find<PicketSystem>("Picket");
        Wanted = Find<WantedSystem>("Wanted");
        ASSERT_TRUE(Protester && Other && Picket && Wanted);
        Machine = &Protester->GetModule<StateMachineModule>();
        // The idle state is fetched from the machine itself, so the tests read the pose and prop
        // of the same instance that ChangeState enters.
        ASSERT_TRUE(Machine->TryGetState(ActorStates::PicketIdleState, Idle));
    }

    // Counts 60 frames to a second and tests the condition before each frame and once more after
    // the last. Ten seconds give up to 600 frames and 601 tests; a condition that already holds
    // runs no frame at all.
    template <typename F> bool RunUntil(float seconds, F done)
    {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i)
        {
            if (done())
                return true;
            Frame();
        }
        return done();
    }
    void Run(float seconds) { Frames(static_cast<int>(seconds * 60.0f)); }
    SocketBase* Hand(const char* name) { return Find<SocketBase>(name); }
    bool Mirrored() const
    {
        return Protester->GetModule<Velmora::Actors::AnimatorModule>().Animator()->GetBool(
            Velmora::Actors::ActorAnimatorFields::Parameters::MIRROR);
    }
};

TEST_F(PicketStatesTest, AWalkerHoldsItsPointUntilItArrivesAndThenFreesIt)
{
    Machine->ChangeState(ActorStates::GoToPicketState);
    // The point is already held when ChangeState returns, before the first step, so no one else
    // can pick it during the walk.
    Engine::Transform* point = Picket->Points().HeldBy(*Protester);
    ASSERT_NE(point, nullptr);
    Run(1.0f);
    EXPECT_TRUE(Machine->IsState(ActorStates::GoToPicketState));
    EXPECT_EQ(Picket->Points().HeldBy(*Protester), point);
    // With two points and one held by the walker, a random pick has just one result left. Other
    // never gives its point back, which is why one hold remains at the end of the test.
    EXPECT_EQ(Picket->Points().TakeRandomItem(*Other), point == Find<Engine::Transform>("Point0")
                                                           ? Find<Engine::Transform>("Point1")
                                                           : Find<Engine::Transform>("Point0"));

    ASSERT_TRUE(RunUntil(10.0f, [&] { return Machine->IsState(ActorStates::PicketIdleState); }));
    // The pointer was kept from the start of the walk, because the pool no longer links the
    // protester to its point after arrival.
    EXPECT_LT(Engine::Distance(Protester->GetTransform().GetPosition(), point->GetPosition()), 0.3f);
    EXPECT_EQ(Picket->Points().HeldBy(*Protester), nullptr);
    EXPECT_EQ(Picket->Points().HeldCount(), 1);
}

TEST_F(PicketStatesTest, WithEveryPointTakenTheProtesterStaysOutOfThePicket)
{
    Engine::Transform* first = Picket->Points().TakeRandomItem(*Other);
    ASSERT_NE(first, nullptr);
    // The second point is gone from the town altogether.
    for (const Engine::Ref<Engine::Transform>& item : Picket->Points().Items)
        if (item.Get() != first)
            Engine::Object::Destroy(&item->GetGameObject());
    // Gives the destruction a frame to take effect before the state looks for a free point.
    Frame();
    Machine->ChangeState(ActorStates::GoToPicketState);
    // The refusal happens within ChangeState itself: the machine is already on its way back to
    // idle with no frame run.
    EXPECT_TRUE(Machine->IsState(ActorStates::ReturnToIdle));
    EXPECT_EQ(Picket->Points().HeldBy(*Protester), nullptr);
    ASSERT_TRUE(RunUntil(5.0f, [&] { return Machine->IsState(ActorStates::IdleStanding); }));
}

TEST_F(PicketStatesTest, AKnockOutOnTheWayEndsThePicketInAFight)
{
    Machine->ChangeState(ActorStates::GoToPicketState);
    // Half a second leaves the protester still walking; the first test shows that it has not
    // arrived even after a full second.
    Run(0.5f);
    ASSERT_EQ(Wanted->WantedLevel(), 0);
    Machine->ChangeState(Velmora::Actors::ActorStatesBase::Knockout);
    // The point is freed as soon as the knock-out is entered, while the wanted level is read only
    // after two more frames.
    EXPECT_EQ(Picket->Points().HeldCount(), 0);
    Frames(2);
    EXPECT_EQ(Wanted->WantedLevel(), 1);
}

TEST_F(PicketStatesTest, EachPoseTakesItsPropIntoItsHandAndGivesItBack)
{
    SocketBase* right = Hand("HandSocket_R");
    ASSERT_NE(right, nullptr);
    std::set<int> poses;
    // The pose is drawn at random on entry, so each seed gives one draw. The set gathers the poses
    // seen, and the final check fails unless these seeds reach all four.
    for (uint32_t seed = 0; seed < 24; ++seed)
    {
        Engine::Random::Seed(seed);
        Machine->ChangeState(ActorStates::PicketIdleState);
        ASSERT_GE(Idle->ChosenPose(), 0);
        poses.insert(Idle->ChosenPose());
        // The pointer is kept because the prop is examined again after the exit, when the state
        // should have given it up.
        Velmora::VR::SocketAttachOnStart* prop = Idle->HeldProp();
        // The town's poses: both hands on a banner, a banner in the right, the megaphone in the right, a fist.
        const char* expected[] = {"Banner", "Banner", "Megaphone", nullptr};
        if (expected[Idle->ChosenPose()] == nullptr)
        {
            EXPECT_EQ(prop, nullptr);
        }
        else
        {
            ASSERT_NE(prop, nullptr) << Idle->ChosenPose();
            EXPECT_EQ(prop->GetGameObject().GetName(), expected[Idle->ChosenPose()]);
            EXPECT_TRUE(prop->GetGameObject().ActiveInHierarchy());
            // The right hand's socket carries the prop in each pose that has one, the two-handed
            // banner included.
            EXPECT_EQ(prop->GetTransform().GetParent(), &right->GetTransform());
        }
        EXPECT_FALSE(Mirrored());
        Frame();

        Machine->ChangeState(ActorStates::ReturnToIdle);
        if (prop != nullptr)
        {
            // The prop is hidden and taken off the hand but not destroyed, so later rounds can
            // draw it from its pool again.
            EXPECT_FALSE(prop->GetGameObject().ActiveSelf());
            EXPECT_FALSE(right->IsAttached());
        }
        EXPECT_EQ(Picket->HandBanners().HeldCount() + Picket->Megaphone().HeldCount(), 0);
        Frame();
    }
    EXPECT_EQ(poses.size(), 4u);
}

TEST_F(PicketStatesTest, WithAFullHandBothHandPosesAreSkippedAndTheSameHandIsMirrored)
{
    SocketBase* right = Hand("HandSocket_R");
    // The phone fills the right hand before any pose is chosen and stays there for all the seeds.
    right->ForceAttach(*Find<Socketable>("Phone"));
    ASSERT_TRUE(right->IsAttached());
    for (uint32_t seed = 0; seed < 16; ++seed)
    {
        Engine::Random::Seed(seed);
        Machine->ChangeState(ActorStates::PicketIdleState);
        const int pose = Idle->ChosenPose();
        // Pose 0 needs both hands. A draw of 0 has to move on to pose 1, which needs one hand and
        // can be mirrored to the free left one. Pose 3 holds nothing, so it is played as it is.
        EXPECT_NE(pose, 0) << seed;
        // Poses 1 and 2 hold something in the right hand, as the phone already does.
        EXPECT_EQ(Mirrored(), pose == 1 || pose == 2) << seed;
        Machine->ChangeState(ActorStates::ReturnToIdle);
        EXPECT_FALSE(Mirrored());
    }
}

TEST(PicketPoseChoice, StepsPastBothHandPosesOnlyWhileAHandIsBusyAndEndsWhenThereIsNoOther)
{
    // Only the hand differs between these poses; the other values stay fixed, so the choice can
    // depend on nothing but the hand, the start and whether a hand is busy.
    auto pose = [](PicketAnimationHand hand) { return PicketAnimation{0, hand, false, false}; };
    const std::vector<PicketAnimation> mixed = {pose(PicketAnimationHand::Both), pose(PicketAnimationHand::Both),
                                                pose(PicketAnimationHand::Left), pose(PicketAnimationHand::None)};
    const std::vector<PicketAnimation> bothOnly = {pose(PicketAnimationHand::Both), pose(PicketAnimationHand::Both)};
    struct Case
    {
        const std::vector<PicketAnimation>* States;
        int Start;
        bool Busy;
        int Expected;
    };
    const std::vector<PicketAnimation> none;
    // From 0 or 1 in the mixed list with a busy hand, the search passes the Both poses and stops
    // at 2. From 3 it stays, as that pose needs no hand. When every pose needs both hands the
    // start itself is returned, here 1, and an empty list gives -1.
    const Case cases[] = {{&mixed, 0, false, 0}, {&mixed, 0, true, 2},    {&mixed, 1, true, 2},
                          {&mixed, 3, true, 3},  {&bothOnly, 1, true, 1}, {&none, 0, true, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(PicketIdleState::ChoosePose(*c.States, c.Start, c.Busy), c.Expected)
            << c.States->size() << " poses from " << c.Start << (c.Busy ? " busy" : "");
}

TEST(GeneralPatrolRoute, WalksBackAndForthAlongItsPoints)
{
    struct Case
    {
        int Points;
        std::vector<int> Expected; // for counters 1, 2, ...
    };
    // With n points the walk repeats every 2 * (n - 1) counters. For 4 points that is 6: counters
    // 1 to 3 go up to 3, counter 4 gives 6 - 4 = 2, and counter 6 is back at 0. One point would
    // make the period zero, so that case and the empty route are expected to give 0.
    const Case cases[] = {
        {3, {1, 2, 1, 0, 1, 2}}, {2, {1, 0, 1, 0}}, {4, {1, 2, 3, 2, 1, 0, 1}}, {1, {0, 0}}, {0, {0}}};
    for (const Case& c : cases)
        for (size_t i = 0; i < c.Expected.size(); ++i)
            EXPECT_EQ(GeneralPatrolState::PatrolIndex(static_cast<int>(i) + 1, c.Points), c.Expected[i])
                << c.Points << " points, walk " << i + 1;
}

} // namespace
