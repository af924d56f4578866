/*
 * Checks joint components by comparing simulated bodies with results worked out by hand. Bodies
 * come from Crate, or from the fixture's Body and Box, a joint component is added to one of them,
 * Steps advances the simulation, and pose, velocity or reported joint force is then compared
 * within a tolerance. A joint without a connected body is held to the world, and SetConnectedBody
 * ties it to a second body instead. Gravity is switched off where the joint alone should move
 * things. Settings that fix a joint's starting pose are made before the first step, because the
 * joint takes hold there.
 */
#include "PhysicsFixture.h"

#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/SpringJoint.h"

#include <gtest/gtest.h>

using namespace Engine;
using PhysicsTest::PhysicsFixture;

namespace
{
class JointTest : public PhysicsFixture
{
protected:
    // Gives a one metre cube of 1 kg, so a force in newtons equals the acceleration it causes:
    // gravity loads a joint with 9.81 N. The GameObject needed for adding a joint is reached
    // through the returned body.
    Rigidbody& Crate(const std::string& name, const Vector3& position, bool gravity = true)
    {
        return Body(Box(name, position), 1.0f, gravity);
    }
};
} // namespace

TEST_F(JointTest, FixedJointHoldsAgainstGravityAndReportsItsForce)
{
    Rigidbody& body = Crate("Hanging", Vector3(0.0f, 5.0f, 0.0f));
    auto* joint = body.GetGameObject().AddComponent<FixedJoint>();
    // Fifty steps of 0.02 s make one second. A loose crate would drop about 4.9 m in that time, so
    // staying within 0.01 m shows the joint is carrying it.
    Steps(50);
    EXPECT_NEAR(body.GetTransform().GetPosition().y, 5.0f, 0.01f);
    // The sign matters: the reported force is what the joint applies to the crate, upwards against
    // a weight of 1 kg x 9.81.
    EXPECT_NEAR(joint->GetCurrentForce().y, 9.81f, 0.5f);
    EXPECT_NEAR(Magnitude(joint->GetCurrentTorque()), 0.0f, 0.1f);
}

TEST_F(JointTest, JointBreaksAboveItsBreakForce)
{
    Rigidbody& body = Crate("Hanging", Vector3(0.0f, 5.0f, 0.0f));
    auto* joint = body.GetGameObject().AddComponent<FixedJoint>();
    float brokenWith = 0.0f;
    int breaks = 0;
    // The handler captures locals by reference, which works because the joint and its event are
    // gone before these locals leave scope.
    joint->OnJointBreak.Subscribe(
        [&](Joint&, float force)
        {
            brokenWith = force;
            ++breaks;
        });
    // The joint first carries the weight under its default break force, so the later break is
    // caused by the new limit alone.
    Steps(10);
    // The 9.81 N load is already above 5 N, so the joint gives way without any further push.
    joint->SetBreakForce(5.0f);
    Steps(10);
    // A count of one also shows that the event does not repeat in the steps left after the break.
    EXPECT_EQ(breaks, 1);
    EXPECT_GT(brokenWith, 5.0f);
    // From here `joint` dangles, which is why the body is asked for its component instead.
    EXPECT_EQ(body.GetComponent<FixedJoint>(), nullptr) << "a broken joint is destroyed";
    // Ten steps are 0.2 s of fall, roughly 0.2 m, enough to pass 4.9 if the break came in the
    // first of them.
    EXPECT_LT(body.GetTransform().GetPosition().y, 4.9f);
}

TEST_F(JointTest, FixedJointCarriesTheConnectedBody)
{
    Rigidbody& a = Crate("A", Vector3(0.0f, 5.0f, 0.0f), false);
    Rigidbody& b = Crate("B", Vector3(2.0f, 5.0f, 0.0f), false);
    auto* joint = b.GetGameObject().AddComponent<FixedJoint>();
    joint->SetConnectedBody(&a);
    // Only A is pushed, away from the pair's common centre, so the pair both travels and spins.
    // The momentum of 1 kg x 3 m/s is shared by 2 kg, giving 1.5 m/s and z = 1.5 after one second.
    a.SetVelocity(Vector3(0.0f, 0.0f, 3.0f));
    Steps(50);
    // The pair moves and spins as one: B stays where it was in A's frame.
    Vector3 offset =
        Inverse(a.GetTransform().GetRotation()) * (b.GetTransform().GetPosition() - a.GetTransform().GetPosition());
    EXPECT_NEAR(Distance(offset, Vector3(2.0f, 0.0f, 0.0f)), 0.0f, 0.02f);
    EXPECT_LT(Angle(a.GetTransform().GetRotation(), b.GetTransform().GetRotation()), 1.0f);
    // The plain average is the centre of mass only because both crates have the same mass.
    Vector3 center = (a.GetTransform().GetPosition() + b.GetTransform().GetPosition()) * 0.5f;
    EXPECT_NEAR(center.z, 1.5f, 0.02f) << "the shared centre of mass keeps half the speed";
}

