/*
 * Puts objects with activity controllers into a simulated world and moves a distance-check area or
 * the player agent, then reads which controllers are awake. The first group of tests covers a
 * single controller that switches bodies, colliders and articulations. The second covers a group
 * controller that switches a list of such controllers when one agent enters or leaves zone areas.
 * Area changes reach the controllers only as frames run, so a test moves something, calls Settle
 * and only then checks. Sleeping is often given one more frame than waking.
 */
#include "ActivityFixture.h"

#include "GeneralTools/ActivityController/AreaBasedActivityController.h"
#include "GeneralTools/ActivityController/ObjectActivityController.h"

#include "engine/physics/BoxCollider.h"

using namespace Engine;
using Strings = std::vector<std::string>;

namespace
{
class ObjectActivityControllerTest : public TestSupport::ActivityFixture
{
protected:
    DistanceCheckArea* Presence = nullptr;
    ObjectActivityController* Controller = nullptr;
    TestSupport::RecordingHandler* Handler = nullptr;
    GameObject* BodyHolder = nullptr;
    BoxCollider* Collider = nullptr;

    // MakeProp returns an inactive object, so the controller has its system and mode flags before
    // SetActive(true) lets it start. The presence area begins 500 units away, far beyond its
    // radius of 5, so each test starts with nobody near the group.
    void MakeController(bool presenceDependent, bool componentBased = false, bool prepareArea = false)
    {
        Presence = MakePlayerArea(Far(), AreaFunction::ActivityPresenceArea);
        GameObject& go = MakeProp("Group", {0, 0, 0});
        BodyHolder = &Child(go, "Body");
        AddBody(*BodyHolder);
        Collider = Child(go, "Collider").AddComponent<BoxCollider>();
        Handler = go.AddComponent<TestSupport::RecordingHandler>();
        Controller = go.AddComponent<ObjectActivityController>();
        Controller->Construct(*System);
        Controller->IsCatPresensDependent = presenceDependent;
        Controller->useComponentBasedMethod = componentBased;
        Controller->UseCatPrepareArea = prepareArea;
        go.SetActive(true);
        // The list is filled after activation but before any frame runs. The tests that expect
        // this collider to switch rely on the controller reading the list later than its own
        // activation.
        Controller->linkedColliders = {Collider};
    }
};
} // namespace

// WaitSeconds(3.5f) runs 3.5 * 60 + 2 = 212 frames, enough for the forced sleep at the start to
// happen with no area near. That sleep is the first "deactivate" in the recorded calls; the visit
// and the departure add the other two.
TEST_F(ObjectActivityControllerTest, PresenceAreasWakeAndSleepTheGroup)
{
    MakeController(true);
    ASSERT_EQ(Controller->Rigidbodies().size(), 1u);
    WaitSeconds(3.5f);
    EXPECT_FALSE(Controller->IsActive());
    EXPECT_TRUE(Controller->IsWasOnStartForcedDeactivationCalled);
    EXPECT_FALSE(Collider->IsEnabled());
    MoveTo(*Presence, {0, 0, 0});
    Settle();
    EXPECT_TRUE(Controller->IsActive());
    EXPECT_TRUE(Controller->IsCatNearby);
    EXPECT_TRUE(Collider->IsEnabled());
    MoveTo(*Presence, Far());
    Settle();
    Frame();
    EXPECT_FALSE(Controller->IsActive());
    EXPECT_EQ(Handler->Calls, (Strings{"deactivate", "activate", "deactivate"}));
}

// The area comes and goes first to show that neither event matters in this mode. The two direct
// calls then differ only in their second argument: with false the request is dropped, with true
// the group sleeps.
TEST_F(ObjectActivityControllerTest, WithoutPresenceDependenceOnlyForcedCallsAct)
{
    MakeController(false);
    WaitSeconds(3.5f);
    EXPECT_TRUE(Controller->IsActive());
    MoveTo(*Presence, {0, 0, 0});
    Settle();
    MoveTo(*Presence, Far());
    Settle();
    Frame();
    EXPECT_TRUE(Controller->IsActive());
    Controller->DeactivateObject(false, false);
    Frame();
    EXPECT_TRUE(Controller->IsActive());
    Controller->DeactivateObject(false, true);
    Frame();
    EXPECT_FALSE(Controller->IsActive());
}

TEST_F(ObjectActivityControllerTest, PrepareAreaModeCountsOnlyPrepareAreas)
{
    MakeController(true, false, true);
    WaitSeconds(3.5f);
    ASSERT_FALSE(Controller->IsActive());
    MoveTo(*Presence, {0, 0, 0});
    Settle();
    EXPECT_FALSE(Controller->IsActive());
    // The presence area still covers the group here, so the wake that follows can come only from
    // the new prepare area.
    MakePlayerArea({0, 0, 0}, AreaFunction::ActivityPrepareToPresenceArea, PlayerZone, "Prepare");
    Settle();
    EXPECT_TRUE(Controller->IsActive());
}

