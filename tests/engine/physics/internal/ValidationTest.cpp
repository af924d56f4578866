/*
 * Checks that the physics world's self-check stays silent while bodies, colliders and joints
 * change through their components, and speaks up once Bullet's world is altered directly. A shared
 * rig is built and stepped before each disturbance, so that its components have their Bullet
 * objects by then. The two tests that tamper with Bullet undo it at the end and expect an empty
 * report again.
 */
#include "engine/physics/internal/PhysicsWorldImpl.h"

#include "engine/physics/PhysicsFixture.h"

#include "engine/physics/HingeJoint.h"

#include <algorithm>

using namespace Engine;

namespace
{
class PhysicsValidationTest : public PhysicsTest::PhysicsFixture
{
protected:
    PhysicsWorld& World() { return System.WorldFor(PersistentScene()); }
    btMultiBodyDynamicsWorld& Bullet() { return *Detail::ImplOf(World()).world; }
    bool Reports(const std::string& text)
    {
        // A substring match, so a caller can pass just the part of the message that matters.
        std::vector<std::string> problems = World().Validate();
        return std::ranges::any_of(problems, [&](const std::string& p) { return p.find(text) != std::string::npos; });
    }

    // Static floor, a falling body with a trigger child, and a second body hinged to the first.
    Rigidbody* Falling = nullptr;
    void Build()
    {
        Floor();
        Falling = &Body(Box("Crate", Vector3(0.0f, 2.0f, 0.0f)));
        SphereCollider& sensor = Sphere("Sensor", Vector3(0.0f, 2.0f, 0.0f), 1.0f);
        sensor.SetIsTrigger(true);
        sensor.GetTransform().SetParent(&Falling->GetTransform(), true);
        Rigidbody& lid = Body(Box("Lid", Vector3(0.0f, 3.0f, 0.0f)));
        lid.GetGameObject().AddComponent<HingeJoint>()->SetConnectedBody(Falling);
    }
};
} // namespace

TEST_F(PhysicsValidationTest, BodiesCollidersAndJointsMapBothWaysThroughChanges)
{
    Build();
    Steps(5);
    EXPECT_EQ(World().Validate(), std::vector<std::string>{});
    // No step runs between these three changes and the check after them.
    Falling->SetIsKinematic(true);
    Falling->SetMass(3.0f);
    Falling->GetComponent<BoxCollider>()->SetSize(Vector3(2.0f));
    EXPECT_EQ(World().Validate(), std::vector<std::string>{}) << "rebuilt between steps";
    Falling->SetEnabled(false);
    Steps(2);
    EXPECT_EQ(World().Validate(), std::vector<std::string>{}) << "the body's colliders now stand alone";
    // The lid is no child of the crate, so it outlives the body its hinge was joined to.
    Object::Destroy(&Falling->GetGameObject());
    Steps(2);
    EXPECT_EQ(World().Validate(), std::vector<std::string>{});
}

TEST_F(PhysicsValidationTest, ABodyTakenOutOfBulletIsReported)
{
    Build();
    Steps(2);
    btRigidBody* body = Detail::StateOf(*Falling).body.get();
    // The component's state still owns the body, so the pointer stays valid and can be added back
    // below.
    Bullet().removeRigidBody(body);
    EXPECT_TRUE(Reports("Rigidbody on 'Crate' is registered but its Bullet body is not in the world"));
    Bullet().addRigidBody(body);
    EXPECT_EQ(World().Validate(), std::vector<std::string>{});
}

TEST_F(PhysicsValidationTest, ABulletObjectOfNoComponentIsReported)
{
    Build();
    Steps(2);
    btSphereShape shape(1.0f);
    btCollisionObject stray;
    stray.setCollisionShape(&shape);
    Bullet().addCollisionObject(&stray);
    EXPECT_TRUE(Reports("has the unknown kind"));
    // Now the kind is a known one, but the pointer matches no registered collider, so the report
    // changes.
    stray.setUserIndex(Detail::ObjectCollider);
    stray.setUserPointer(&stray);
    EXPECT_TRUE(Reports("stands for no collider of this world"));
    // The stray lives on this stack frame: left in, Bullet would keep a dangling pointer to it.
    Bullet().removeCollisionObject(&stray);
    EXPECT_EQ(World().Validate(), std::vector<std::string>{});
}
