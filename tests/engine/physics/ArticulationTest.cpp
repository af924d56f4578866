/*
 * Runs small articulations through the physics step and checks joint motion, drives, limits,
 * direct joint writes and changes to the link hierarchy. Most tests hang one arm from an immovable
 * base, choose the joint's type and axis, then either step the simulation or write joint values
 * and read back both the joint coordinates and the transforms. Joint coordinates are in radians or
 * metres, while drive targets for turning joints are in degrees. Joint arrays cover the whole
 * articulation, whichever link is asked.
 */
#include "PhysicsFixture.h"

#include "engine/core/Log.h"
#include "engine/physics/ArticulationBody.h"

#include <gtest/gtest.h>

using namespace Engine;
using PhysicsTest::ContactRecorder;
using PhysicsTest::PhysicsFixture;

namespace
{

class ArticulationTest : public PhysicsFixture
{
protected:
    // A fixed base at (0, 5, 0) and an arm whose centre is one metre along +x, joined at the base.
    ArticulationBody& Base()
    {
        auto& box = Box("Base", Vector3(0.0f, 5.0f, 0.0f), Vector3(0.2f));
        auto* base = box.GetGameObject().AddComponent<ArticulationBody>();
        // Without this the root would fall and take the pivot with it, and the tests measure
        // against a pivot fixed at (0, 5, 0).
        base->SetImmovable(true);
        return *base;
    }
    ArticulationBody& Arm(ArticulationBody& base, ArticulationJointType type)
    {
        // The arm becomes a link of the base's articulation by being a child of its transform.
        GameObject& arm = PersistentScene().CreateGameObject("Arm", &base.GetTransform());
        arm.GetTransform().SetPosition(Vector3(1.0f, 5.0f, 0.0f));
        arm.AddComponent<BoxCollider>()->SetSize(Vector3(0.4f, 0.2f, 0.2f));
        auto* link = arm.AddComponent<ArticulationBody>();
        link->SetJointType(type);
        // The anchor is in the arm's own space: one metre back from its centre at x = 1 puts the
        // pivot at x = 0, on the base.
        link->SetAnchorPosition(Vector3(-1.0f, 0.0f, 0.0f));
        return *link;
    }
};

} // namespace

TEST_F(ArticulationTest, RevoluteArmSwingsAboutItsPivot)
{
    ArticulationBody& base = Base();
    ArticulationBody& arm = Arm(base, ArticulationJointType::RevoluteJoint);
    arm.SetTwistLock(ArticulationDofLock::FreeMotion);
    arm.SetAnchorRotation(FromToRotation(Vectors::Right, Vectors::Forward)); // turn about z
    EXPECT_TRUE(base.IsRoot());
    EXPECT_FALSE(arm.IsRoot());
    EXPECT_EQ(arm.GetIndex(), 1);
    EXPECT_EQ(arm.GetDofCount(), 1);
    std::vector<int> starts;
    EXPECT_EQ(base.GetDofStartIndices(starts), 1);
    // The immovable base adds no degrees of freedom, so the arm's also start at 0 and the total is
    // 1.
    EXPECT_EQ(starts, (std::vector<int>{0, 0}));

    Steps(20);
    Vector3 p = arm.GetTransform().GetPosition();
    EXPECT_LT(p.y, 4.9f);
    // The arm may turn but not stretch: its centre stays one metre from the pivot however far it
    // falls.
    EXPECT_NEAR(Distance(p, Vector3(0.0f, 5.0f, 0.0f)), 1.0f, 0.01f);
    EXPECT_NEAR(p.z, 0.0f, 1e-3f);
    EXPECT_EQ(base.GetTransform().GetPosition(), Vector3(0.0f, 5.0f, 0.0f));
    EXPECT_GT(std::fabs(arm.GetJointPosition()[0]), 0.1f);
    EXPECT_GT(Magnitude(arm.GetVelocity()), 0.5f);
}