TEST_F(ObjectActivityControllerTest, ComponentModeReplacesBodiesAndNeverDuplicatesThem)
{
    MakeController(true, true);
    WaitSeconds(3.5f);
    ASSERT_FALSE(Controller->IsActive());
    EXPECT_EQ(BodyHolder->GetComponent<Rigidbody>(), nullptr);
    // Sleep removes the Rigidbody component, but its entry stays in the list as an empty
    // reference. The wake fills that same index 0 again.
    EXPECT_FALSE(Controller->Rigidbodies()[0]);

    // Drops the calls of the initial sleep, so that the comparison below holds just what the wake
    // produces, in order.
    Handler->Calls.clear();
    MoveTo(*Presence, {0, 0, 0});
    Settle();
    ASSERT_TRUE(Controller->IsActive());
    Rigidbody* fresh = BodyHolder->GetComponent<Rigidbody>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(Controller->Rigidbodies()[0].Get(), fresh);
    // The handlers hear of the new first body before the wake.
    EXPECT_EQ(Handler->Calls, (Strings{"rigidbody", "activate"}));
    EXPECT_EQ(Handler->LastUpdatedBody.Get(), fresh);

    // A wake from outside while awake (a breaking prop) keeps the bodies it has.
    Controller->ActivateObject();
    Frame();
    // A second wake that added bodies without looking at its state would leave two Rigidbody
    // components on the holder.
    EXPECT_EQ(BodyHolder->GetComponents<Rigidbody>().size(), 1u);
    EXPECT_EQ(Controller->Rigidbodies()[0].Get(), fresh);
}

TEST_F(ObjectActivityControllerTest, SwingingArticulationSleepsAndWakesWithItsJointState)
{
    Presence = MakePlayerArea({0, 0, 0}, AreaFunction::ActivityPresenceArea);
    GameObject& go = MakeProp("Gate", {0, 0, 0});
    Hinge gate = AddHinge(go);
    auto* snapshot = go.AddComponent<TestSupport::JointSnapshot>();
    snapshot->Link = gate.Arm;
    Controller = go.AddComponent<ObjectActivityController>();
    Controller->Construct(*System);
    Controller->IsCatPresensDependent = true;
    // The arm is still turning when the presence leaves, and with this flag set the controller is
    // expected to sleep within the two frames of Settle all the same.
    Controller->canIgnorePhysicsActivityOnDisable = true;
    go.SetActive(true);
    // With the controller beside the root, the root is switched too.
    ASSERT_EQ(Controller->ArticulationBodies().size(), 3u);
    Settle();
    // One value is enough: the base is immovable and the hand is fixed to the arm, so the hinge is
    // the only degree of freedom. At 60 frames a second, 20 frames at about 1 rad/s turn it by
    // roughly 0.33 rad, above the 0.2 checked below.
    gate.Root->SetJointVelocities({1.0f});
    Frames(20);

    MoveTo(*Presence, Far());
    Settle();
    ASSERT_FALSE(Controller->IsActive());
    EXPECT_FALSE(gate.Root->IsEnabled());
    EXPECT_FALSE(gate.Arm->IsEnabled());
    ASSERT_EQ(snapshot->AtSleep.Positions.size(), 1u);
    EXPECT_GT(snapshot->AtSleep.Positions[0], 0.2f);
    EXPECT_GT(snapshot->AtSleep.Velocities[0], 0.5f);
    // Switched off, the arm stays where it stopped.
    Frames(30);
    EXPECT_LT(Distance(gate.Arm->GetTransform().GetPosition(), snapshot->AtSleep.LinkPosition), 1e-5f);

    MoveTo(*Presence, {0, 0, 0});
    Settle();
    ASSERT_TRUE(Controller->IsActive());
    ASSERT_EQ(snapshot->AtWake.Positions.size(), 1u);
    // Both states are read inside the handler calls. Reading the joint after Settle instead could
    // include movement made since the wake, and the tight tolerance would fail.
    EXPECT_NEAR(snapshot->AtWake.Positions[0], snapshot->AtSleep.Positions[0], 1e-4f);
    EXPECT_NEAR(snapshot->AtWake.Velocities[0], snapshot->AtSleep.Velocities[0], 1e-4f);
    EXPECT_LT(Distance(snapshot->AtWake.LinkPosition, snapshot->AtSleep.LinkPosition), 1e-4f);
    // And it swings on from there.
    Frames(10);
    // Ten frames at nearly 1 rad/s add about 0.17 rad, so a gain of 0.1 proves that the speed came
    // back along with the angle.
    EXPECT_GT(gate.Arm->GetJointPosition()[0], snapshot->AtWake.Positions[0] + 0.1f);
}

namespace
{
class AreaBasedActivityControllerTest : public TestSupport::ActivityFixture
{
protected:
    static constexpr int TownZone = 9;
    DistanceCheckAgent* Player = nullptr;
    AreaBasedActivityController* Group = nullptr;
    std::vector<ObjectActivityController*> Members;