// Runs one hinge through motor, limits and spring in turn. Each stage must switch off the features
// of the one before that would work against it.
TEST_F(JointTest, HingeTurnsOnlyAboutItsAxisWithMotorLimitsAndSpring)
{
    Rigidbody& wheel = Crate("Wheel", Vector3(0.0f, 3.0f, 0.0f), false);
    auto* hinge = wheel.GetGameObject().AddComponent<HingeJoint>();
    hinge->SetAxis(Vectors::Up);
    hinge->SetUseMotor(true);
    // The first value is the hinge velocity the motor aims for, as the GetVelocity check below
    // shows.
    hinge->SetMotor(JointMotor{90.0f, 100.0f, false});
    Steps(50);
    EXPECT_NEAR(hinge->GetVelocity(), 90.0f, 2.0f);
    // Normalizing takes the speed out, so this compares direction only: a dot product of 0.999
    // allows a tilt of about 2.6 degrees.
    EXPECT_NEAR(Dot(Normalize(wheel.GetAngularVelocity()), Vectors::Up), 1.0f, 1e-3f);
    EXPECT_NEAR(Distance(wheel.GetTransform().GetPosition(), Vector3(0.0f, 3.0f, 0.0f)), 0.0f, 0.01f);

    hinge->SetUseMotor(false);
    hinge->SetUseLimits(true);
    hinge->SetLimits(JointLimits{-10.0f, 30.0f, 0.0f});
    // The motor has turned the wheel, so it goes back to its starting rotation to put the hinge
    // angle at zero, between the two limits.
    wheel.GetTransform().SetRotation(Quaternions::Identity);
    // Spin about +y raises the hinge angle and so meets the upper limit. The reversed spin further
    // down meets the lower one.
    wheel.SetAngularVelocity(Vector3(0.0f, 2.0f, 0.0f));
    Steps(50);
    EXPECT_NEAR(hinge->GetAngle(), 30.0f, 2.0f);
    wheel.SetAngularVelocity(Vector3(0.0f, -2.0f, 0.0f));
    Steps(50);
    EXPECT_NEAR(hinge->GetAngle(), -10.0f, 2.0f);

    hinge->SetUseMotor(false);
    // The limits have to go before the spring is tested, since its rest angle of 45 lies beyond
    // the upper limit of 30.
    hinge->SetUseLimits(false);
    hinge->SetUseSpring(true);
    hinge->SetSpring(JointSpring{50.0f, 5.0f, 45.0f});
    // Four seconds let the swing die out, so the angle read is where the spring rests and not a
    // point it passes.
    Steps(200);
    EXPECT_NEAR(hinge->GetAngle(), 45.0f, 2.0f);
}

