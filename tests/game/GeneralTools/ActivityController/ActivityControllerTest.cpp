/*
 * Checks when an object is put to sleep and woken as player areas come and go, for rigid bodies
 * and for jointed links. Each fixture builds a prop with a controller and a player area either
 * near or far; the tests move areas, let physics settle and read the controller's state. Two
 * routes lead to sleep: a check about three seconds after enabling, which does not wait for rest,
 * and leaving the last area, which waits for bodies to rest and blockers to agree. Handlers record
 * the calls, so repeated or unwanted switches show up.
 */
#include "ActivityFixture.h"

#include "GeneralTools/ActivityController/ActivityController.h"

using namespace Engine;
using Strings = std::vector<std::string>;

namespace
{
class ActivityControllerTest : public TestSupport::ActivityFixture
{
protected:
    DistanceCheckArea* Player = nullptr;
    ActivityController* Controller = nullptr;
    TestSupport::RecordingHandler* Handler = nullptr;
    Rigidbody* Body = nullptr;

    // A prop at the origin with one rigid body on a child and a handler on the root; the player starts far.
    TestSupport::SwitchBlocker* Blocker = nullptr;

    // The object is activated last, once the system, the zone type and the body list are in place.
    // Blocker stays null unless it is asked for.
    void MakeController(bool playerNear = false, bool withBlocker = false)
    {
        Player = MakePlayerArea(playerNear ? Vector3(0.0f) : Far());
        GameObject& go = MakeProp("Crate", {0, 0, 0});
        Body = AddBody(Child(go, "Body"));
        Handler = go.AddComponent<TestSupport::RecordingHandler>();
        if (withBlocker)
            Blocker = Child(go, "Blocker").AddComponent<TestSupport::SwitchBlocker>();
        Controller = go.AddComponent<ActivityController>();
        Controller->Construct(*System);
        Controller->_playerZoneType.Value = PlayerZone;
        Controller->SetRigidbodies({Body});
        go.SetActive(true);
    }
    // Kinematic bodies are not simulated, so the physics does not report them asleep.
    bool Frozen() const { return Body->IsKinematic(); }
};
} // namespace

TEST_F(ActivityControllerTest, PlayerComingAndGoingWakesAndFreezesTheBodies)
{
    MakeController();
    // Still moving when the check comes due, which shows that this route does not wait for rest.
    Body->SetVelocity({3, 0, 0});
    // Away from the player: asleep 3 s after being enabled, without waiting for rest.
    WaitSeconds(2.5f);
    EXPECT_TRUE(Controller->IsActive());
    WaitSeconds(1.0f);
    EXPECT_FALSE(Controller->IsActive());
    EXPECT_TRUE(Frozen());
    EXPECT_EQ(Body->GetVelocity(), Vector3(0.0f));
    EXPECT_EQ(Handler->Calls, Strings{"deactivate"});

    MoveTo(*Player, {2, 0, 0});
    Settle();
    EXPECT_TRUE(Controller->IsActive());
    EXPECT_TRUE(Controller->IsPlayerNearby);
    EXPECT_FALSE(Body->IsKinematic());
    EXPECT_FALSE(Body->IsSleeping());
    EXPECT_EQ(Handler->Calls, (Strings{"deactivate", "activate"}));

    // Leaving waits for the body to come to rest.
    Body->SetVelocity({0, 0.5f, 0});
    MoveTo(*Player, Far());
    Settle();
    Frames(10);
    EXPECT_TRUE(Controller->IsActive());
    EXPECT_FALSE(Controller->IsPlayerNearby);
    Body->SetVelocity({0, 0.0005f, 0}); // below the rest threshold
    Frame();
    EXPECT_FALSE(Controller->IsActive());
    EXPECT_TRUE(Frozen());
    // Further frames must neither bring the motion back nor call the handlers a second time.
    Frames(3);
    EXPECT_EQ(Body->GetVelocity(), Vector3(0.0f));
    EXPECT_EQ(Handler->Calls, (Strings{"deactivate", "activate", "deactivate"}));
}