    // Appends two members on each call and hands the whole Members list to the new group, so a
    // test that builds a second group must clear Members first. The members are activated before
    // the group, whose object stays inactive until its agent, zone, flags and list are set.
    void MakeGroup(int zone, bool delayed = false, bool advanced = false, DistanceCheckArea* single = nullptr)
    {
        Player = &MakeAgent("Player", Far(), 1, true);
        for (int i = 0; i < 2; ++i)
        {
            GameObject& go = PersistentScene().CreateGameObject("Member" + std::to_string(i));
            go.SetActive(false);
            auto* member = go.AddComponent<ObjectActivityController>();
            member->Construct(*System);
            go.SetActive(true);
            Members.push_back(member);
        }
        GameObject& go = PersistentScene().CreateGameObject("Group");
        go.SetActive(false);
        Group = go.AddComponent<AreaBasedActivityController>();
        Group->targetAgent = Player;
        Group->areaType.Value = zone;
        Group->targetArea = single;
        Group->useDelayedDeactivation = delayed;
        Group->useAdvancedDeactivationConditions = advanced;
        for (ObjectActivityController* member : Members)
            Group->activityControllers.emplace_back(member);
        go.SetActive(true);
    }
    DistanceCheckArea& Zone(const std::string& name, Vector3 position,
                            AreaFunction function = AreaFunction::GameZoneArea)
    {
        return MakeArea(name, AreaFormType::Sphere, position, {10, 10, 10}, TownZone, function);
    }
    // An empty Members list gives true for either argument, so the answer means something only
    // after MakeGroup.
    bool AllActive(bool active) const
    {
        for (const ObjectActivityController* member : Members)
            if (member->IsActive() != active)
                return false;
        return true;
    }
};
} // namespace

// The two areas have radius 5 and centres 100 apart, so the player is never in both. The visit to
// the second one is made while the group is off, where a wrong reaction would show as a wake.
TEST_F(AreaBasedActivityControllerTest, GroupStartsOnAndFollowsGameZoneEntriesAndLeaves)
{
    MakeGroup(TownZone);
    Zone("Town", {0, 0, 0});
    Zone("NotAGameZone", {100, 0, 0}, AreaFunction::ActivityPresenceArea);
    MoveTo(*Player, {0, 0, 0});
    Settle();
    EXPECT_TRUE(Group->WasActive());
    MoveTo(*Player, Far());
    Settle();
    Frame();
    EXPECT_FALSE(Group->WasActive());
    EXPECT_TRUE(AllActive(false));
    // A matching zone type in an area of another function is ignored.
    MoveTo(*Player, {100, 0, 0});
    Settle();
    EXPECT_FALSE(Group->WasActive());
    MoveTo(*Player, {0, 0, 0});
    Settle();
    EXPECT_TRUE(Group->WasActive());
    EXPECT_TRUE(AllActive(true));
}

TEST_F(AreaBasedActivityControllerTest, DelayedDeactivationUnlessTheAgentEntersFirst)
{
    MakeGroup(TownZone, true);
    // The group's own flag is already off before a frame has run, while the members are checked
    // only after the delay, 4.5 * 60 + 2 = 272 frames later.
    EXPECT_FALSE(Group->WasActive());
    WaitSeconds(4.5f);
    EXPECT_TRUE(AllActive(false));

    // Only the pointers are dropped; the first group and its members stay in the scene. The second
    // group gets its agent into the zone within two frames, and the same wait must then leave its
    // members on.
    Members.clear();
    MakeGroup(TownZone, true);
    Zone("Town", {0, 0, 0});
    MoveTo(*Player, {0, 0, 0});
    Settle();
    EXPECT_TRUE(Group->WasActive());
    WaitSeconds(4.5f);
    EXPECT_TRUE(AllActive(true));
}

TEST_F(AreaBasedActivityControllerTest, AdvancedModeKeepsTheGroupOnWhileAnotherZoneAreaHoldsTheAgent)
{
    MakeGroup(TownZone, false, true);
    DistanceCheckArea& a = Zone("A", {0, 0, 0});
    Zone("B", {3, 0, 0});
    // At x = 1 the player is 1 from the centre of A and 2 from that of B, inside both spheres of
    // radius 5.
    MoveTo(*Player, {1, 0, 0});
    Settle();
    // A goes to x = 1500 and not to Far() itself, because the player moves to Far() next and would
    // otherwise land inside A again.
    MoveTo(a, Far() * 3.0f);
    Settle();
    EXPECT_TRUE(Group->WasActive());
    MoveTo(*Player, Far());
    Settle();
    EXPECT_FALSE(Group->WasActive());
}

// The group starts on, so entering an area proves nothing; it is leaving one that could switch it
// off. Leaving Town must change nothing, and leaving the target must put the group to sleep.
TEST_F(AreaBasedActivityControllerTest, SingleAreaModeIgnoresEveryOtherArea)
{
    DistanceCheckArea& target = MakeArea("Target", AreaFormType::Sphere, {0, 0, 0}, {10, 10, 10}, 3);
    MakeGroup(0, false, false, &target);
    Zone("Town", {100, 0, 0});
    MoveTo(*Player, {100, 0, 0});
    Settle();
    MoveTo(*Player, Far());
    Settle();
    EXPECT_TRUE(Group->WasActive());
    MoveTo(*Player, {0, 0, 0});
    Settle();
    MoveTo(*Player, Far());
    Settle();
    EXPECT_FALSE(Group->WasActive());
}