TEST_F(JointTest, ConfigurableJointDriveReachesItsTargets)
{
    // Linear: the world anchor seen from the body ends up one metre along the joint's x, so
    // the body moves the other way.
    Rigidbody& slider = Crate("Slider", Vector3(0.0f, 3.0f, 0.0f), false);
    auto* linear = slider.GetGameObject().AddComponent<ConfigurableJoint>();
    // Axes 0 to 2 are the linear x, y and z and axes 3 to 5 the angular ones. Starting at 1 leaves
    // only sliding along x to the drive.
    for (int axis = 1; axis < 6; ++axis)
        linear->SetMotion(axis, ConfigurableJointMotion::Locked);
    // Spring 400 with damper 40 on 1 kg is critical damping, 2 x sqrt(400 x 1) = 40, so the slider
    // approaches its target without swinging past it.
    linear->xDrive = JointDrive{400.0f, 40.0f, PhysicsInfinity, false};
    linear->targetPosition = Vector3(1.0f, 0.0f, 0.0f);

    // Angular: the body turns by the inverse of the target rotation.
    Rigidbody& turner = Crate("Turner", Vector3(5.0f, 3.0f, 0.0f), false);
    auto* angular = turner.GetGameObject().AddComponent<ConfigurableJoint>();
    // With the three linear axes locked the body can only turn in place, which the position check
    // after the steps confirms.
    for (int axis = 0; axis < 3; ++axis)
        angular->SetMotion(axis, ConfigurableJointMotion::Locked);
    angular->slerpDrive = JointDrive{400.0f, 40.0f, PhysicsInfinity, false};
    angular->rotationDriveMode = RotationDriveMode::Slerp;
    // A quarter turn about y, so mixing up the target and its inverse would leave the body 180
    // degrees away and fail clearly.
    angular->targetRotation = Euler(0.0f, 90.0f, 0.0f);

    // Both joints settle in the same three seconds. They sit 5 m apart, so the crates do not
    // touch.
    Steps(150);
    EXPECT_NEAR(slider.GetTransform().GetPosition().x, -1.0f, 0.02f);
    EXPECT_NEAR(slider.GetTransform().GetPosition().y, 3.0f, 0.01f);
    // A velocity near zero shows the slider has come to rest, not that it happened to be at -1
    // when it was read.
    EXPECT_NEAR(Magnitude(slider.GetVelocity()), 0.0f, 0.05f);
    EXPECT_LT(Angle(turner.GetTransform().GetRotation(), Inverse(angular->targetRotation)), 2.0f);
    EXPECT_NEAR(Distance(turner.GetTransform().GetPosition(), Vector3(5.0f, 3.0f, 0.0f)), 0.0f, 0.01f);

    // Per-axis mode: only the twist drive acts about the axis.
    angular->rotationDriveMode = RotationDriveMode::XYAndZ;
    // The turner still stands at the pose of the previous target. The YZ drive has to undo that
    // turn about y while the X drive brings in the 30 degree twist, so both are set.
    angular->angularXDrive = JointDrive{400.0f, 40.0f, PhysicsInfinity, false};
    angular->angularYZDrive = JointDrive{400.0f, 40.0f, PhysicsInfinity, false};
    angular->targetRotation = Euler(30.0f, 0.0f, 0.0f);
    Steps(150);
    EXPECT_LT(Angle(turner.GetTransform().GetRotation(), Inverse(angular->targetRotation)), 2.0f);
}

// Uses a spring far stronger than its cap, so the cap alone decides the result.
TEST_F(JointTest, DriveForceIsCappedByItsMaximum)
{
    Rigidbody& body = Crate("Weak", Vector3(0.0f, 3.0f, 0.0f), false);
    auto* joint = body.GetGameObject().AddComponent<ConfigurableJoint>();
    joint->SetMotion(1, ConfigurableJointMotion::Locked);
    joint->SetMotion(2, ConfigurableJointMotion::Locked);
    for (int axis = 3; axis < 6; ++axis)
        joint->SetMotion(axis, ConfigurableJointMotion::Locked);
    // At 10 m from the target this spring asks for 1e5 x 10 = 1e6 N, and the third value holds it
    // to 2 N. A zero damper adds no other force.
    joint->xDrive = JointDrive{1e5f, 0.0f, 2.0f, false};
    // The body moves opposite to the target position, so a target of -10 pushes it towards +x and
    // makes the expected velocity and force positive.
    joint->targetPosition = Vector3(-10.0f, 0.0f, 0.0f);
    // A single step keeps the sum exact: 2 N on 1 kg for 0.02 s gives 0.04 m/s.
    Steps(1);
    // 2 N on 1 kg for one step.
    EXPECT_NEAR(body.GetVelocity().x, 2.0f * Dt, 1e-3f);
    EXPECT_NEAR(joint->GetCurrentForce().x, 2.0f, 1e-3f);
}