// The count goes from 2 to 1 to 0 as the areas leave, and sleep may come only at 0.
TEST_F(ActivityControllerTest, OverlappingAreasKeepTheObjectAwakeUntilTheLastIsLeft)
{
    MakeController(true);
    DistanceCheckArea* second = MakePlayerArea({1, 0, 0}, AreaFunction::None, PlayerZone, "Second");
    Settle();
    EXPECT_EQ(Controller->PresenceZonesCount(), 2);
    MoveTo(*Player, Far());
    Settle();
    Frames(3);
    EXPECT_TRUE(Controller->IsActive());
    EXPECT_EQ(Controller->PresenceZonesCount(), 1);
    MoveTo(*second, Far());
    Settle();
    Frame();
    EXPECT_FALSE(Controller->IsActive());
    // An area of another zone type changes nothing.
    MakePlayerArea({0, 0, 0}, AreaFunction::None, PlayerZone + 1, "Other");
    Settle();
    EXPECT_FALSE(Controller->IsActive());
}

TEST_F(ActivityControllerTest, ReenteringWhileABlockerHoldsCancelsTheDeactivation)
{
    MakeController(true, true);
    TestSupport::SwitchBlocker* blocker = Blocker;
    Settle();
    ASSERT_TRUE(Controller->IsPlayerNearby);

    MoveTo(*Player, Far());
    Settle();
    Frames(5);
    // Asked more than once means that the wait keeps putting the question to the blocker while the
    // object stays awake.
    EXPECT_GT(blocker->Asked, 1);
    EXPECT_TRUE(Controller->IsActive());
    MoveTo(*Player, {0, 0, 0});
    Settle();
    // Allowed only after the player is back: a wait that had survived the re-entry would now go
    // through and put the object to sleep.
    blocker->Allow = true;
    Frames(5);
    EXPECT_TRUE(Controller->IsActive());
    EXPECT_TRUE(Controller->IsPlayerNearby);
    EXPECT_FALSE(Body->IsKinematic());
    EXPECT_EQ(Handler->Calls, Strings{});
}

// Every finished wait on a blocker must hand back what it held of the blocker's life token: two waits
// that let go, then the blocker's destruction, leave the token intact and the next sleep unblocked.
TEST_F(ActivityControllerTest, RepeatedBlockerWaitsLeaveTheBlockerLifeTokenIntact)
{
    MakeController(true, true);
    TestSupport::SwitchBlocker* blocker = Blocker;
    Settle();
    ASSERT_TRUE(Controller->IsPlayerNearby);
    for (int cycle = 0; cycle < 2; ++cycle)
    {
        blocker->Allow = false;
        MoveTo(*Player, Far());
        Settle();
        Frames(3);
        EXPECT_TRUE(Controller->IsActive()) << "cycle " << cycle;
        blocker->Allow = true;
        Frames(2);
        EXPECT_FALSE(Controller->IsActive()) << "cycle " << cycle;
        MoveTo(*Player, {0, 0, 0});
        Settle();
        ASSERT_TRUE(Controller->IsActive()) << "cycle " << cycle;
    }
    // This reference reads as false once the blocker is destroyed, which confirms that the object
    // is gone before the last sleep is tried.
    Ref<TestSupport::SwitchBlocker> watched = blocker;
    Object::Destroy(&blocker->GetGameObject());
    Frame();
    EXPECT_FALSE(watched);
    MoveTo(*Player, Far());
    Settle();
    Frame();
    EXPECT_FALSE(Controller->IsActive()) << "a destroyed blocker holds nothing back";
}

