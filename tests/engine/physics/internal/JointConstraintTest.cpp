#include "engine/physics/internal/PhysicsWorldImpl.h"

#include "engine/physics/PhysicsFixture.h"

#include "engine/physics/ConfigurableJoint.h"

#include <functional>
#include <vector>

using namespace Engine;

namespace
{
// A ragdoll's limb as its mixer drives it: a kinematic parent swept along, a dynamic bone on a
// configurable joint with locked anchors, a limited twist and a slerp drive.
class JointConstraintTest : public PhysicsTest::PhysicsFixture
{
protected:
    Rigidbody* Parent = nullptr;
    Rigidbody* Bone = nullptr;
    ConfigurableJoint* Joint = nullptr;

    void Build()
    {
        Parent = &Body(Box("Parent", Vector3(0.0f, 5.0f, 0.0f)));
        Parent->SetIsKinematic(true);
        Bone = &Body(Box("Bone", Vector3(0.0f, 4.0f, 0.3f), Vector3(0.3f, 1.0f, 0.3f)));
        Joint = Bone->GetGameObject().AddComponent<ConfigurableJoint>();
        Joint->SetConnectedBody(Parent);
        Joint->SetAnchor(Vector3(0.0f, 0.5f, 0.0f));
        Joint->SetAutoConfigureConnectedAnchor(false);
        Joint->SetConnectedAnchor(Vector3(0.0f, -0.5f, 0.3f));
        for (int axis = 0; axis < 3; ++axis)
            Joint->SetMotion(axis, ConfigurableJointMotion::Locked);
        Joint->SetMotion(3, ConfigurableJointMotion::Limited);
        Joint->SetLowAngularXLimit(SoftJointLimit{-20.0f});
        Joint->SetHighAngularXLimit(SoftJointLimit{30.0f});
        Joint->rotationDriveMode = RotationDriveMode::Slerp;
        Joint->slerpDrive = JointDrive{300.0f, 20.0f, PhysicsInfinity, false};
        Joint->targetRotation = Euler(20.0f, 10.0f, 0.0f);
    }

    void TearDownRig()
    {
        Object::Destroy(&Parent->GetGameObject());
        Object::Destroy(&Bone->GetGameObject());
        Steps(1);
    }

    btGeneric6DofSpring2Constraint* Constraint() { return Detail::StateOf(*Joint).constraint.get(); }
    btMultiBodyDynamicsWorld& Bullet() { return *Detail::ImplOf(System.WorldFor(PersistentScene())).world; }
};

struct Pose
{
    Vector3 position;
    Quaternion rotation;
    bool operator==(const Pose&) const = default;
};
} // namespace

// The mixer writes a new connected anchor (or turns the joint's axis) before every step; the joint
// follows it exactly as a joint taken down and built afresh with those frames would.
TEST_F(JointConstraintTest, FramesChangedInPlaceMoveTheBoneAsAJointBuiltAfresh)
{
    struct Case
    {
        const char* what;
        std::function<void(ConfigurableJoint&, int)> change;
    };
    const Case cases[] = {
        {"connected anchor", [](ConfigurableJoint& j, int step)
         { j.SetConnectedAnchor(Vector3(0.02f * static_cast<float>(step % 7), -0.5f, 0.3f)); }},
        {"axis", [](ConfigurableJoint& j, int step)
         { j.SetAxis(Normalize(Vector3(1.0f, 0.05f * static_cast<float>(step % 5), 0.0f))); }},
    };
    for (const Case& c : cases)
    {
        std::vector<Pose> motion[2];
        for (int rebuilt = 0; rebuilt < 2; ++rebuilt)
        {
            Build();
            Steps(2);
            for (int step = 0; step < 60; ++step)
            {
                Parent->MovePosition(Vector3(0.03f * static_cast<float>(step), 5.0f, 0.0f));
                c.change(*Joint, step);
                if (rebuilt == 1)
                {
                    Joint->SetEnabled(false); // out of the world and back: a new constraint next step
                    Joint->SetEnabled(true);
                }
                Steps(1);
                motion[rebuilt].push_back({Bone->GetPosition(), Bone->GetRotation()});
            }
            TearDownRig();
        }
        ASSERT_EQ(motion[0].size(), motion[1].size()) << c.what;
        for (size_t i = 0; i < motion[0].size(); ++i)
            ASSERT_TRUE(motion[0][i] == motion[1][i]) << c.what << ": the bone parts ways at step " << i;
        EXPECT_GT(Distance(motion[0].front().position, motion[0].back().position), 0.5f)
            << c.what << ": the bone was carried along";
    }
}

// Changed frames stay on the constraint Bullet holds; a change Bullet takes only with the constraint
// (whether the pair collides, which bodies are joined) builds a new one.
TEST_F(JointConstraintTest, OnlyAChangeOfBodiesOrCollisionBuildsANewConstraint)
{
    struct Case
    {
        const char* what;
        std::function<void()> change;
        bool rebuilt;
    };
    const Case cases[] = {
        {"connected anchor", [this] { Joint->SetConnectedAnchor(Vector3(0.1f, -0.5f, 0.3f)); }, false},
        {"anchor", [this] { Joint->SetAnchor(Vector3(0.0f, 0.4f, 0.0f)); }, false},
        {"axes",
         [this]
         {
             Joint->SetAxis(Vector3(0.0f, 1.0f, 0.0f));
             Joint->SetSecondaryAxis(Vector3(0.0f, 0.0f, 1.0f));
         },
         false},
        {"the same connected body", [this] { Joint->SetConnectedBody(Parent); }, false},
        {"collision of the pair", [this] { Joint->SetEnableCollision(true); }, true},
        {"another connected body", [this] { Joint->SetConnectedBody(&Body(Box("Other", Vector3(3.0f, 5.0f, 0.0f)))); },
         true},
    };
    constexpr int Marked = 4242;
    for (const Case& c : cases)
    {
        Build();
        Steps(2);
        ASSERT_NE(Constraint(), nullptr);
        Constraint()->setUserConstraintId(Marked);
        c.change();
        Steps(1);
        ASSERT_NE(Constraint(), nullptr) << c.what;
        EXPECT_EQ(Constraint()->getUserConstraintId() != Marked, c.rebuilt) << c.what;
        EXPECT_EQ(Bullet().getNumConstraints(), 1) << c.what;
        if (Rigidbody* other = Joint->GetConnectedBody(); other != Parent)
            Object::Destroy(&other->GetGameObject());
        TearDownRig();
    }
}