TEST_F(JointTest, LockedAndLimitedAxesHold)
{
    Rigidbody& body = Crate("Slider", Vector3(0.0f, 3.0f, 0.0f));
    auto* joint = body.GetGameObject().AddComponent<ConfigurableJoint>();
    // Turns the joint's own x to point up, so axis 0 is now the vertical one and axes 1 and 2 lie
    // in the horizontal plane.
    joint->SetAxis(Vectors::Up);
    joint->SetMotion(0, ConfigurableJointMotion::Limited);
    // The limit counts from where the joint took hold, so the crate may sink from 3.0 to 2.5.
    joint->SetLinearLimit(SoftJointLimit{0.5f, 0.0f, 0.0f});
    for (int axis = 1; axis < 6; ++axis)
        joint->SetMotion(axis, ConfigurableJointMotion::Locked);
    // The push acts straight across the locked axes. VelocityChange leaves mass out, so unheld the
    // crate would be carried 6 m along both x and z in the two seconds that follow.
    body.AddForce(Vector3(3.0f, 0.0f, 3.0f), ForceMode::VelocityChange);
    Steps(100);
    Vector3 p = body.GetTransform().GetPosition();
    EXPECT_NEAR(p.y, 2.5f, 0.03f) << "falls along the axis until the limit";
    EXPECT_NEAR(p.x, 0.0f, 0.02f);
    EXPECT_NEAR(p.z, 0.0f, 0.02f);
}

TEST_F(JointTest, SpringJointHangsAtItsStretchedLength)
{
    Rigidbody& body = Crate("Bob", Vector3(0.0f, 4.0f, 0.0f));
    auto* spring = body.GetGameObject().AddComponent<SpringJoint>();
    // Automatic anchors are off so that the anchor written next is the one used. With no connected
    // body it is a point in the world, one metre above the crate.
    spring->SetAutoConfigureConnectedAnchor(false);
    spring->SetConnectedAnchor(Vector3(0.0f, 5.0f, 0.0f));
    spring->spring = 100.0f;
    spring->damper = 5.0f;
    // The spring is slack up to this length and pulls only beyond it.
    spring->maxDistance = 1.0f;
    // With a damper of 5 the bobbing fades by about e^-2.5 a second, so six seconds leave nothing
    // measurable. The crate rests at 5 - 1 - 0.0981 = 3.9019.
    Steps(300);
    // Stretch where the spring carries the weight: m g / k beyond the free length.
    EXPECT_NEAR(body.GetTransform().GetPosition().y, 5.0f - 1.0f - 9.81f / 100.0f, 0.01f);
    EXPECT_NEAR(spring->GetCurrentForce().y, 9.81f, 0.2f);
}

// A mass scale lets a light carrier hold a heavy load on a soft spring: the load is pulled as if it were
// lighter by the scale, and the carrier feels only the scaled-down pull.
TEST_F(JointTest, SpringJointMassScaleLetsALightCarrierHoldAHeavyLoad)
{
    Rigidbody& carrier = Body(Box("Carrier", Vector3(0.0f, 10.0f, 0.0f)), 20.0f, false);
    // Holds the carrier to the world and doubles as the scale: the carrier has no gravity of its
    // own, so this joint's force is just what the spring passes on.
    auto* hold = carrier.GetGameObject().AddComponent<FixedJoint>();
    Rigidbody& load = Body(Box("Load", Vector3(0.0f, 5.0f, 0.0f)), 2000.0f, true);
    auto* spring = load.GetGameObject().AddComponent<SpringJoint>();
    spring->SetConnectedBody(&carrier);
    spring->SetAutoConfigureConnectedAnchor(false);
    // With a connected body the anchor is in that body's frame, so zero means the carrier's centre
    // at y = 10.
    spring->SetConnectedAnchor(Vector3(0.0f));
    spring->spring = 1000.0f;
    spring->damper = 100.0f;
    // Equal distances leave no slack, and the load starts exactly 5 m down, so any movement is
    // stretch caused by its weight.
    spring->minDistance = spring->maxDistance = 5.0f;
    spring->SetMassScale(100.0f);
    Steps(400);
    // 19620 N. The scaled spring stretches 19620 / 100000 = 0.196 m, while an unscaled one would
    // need 19.62 m.
    const float weight = 2000.0f * 9.81f;
    EXPECT_NEAR(load.GetTransform().GetPosition().y, 10.0f - 5.0f - weight / (1000.0f * 100.0f), 0.02f)
        << "the load hangs just below the rope's length";
    EXPECT_NEAR(spring->GetCurrentForce().y, weight, 0.02f * weight);
    EXPECT_NEAR(hold->GetCurrentForce().y, weight / 100.0f, 0.05f * weight / 100.0f)
        << "the carrier holds up only a hundredth of the load";
}