TEST_F(ActivityControllerTest, StartCheckSparesObjectsNearThePlayerAndThoseMarkedToSkipIt)
{
    MakeController(true);
    // Longer than the three-second start check, so that check has come and gone with the player
    // inside.
    WaitSeconds(4.0f);
    EXPECT_TRUE(Controller->IsActive());

    ActivityController* marked = nullptr;
    {
        GameObject& go = MakeProp("Marked", Far() * 2.0f);
        marked = go.AddComponent<ActivityController>();
        marked->Construct(*System);
        marked->_playerZoneType.Value = PlayerZone;
        // Despite its name, setting this makes the start check pass the object over, so it stays
        // awake far from any player.
        marked->IsMustBeDeactivatedOnStart = true;
        go.SetActive(true);
    }
    WaitSeconds(4.0f);
    EXPECT_TRUE(marked->IsActive());
    // Disabling clears the mark, so the next enable's check puts it to sleep.
    marked->SetEnabled(false);
    marked->SetEnabled(true);
    WaitSeconds(4.0f);
    EXPECT_FALSE(marked->IsActive());
}

// The controller is disabled before the start check comes due. The wait then runs past that time,
// and neither the state nor the handlers may change.
TEST_F(ActivityControllerTest, DisabledControllerIsNotPutToSleepByItsPendingRoutines)
{
    MakeController();
    Frames(30);
    Controller->SetEnabled(false);
    WaitSeconds(4.0f);
    EXPECT_TRUE(Controller->IsActive());
    EXPECT_EQ(Handler->Calls, Strings{});
}

// After a direct DeactivateObject call, entering a second area still raises the zone count to 2
// but does not wake the object. It takes a direct ActivateObject call.
TEST_F(ActivityControllerTest, OutsideSleepWithThePlayerInsideNeedsAnOutsideWake)
{
    MakeController(true);
    Settle();
    Controller->DeactivateObject(false, false);
    Frame();
    ASSERT_FALSE(Controller->IsActive());
    DistanceCheckArea* second = MakePlayerArea({1, 0, 0}, AreaFunction::None, PlayerZone, "Second");
    (void)second;
    Settle();
    EXPECT_EQ(Controller->PresenceZonesCount(), 2);
    EXPECT_FALSE(Controller->IsActive());
    Controller->ActivateObject();
    EXPECT_TRUE(Controller->IsActive());
    EXPECT_FALSE(Frozen());
}

TEST_F(ActivityControllerTest, WithoutPhysicsManipulationOnlyHandlersRun)
{
    MakeController();
    // Set before the start check fires: the controller still changes state and calls its handler,
    // but the body stays non-kinematic.
    Controller->NeedToManipulatePhysicsBody = false;
    WaitSeconds(3.5f);
    EXPECT_FALSE(Controller->IsActive());
    EXPECT_FALSE(Body->IsKinematic());
    EXPECT_EQ(Handler->Calls, Strings{"deactivate"});
}

TEST_F(ActivityControllerTest, SkippedRootBodyIsNeverFrozenOrWoken)
{
    MakeController();
    auto* second = AddBody(Child(Controller->GetGameObject(), "Second"));
    Controller->SetRigidbodies({Body, second});
    // The body spared here is the first in the list, even though it sits on a child object. The
    // second one is frozen as usual.
    Controller->skipRootPhysicsBody = true;
    WaitSeconds(3.5f);
    EXPECT_FALSE(Controller->IsActive());
    EXPECT_FALSE(Body->IsKinematic());
    EXPECT_TRUE(second->IsKinematic());
}

namespace
{
class ArticulationActivityTest : public TestSupport::ActivityFixture
{
protected:
    ActivityController* Controller = nullptr;
    Hinge Robot;
    DistanceCheckArea* Player = nullptr;

    // No body list is passed in here; the controller finds the links of the hinge by itself.
    void Make(bool playerNear = false)
    {
        Player = MakePlayerArea(playerNear ? Vector3(0.0f) : Far());
        GameObject& go = MakeProp("Robot", {0, 0, 0});
        Robot = AddHinge(go);
        Controller = go.AddComponent<ActivityController>();
        Controller->Construct(*System);
        Controller->_playerZoneType.Value = PlayerZone;
        go.SetActive(true);
    }
};
} // namespace

