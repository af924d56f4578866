/*
 * Drives rig constraints on a small arm chain and checks where the bones end up after frames have
 * run. Most tests place a target or source in world space, call Frame so that the constraint is
 * applied, then read the transforms back. The two-bone IK is built in the fixture and is active
 * from the start, so the aim and parent tests turn it off before handing the same Hand to another
 * constraint. Expected positions follow from the one-metre bones and the Arm joint at (0, 1, 0).
 */
#include "AnimationTestRig.h"

#include "engine/animation/MultiAimConstraint.h"
#include "engine/animation/MultiParentConstraint.h"
#include "engine/animation/Rig.h"
#include "engine/animation/TwoBoneIKConstraint.h"

#include <gtest/gtest.h>

using namespace Engine;
using namespace AnimationTesting;

namespace
{

// Compares axis by axis, so a miss is reported per coordinate and the tolerance bounds each axis
// rather than the distance.
void ExpectRigNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The arm chain (Arm at y 1, Fore at y 2, Hand at y 3, one metre apart), slightly bent at Fore
// toward -Z, under a rig on the body.
class RigConstraintTest : public AnimatorFixture
{
protected:
    RigConstraintTest()
    {
        // The small bend gives the chain a plane to fold in before any hint is set.
        Fore->SetLocalRotation(Euler(-10.0f, 0.0f, 0.0f));
        RigComponent = Body->AddComponent<Rig>();
        Target = &PersistentScene().CreateGameObject("Target").GetTransform();
        // The constraint sits on a child of the body that holds the Rig. Nothing here passes it to
        // the rig explicitly; the parenting is what ties the two together.
        auto& ik = PersistentScene().CreateGameObject("ArmIK", &Body->GetTransform());
        IK = ik.AddComponent<TwoBoneIKConstraint>();
        IK->root = Arm;
        IK->mid = Fore;
        IK->tip = Hand;
        IK->target = Target;
    }

    Rig* RigComponent = nullptr;
    TwoBoneIKConstraint* IK = nullptr;
    Transform* Target = nullptr;
};

} // namespace

TEST_F(RigConstraintTest, TwoBoneIKReachesAReachableGoalKeepingBoneLengths)
{
    // Each goal lies within the two metres the bones span from the Arm joint at (0, 1, 0): the
    // distances are about 1.80, 1.30, 0.99 and 1.90.
    const Vector3 goals[] = {{1.0f, 2.5f, 0.0f}, {0.0f, 1.5f, 1.2f}, {-0.5f, 0.2f, 0.3f}, {0.0f, 2.9f, 0.0f}};
    for (const Vector3& goal : goals)
    {
        Target->SetPositionAndRotation(goal, Euler(0.0f, 30.0f, 0.0f));
        Frame();
        ExpectRigNear(Hand->GetPosition(), goal);
        EXPECT_NEAR(Distance(Arm->GetPosition(), Fore->GetPosition()), 1.0f, 1e-4f);
        EXPECT_NEAR(Distance(Fore->GetPosition(), Hand->GetPosition()), 1.0f, 1e-4f);
        // The tip takes over the target's rotation as well as its position.
        EXPECT_NEAR(Angle(Hand->GetRotation(), Euler(0.0f, 30.0f, 0.0f)), 0.0f, 0.1f);
    }
}

TEST_F(RigConstraintTest, TwoBoneIKBendsTowardTheHint)
{
    auto& hint = PersistentScene().CreateGameObject("Hint").GetTransform();
    IK->hint = &hint;
    for (float side : {1.0f, -1.0f})
    {
        hint.SetPosition({side * 3.0f, 2.0f, 0.0f});
        Target->SetPosition({0.0f, 2.5f, 0.0f});
        Frame();
        ExpectRigNear(Hand->GetPosition(), {0.0f, 2.5f, 0.0f});
        // The goal is 1.5 from the Arm joint, so the elbow stands sqrt(1 - 0.75 * 0.75), about
        // 0.66, off the line between them. Multiplying by side makes one check serve both
        // directions.
        EXPECT_GT(Fore->GetPosition().x * side, 0.5f) << side;
    }
}

TEST_F(RigConstraintTest, TwoBoneIKStretchesToTheLengthLimit)
{
    struct Case
    {
        float multiplier;
        Vector3 target;
        Vector3 expectedTip;
    };
    // The reach is 2 * multiplier, measured along +Z from the Arm joint: 2 m at 1.0 and 3 m at
    // 1.5. A target 9 m out therefore leaves the tip at z 3.
    const Case cases[] = {
        {1.0f, {0.0f, 1.0f, 5.0f}, {0.0f, 1.0f, 2.0f}}, // out of reach: straight toward it
        {1.5f, {0.0f, 1.0f, 2.8f}, {0.0f, 1.0f, 2.8f}}, // reachable once the bones stretch
        {1.5f, {0.0f, 1.0f, 9.0f}, {0.0f, 1.0f, 3.0f}}, // stretched, still short of it
    };
    for (const Case& c : cases)
    {
        IK->lengthMultiplier = c.multiplier;
        Target->SetPosition(c.target);
        Frame();
        ExpectRigNear(Hand->GetPosition(), c.expectedTip, 2e-3f);
        // The bones take the full multiplier even where less would do: a target at 2.8 needs only
        // 1.4 per bone, yet 1.5 is expected and the elbow bends to absorb the rest.
        EXPECT_NEAR(Distance(Arm->GetPosition(), Fore->GetPosition()), c.multiplier, 1e-4f);
    }
    // Back to 1: the rest lengths come back.
    IK->lengthMultiplier = 1.0f;
    Frame();
    EXPECT_NEAR(Distance(Fore->GetPosition(), Hand->GetPosition()), 1.0f, 1e-4f);
}