// The ragdoll mixer turns a wanted local rotation of a bone (relative to its parent body) into a
// joint target: inverse(W) * inverse(wanted) * start * W, with W the frame whose forward is
// axis x secondary and whose up is forward x axis, and `start` the bone's rotation relative to its
// parent when the joint took hold. A slerp drive given that target turns the bone to the wanted
// rotation, whatever the joint's axes and the parent's pose.
TEST_F(JointTest, SlerpDriveReachesTheLocalRotationTheRagdollTargetAsksFor)
{
    auto ragdollTarget =
        [](const Vector3& axis, const Vector3& secondary, const Quaternion& wanted, const Quaternion& start)
    {
        // The axes must not be parallel, or this cross product is zero and has no direction. Up is
        // then worked out again from forward and axis, so the frame has right angles even when the
        // secondary axis is slanted.
        Vector3 forward = Normalize(Cross(axis, secondary));
        Vector3 up = Normalize(Cross(forward, axis));
        Quaternion w = LookRotation(forward, up);
        // The order is fixed because rotations do not commute. When wanted equals start the middle
        // cancels and the target is the identity, so the bone keeps its pose.
        return Inverse(w) * Inverse(wanted) * start * w;
    };
    struct Case
    {
        const char* what;
        Vector3 axis, secondary;
        // Parent is a world rotation, while start and wanted are relative to the parent.
        Quaternion parent, start, wanted;
    };
    // The cases grow harder. For the default axes W is the identity, so the target is simply the
    // inverse of wanted. The last case mixes every term, so a swapped factor shows up.
    const Case cases[] = {
        {"default axes", {1, 0, 0}, {0, 1, 0}, Euler(0, 0, 0), Euler(0, 0, 0), Euler(0, 60, 0)},
        {"axis along y, a turned parent", {0, 1, 0}, {0, 0, 1}, Euler(0, 30, 0), Euler(0, 0, 0), Euler(0, 0, 40)},
        {"slanted axes and a bent start",
         Normalize(Vector3(1, 1, 0)),
         {0, 0, 1},
         Euler(10, 20, 0),
         Euler(15, 0, 0),
         Euler(-20, 35, 10)},
    };
    for (const Case& c : cases)
    {
        Rigidbody& parent = Crate("Parent", {0.0f, 5.0f, 0.0f}, false);
        // A kinematic parent is not turned by the drive's reaction, so its pose stays as the case
        // gives it.
        parent.SetIsKinematic(true);
        parent.GetTransform().SetRotation(c.parent);
        Rigidbody& bone = Crate("Bone", {0.0f, 5.0f, 0.0f}, false);
        // World rotation is the parent's rotation times the local one, which makes the bone start
        // at exactly `start`.
        bone.GetTransform().SetRotation(c.parent * c.start);
        auto* joint = bone.GetGameObject().AddComponent<ConfigurableJoint>();
        joint->SetConnectedBody(&parent);
        joint->SetAxis(c.axis);
        joint->SetSecondaryAxis(c.secondary);
        for (int axis = 0; axis < 3; ++axis)
            joint->SetMotion(axis, ConfigurableJointMotion::Locked);
        joint->rotationDriveMode = RotationDriveMode::Slerp;
        joint->slerpDrive = JointDrive{600.0f, 50.0f, PhysicsInfinity, false};
        // The joint takes its starting pose in this step, so the axes and the connected body must
        // be set before it and the target comes after.
        Steps(1);
        joint->targetRotation = ragdollTarget(c.axis, c.secondary, c.wanted, c.start);
        Steps(200);
        Quaternion local = Inverse(parent.GetRotation()) * bone.GetRotation();
        EXPECT_LT(Angle(local, c.wanted), 1.5f) << c.what;
        // The next case builds its crates on the same spot, so both go away here and the step
        // completes their removal. Lookup before :: skips functions, so this is the engine's
        // Object and not the fixture's method of that name.
        Object::Destroy(&parent.GetGameObject());
        Object::Destroy(&bone.GetGameObject());
        Steps(1);
    }
}