TEST_F(ArticulationActivityTest, ChildLinksAreSwitchedOffAndGetTheirStateBack)
{
    Make();
    // The root has no object activity controller beside it: only the child links are switched.
    ASSERT_EQ(Controller->ArticulationBodies().size(), 2u);
    // Lets the start-up reset pass, which switches the links off for a frame. The states set below
    // would otherwise mix with it.
    Frames(2);
    ArticulationDrive drive;
    drive.target = 30.0f;
    Robot.Arm->SetXDrive(drive);
    Robot.Hand->SetEnabled(false);
    // Set through the root, yet it is the arm's joint that reads 0.5 after the wake.
    Robot.Root->SetJointPositions({0.5f});
    const Vector3 armPosition = Robot.Arm->GetTransform().GetPosition();
    WaitSeconds(3.5f);
    ASSERT_FALSE(Controller->IsActive());
    EXPECT_FALSE(Robot.Arm->IsEnabled());
    EXPECT_TRUE(Robot.Root->IsEnabled());
    EXPECT_FALSE(Robot.Arm->GetMatchAnchors());

    // Overwrites the drive during sleep, so finding the target of 30 again proves that the wake
    // restores saved values and does not just leave the link as it was.
    Robot.Arm->SetXDrive(ArticulationDrive{});
    MoveTo(*Player, {0, 0, 0});
    Settle();
    EXPECT_TRUE(Controller->IsActive());
    EXPECT_TRUE(Robot.Arm->IsEnabled());
    EXPECT_EQ(Robot.Arm->GetXDrive(), drive);
    // Rebuilt where it stopped, the arm still reads the angle it had: drive targets and limits keep
    // their meaning.
    EXPECT_NEAR(Robot.Arm->GetJointPosition()[0], 0.5f, 1e-3f);
    EXPECT_LT(Distance(Robot.Arm->GetTransform().GetPosition(), armPosition), 1e-3f);
    // Disabled when first saved: never enabled by a wake.
    EXPECT_FALSE(Robot.Hand->IsEnabled());
}

TEST_F(ArticulationActivityTest, LeavingWaitsUntilTheArmStopsSwinging)
{
    Make(true);
    Settle();
    ASSERT_TRUE(Controller->IsPlayerNearby);
    // The joint speed plays the part that body velocity plays for rigid bodies: at 1.0 the object
    // stays awake, and at zero it falls asleep within three frames.
    Robot.Root->SetJointVelocities({1.0f});
    MoveTo(*Player, Far());
    Settle();
    Frames(10);
    EXPECT_TRUE(Controller->IsActive());
    EXPECT_TRUE(Robot.Arm->IsEnabled());
    Robot.Root->SetJointVelocities({0.0f});
    Frames(3);
    EXPECT_FALSE(Controller->IsActive());
    EXPECT_FALSE(Robot.Arm->IsEnabled());
}

TEST_F(ArticulationActivityTest, EntryWakesAnArticulatedObjectEvenWithAStartCheckPending)
{
    Make();
    WaitSeconds(3.5f);
    ASSERT_FALSE(Controller->IsActive());
    ASSERT_FALSE(Robot.Arm->IsEnabled());
    // Re-enabled while asleep: a start check is pending when the player arrives.
    Controller->SetEnabled(false);
    Controller->SetEnabled(true);
    MoveTo(*Player, {0, 0, 0});
    Settle();
    EXPECT_TRUE(Controller->IsActive());
    EXPECT_TRUE(Robot.Arm->IsEnabled());
    // The entry cancelled the pending check.
    WaitSeconds(4.0f);
    EXPECT_TRUE(Controller->IsActive());
}

TEST_F(ArticulationActivityTest, ResetBeforeTheFirstFrameRestoresEnabledFlagsEvenWhenDisabled)
{
    Make();
    Robot.Hand->SetEnabled(false);
    Frame(); // Start: the reset disables every body for one frame
    EXPECT_FALSE(Robot.Arm->IsEnabled());
    // Switched off in the middle of the reset, while the links are disabled. The next frame still
    // has to give back the earlier flags: the arm on, the hand off as it was before Start.
    Controller->GetGameObject().SetActive(false);
    Frame();
    EXPECT_TRUE(Robot.Arm->IsEnabled());
    EXPECT_FALSE(Robot.Hand->IsEnabled());
}