TEST_F(RigConstraintTest, RigWeightScalesItsConstraints)
{
    // Taken before any frame runs, so it is the pose the IK has not touched yet.
    Vector3 rest = Hand->GetPosition();
    Target->SetPosition({1.0f, 2.0f, 0.0f});
    RigComponent->SetWeight(0.0f);
    Frame();
    ExpectRigNear(Hand->GetPosition(), rest);
    // Weights above 1 are clamped, so the effective weight below is 1 * 0.5 and not 2 * 0.5.
    RigComponent->SetWeight(2.0f);
    EXPECT_FLOAT_EQ(RigComponent->GetWeight(), 1.0f);
    IK->SetWeight(0.5f);
    EXPECT_FLOAT_EQ(IK->EffectiveWeight(), 0.5f);
    // Disabling the rig brings the effective weight to 0 although the constraint keeps its own
    // 0.5.
    RigComponent->SetEnabled(false);
    EXPECT_FLOAT_EQ(IK->EffectiveWeight(), 0.0f);
}

TEST_F(RigConstraintTest, ConstraintsApplyAfterTheAnimatorPose)
{
    // The animator puts the arm chain straight up each frame; the IK still bends it to the goal.
    auto pose = std::make_shared<AnimationClip>("Pose");
    pose->SetLength(1.0f);
    // A single key holds its value for the whole clip, so the animator writes the same pose on
    // each of the three frames.
    pose->SetRotationCurve("Hips/Arm", {0.0f}, {Quaternions::Identity});
    pose->SetRotationCurve("Hips/Arm/Fore", {0.0f}, {Euler(-10.0f, 0.0f, 0.0f)});
    Anim->SetRuntimeAnimatorController(Controller({pose}));
    Target->SetPosition({1.0f, 2.0f, 0.5f});
    Frames(3);
    ExpectRigNear(Hand->GetPosition(), {1.0f, 2.0f, 0.5f});
}

TEST_F(RigConstraintTest, MultiAimPointsTheAimAxisAtTheSources)
{
    // The IK also drives Hand and would compete with the aim.
    IK->SetEnabled(false);
    auto& aimObject = PersistentScene().CreateGameObject("HeadAim", &Body->GetTransform());
    auto* aim = aimObject.AddComponent<MultiAimConstraint>();
    auto& a = PersistentScene().CreateGameObject("A").GetTransform();
    auto& b = PersistentScene().CreateGameObject("B").GetTransform();
    a.SetPosition({4.0f, 3.0f, 0.0f});
    b.SetPosition({4.0f, 3.0f, 4.0f});
    aim->constrainedObject = Hand;
    aim->sourceObjects = {{&a, 1.0f}, {&b, 1.0f}};
    Frame();
    // The average source is (4, 3, 2).
    ExpectRigNear(Hand->Forward(), Normalize(Vector3(4.0f, 3.0f, 2.0f) - Hand->GetPosition()));
    // The hand is almost level with the sources, so turning toward them is nearly pure yaw and the
    // up axis should stay upright.
    EXPECT_GT(Hand->Up().y, 0.99f);

    aim->maxAngle = 10.0f;
    // The hand still holds the aimed rotation from the previous frame. Starting again from
    // identity gives the limit a known reference: the sources are roughly 60 degrees to the side,
    // so the turn stops at 10.
    Hand->SetRotation(Quaternions::Identity);
    Frame();
    EXPECT_NEAR(Angle(Hand->GetRotation(), Quaternions::Identity), 10.0f, 0.1f);
}

TEST_F(RigConstraintTest, MultiParentFollowsTheSourcesKeepingTheOffset)
{
    IK->SetEnabled(false);
    auto& socket = PersistentScene().CreateGameObject("Socket").GetTransform();
    socket.SetPosition({0.0f, 3.0f, -1.0f});
    Hand->SetPosition({0.0f, 3.0f, 0.0f});
    auto& follow = PersistentScene().CreateGameObject("Follow", &Body->GetTransform());
    auto* parent = follow.AddComponent<MultiParentConstraint>();
    parent->constrainedObject = Hand;
    parent->sourceObjects = {{&socket, 1.0f}};
    // Offsets are captured with both objects in place and before the socket moves. Here the hand
    // is (0, 0, 1) in socket space; the 90 degree yaw turns that into (1, 0, 0), which added to
    // (5, 0, 0) gives the expected position.
    parent->CaptureOffsets();
    socket.SetPositionAndRotation({5.0f, 0.0f, 0.0f}, Euler(0.0f, 90.0f, 0.0f));
    Frame();
    // One metre in front of the socket, which now faces +X.
    ExpectRigNear(Hand->GetPosition(), {6.0f, 0.0f, 0.0f});
}