TEST_F(JointTest, LockingAFreeJointHoldsTheBodyAndAnchorWritesSlideItsHeldPoint)
{
    // A paw holding a crate: the joint starts free and unconnected, takes the crate, reads its connected anchor
    // before any step has taken it, locks all six axes and then moves the held point by anchor writes.
    Rigidbody& paw = Crate("Paw", Vector3(0.0f, 3.0f, 0.0f), false);
    paw.SetIsKinematic(true);
    Rigidbody& crate = Crate("Crate", Vector3(0.0f, 3.0f, 1.5f), true);
    auto* joint = paw.GetGameObject().AddComponent<ConfigurableJoint>();
    // Five steps of fall lower the crate by about 0.06 m, enough to tell it from one that is held.
    Steps(5);
    EXPECT_LT(crate.GetPosition().y, 3.0f) << "a free joint holds nothing";
    // Puts the crate back and clears the speed gained while falling, so the grip starts from a
    // known pose at rest.
    crate.SetPosition(Vector3(0.0f, 3.0f, 1.5f));
    crate.SetVelocity(Vector3(0.0f));

    joint->SetConnectedBody(&crate);
    // The paw's centre seen from the crate: 0 - 1.5 = -1.5 along z.
    EXPECT_LT(Distance(joint->GetConnectedAnchor(), Vector3(0.0f, 0.0f, -1.5f)), 1e-4f)
        << "the anchor the next step takes, read before that step";
    for (int axis = 0; axis < 6; ++axis)
        joint->SetMotion(axis, ConfigurableJointMotion::Locked);
    // Switched off only after the anchor has been worked out, so that value is kept now and later
    // writes are not replaced.
    joint->SetAutoConfigureConnectedAnchor(false);
    Steps(30);
    EXPECT_LT(Distance(crate.GetPosition(), Vector3(0.0f, 3.0f, 1.5f)), 0.05f) << "locked where it was taken";

    // The point 0.5 m behind the crate's centre must now sit on the paw, which brings the centre
    // from z = 1.5 to z = 0.5.
    joint->SetConnectedAnchor(Vector3(0.0f, 0.0f, -0.5f));
    Steps(30);
    EXPECT_LT(Distance(crate.GetPosition(), Vector3(0.0f, 3.0f, 0.5f)), 0.05f) << "the held point moved onto the paw";

    // Dropping the connected body and freeing the axes lets go from both sides. Twenty steps of
    // fall are about 0.8 m, well below the 2.9 asked for.
    joint->SetConnectedBody(nullptr);
    for (int axis = 0; axis < 6; ++axis)
        joint->SetMotion(axis, ConfigurableJointMotion::Free);
    Steps(20);
    EXPECT_LT(crate.GetPosition().y, 2.9f) << "let go, the crate falls";
}

// A held prop moves as a kinematic body; what is joined to it must follow even after it fell asleep.
TEST_F(JointTest, AMovingKinematicBodyWakesTheSleepingBodyJoinedToIt)
{
    Rigidbody& holder = Crate("Holder", Vector3(0.0f, 5.0f, 0.0f), false);
    holder.SetIsKinematic(true);
    // Without gravity nothing disturbs the load, so it can come to rest and fall asleep.
    Rigidbody& load = Crate("Load", Vector3(0.0f, 3.0f, 0.0f), false);
    auto* joint = load.GetGameObject().AddComponent<FixedJoint>();
    joint->SetConnectedBody(&holder);
    Steps(300);
    // An assertion, because the rest proves nothing unless the load really slept.
    ASSERT_TRUE(load.IsSleeping()) << "left alone, the pair falls asleep";

    for (int step = 1; step <= 25; ++step)
    {
        // MovePosition takes a position for one step, so it is given again before each step: 25
        // moves of 0.04 m make 1 m at 2 m/s.
        holder.MovePosition(Vector3(0.04f * static_cast<float>(step), 5.0f, 0.0f));
        Steps(1);
    }
    // Gives the load time to close any remaining gap, yet is short enough that it should still be
    // awake.
    Steps(10);
    EXPECT_FALSE(load.IsSleeping());
    EXPECT_NEAR(load.GetTransform().GetPosition().x, 1.0f, 0.05f) << "the load follows the holder";
}