TEST_F(ArticulationTest, DriveTurnsTheJointToItsTarget)
{
    ArticulationBody& base = Base();
    ArticulationBody& arm = Arm(base, ArticulationJointType::RevoluteJoint);
    // Without gravity there is no load for the spring to sag under, so the joint can settle on the
    // target itself.
    arm.SetUseGravity(false);
    ArticulationDrive drive;
    drive.stiffness = 50.0f;
    drive.damping = 5.0f;
    drive.target = 45.0f;
    arm.SetXDrive(drive);
    Steps(200);
    EXPECT_NEAR(arm.GetJointPosition()[0] * Mathf::Rad2Deg, 45.0f, 1.0f);

    // Negative stiffness acts as none instead of pushing without end.
    drive.stiffness = -2000.0f;
    drive.target = -45.0f;
    arm.SetXDrive(drive);
    Steps(100);
    // With no spring the new target of -45 has no pull, and the joint stays near where the first
    // drive left it.
    EXPECT_NEAR(arm.GetJointPosition()[0] * Mathf::Rad2Deg, 45.0f, 2.0f);
}

TEST_F(ArticulationTest, PrismaticJointStopsAtItsLimit)
{
    ArticulationBody& base = Base();
    ArticulationBody& slider = Arm(base, ArticulationJointType::PrismaticJoint);
    slider.SetUseGravity(false);
    slider.SetLinearLock(0, ArticulationDofLock::LimitedMotion);
    ArticulationDrive drive;
    // Limits count from the pose the joint started in: the arm begins at x = 1, so an upper limit
    // of 0.25 stops it at x = 1.25.
    drive.lowerLimit = -0.5f;
    drive.upperLimit = 0.25f;
    slider.SetXDrive(drive);
    for (int i = 0; i < 60; ++i)
    {
        // The push is given again before every step, so the slider is still being pressed against
        // its stop when it is measured.
        slider.AddForce(Vector3(5.0f, 0.0f, 0.0f));
        Steps(1);
    }
    EXPECT_NEAR(slider.GetJointPosition()[0], 0.25f, 0.02f);
    EXPECT_NEAR(slider.GetTransform().GetPosition().x, 1.25f, 0.02f);
    EXPECT_NEAR(slider.GetTransform().GetPosition().y, 5.0f, 1e-3f);
}

TEST_F(ArticulationTest, JointPositionsRoundTripAndMoveTheLinksAtOnce)
{
    ArticulationBody& base = Base();
    ArticulationBody& arm = Arm(base, ArticulationJointType::RevoluteJoint);
    arm.SetAnchorRotation(FromToRotation(Vectors::Right, Vectors::Forward));
    arm.SetUseGravity(false);
    std::vector<float> positions;
    // Reading index 0 below relies on this count, so a mismatch ends the test here.
    ASSERT_EQ(base.GetJointPositions(positions), 1);
    EXPECT_NEAR(positions[0], 0.0f, 1e-6f);
    // One value suffices for the whole articulation because the base contributes none.
    base.SetJointPositions({Mathf::Pi / 2.0f});
    arm.GetJointPositions(positions);
    EXPECT_NEAR(positions[0], Mathf::Pi / 2.0f, 1e-5f);
    // A quarter turn about z puts the arm straight above or below the pivot.
    Vector3 p = arm.GetTransform().GetPosition();
    EXPECT_NEAR(p.x, 0.0f, 1e-4f);
    EXPECT_NEAR(std::fabs(p.y - 5.0f), 1.0f, 1e-4f);
    RaycastHit hit;
    // No step has run since the joint was written, so the ray finds the arm only if the collision
    // shape moved along with the transform.
    ASSERT_TRUE(Physics::Raycast(PersistentScene(), Vector3(0.0f, p.y, -3.0f), Vectors::Forward, hit));
    EXPECT_EQ(hit.articulationBody.Get(), &arm);
    EXPECT_EQ(hit.rigidbody.Get(), nullptr);

    base.SetJointVelocities({1.0f});
    std::vector<float> velocities;
    base.GetJointVelocities(velocities);
    EXPECT_NEAR(velocities[0], 1.0f, 1e-5f);
    // The capture has to exist before the call whose message it looks for; an empty list does not
    // match the one degree of freedom.
    LogCapture log;
    base.SetJointPositions({});
    EXPECT_TRUE(log.Contains("[ArticulationBody]"));
}

TEST_F(ArticulationTest, FreeRootFallsAndCollides)
{
    Floor();
    auto& box = Box("Crate", Vector3(0.0f, 2.0f, 0.0f));
    auto* root = box.GetGameObject().AddComponent<ArticulationBody>();
    auto* log = Floor().GetGameObject().AddComponent<ContactRecorder>();
    Steps(120);
    EXPECT_NEAR(box.GetTransform().GetPosition().y, 0.5f, 0.05f);
    EXPECT_GT(log->Count("collision-enter"), 0);
    // A link is reported as an articulation body, and the rigidbody field stays null, so a
    // receiver has to look at both.
    EXPECT_EQ(log->LastCollision.articulationBody, root);
    EXPECT_EQ(log->LastCollision.rigidbody, nullptr);

    root->TeleportRoot(Vector3(5.0f, 3.0f, 0.0f), Quaternions::Identity);
    EXPECT_NEAR(box.GetTransform().GetPosition().x, 5.0f, 1e-4f);
    root->Sleep();
    EXPECT_TRUE(root->IsSleeping());
    // A sleeping root is not simulated and hangs at y = 3 until it is woken.
    Steps(5);
    EXPECT_NEAR(box.GetTransform().GetPosition().y, 3.0f, 1e-4f);
    root->WakeUp();
    Steps(5);
    EXPECT_LT(box.GetTransform().GetPosition().y, 3.0f);
}

TEST_F(ArticulationTest, LinkEnabledAgainKeepsItsZeroPoseOnlyWithoutAnchorMatching)
{
    ArticulationBody& base = Base();
    ArticulationBody& arm = Arm(base, ArticulationJointType::RevoluteJoint);
    arm.SetAnchorRotation(FromToRotation(Vectors::Right, Vectors::Forward));
    arm.SetUseGravity(false);
    base.SetJointPositions({0.5f});
    const Vector3 turned = arm.GetTransform().GetPosition();

    // Off and on again without anchor matching: still half a radian, and writing it back moves nothing.
    arm.SetMatchAnchors(false);
    arm.SetEnabled(false);
    // These steps run while the link is out of the simulation, so its angle has to survive them.
    Steps(2);
    arm.SetEnabled(true);
    EXPECT_NEAR(arm.GetJointPosition()[0], 0.5f, 1e-4f);
    // This would expose a shifted zero: if the turned pose had become zero, writing 0.5 would turn
    // the arm another half radian.
    base.SetJointPositions({0.5f});
    EXPECT_LT(Distance(arm.GetTransform().GetPosition(), turned), 1e-4f);
    // A rebuild for another articulation changes nothing either.
    Box("Other", Vector3(5.0f, 5.0f, 0.0f)).GetGameObject().AddComponent<ArticulationBody>();
    Steps(1);
    EXPECT_NEAR(arm.GetJointPosition()[0], 0.5f, 1e-3f);

    // With anchor matching, the pose it comes back in is the new zero.
    arm.SetMatchAnchors(true);
    arm.SetEnabled(false);
    arm.SetEnabled(true);
    EXPECT_NEAR(arm.GetJointPosition()[0], 0.0f, 1e-4f);
    // Only the joint reading is reset; the arm itself stays where it was.
    EXPECT_LT(Distance(arm.GetTransform().GetPosition(), turned), 1e-3f);
}

TEST_F(ArticulationTest, ALinkDetachedFromItsParentFallsFreelyWithTheVelocityItHad)
{
    ArticulationBody& base = Base();
    ArticulationBody& arm = Arm(base, ArticulationJointType::RevoluteJoint);
    arm.SetTwistLock(ArticulationDofLock::FreeMotion);
    arm.SetAnchorRotation(FromToRotation(Vectors::Right, Vectors::Forward));
    Steps(10);
    const Vector3 swinging = arm.GetVelocity();
    // The arm must really be moving, or keeping its velocity would prove nothing.
    ASSERT_GT(Magnitude(swinging), 0.3f);

    // Unparented, as a breakable lets its hanging parts go: a root of its own, no longer held at the pivot.
    arm.GetTransform().SetParent(nullptr, true);
    Steps(1);
    EXPECT_TRUE(arm.IsRoot());
    // The margin allows for what one free step changes: at a swing of 1 m/s the velocity may
    // differ by 0.7 m/s, so stopping dead would fail.
    EXPECT_LT(Distance(arm.GetVelocity(), swinging), Magnitude(swinging) * 0.5f + 0.2f) << "it keeps its swing";
    Steps(60);
    // An arm still jointed could never be more than about one metre from the pivot.
    EXPECT_GT(Distance(arm.GetTransform().GetPosition(), Vector3(0.0f, 5.0f, 0.0f)), 2.0f);
    EXPECT_EQ(base.GetTransform().GetPosition(), Vector3(0.0f, 5.0f, 0.0f));
}
