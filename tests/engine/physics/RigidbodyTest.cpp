#include "PhysicsFixture.h"

#include "engine/physics/ConfigurableJoint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Engine;
using PhysicsTest::PhysicsFixture;

namespace
{

struct LinearCase
{
    const char* name;
    ForceMode mode;
    float amount; // along +x, added once before the first step
    float drag;
    int steps;
    float expectedVelocity;
    float expectedPosition;
};

class RigidbodyTest : public PhysicsFixture
{
};

} // namespace

// Mass 2, no gravity, dt 0.02: forces act over one step, impulses at once, and drag scales the
// velocity by clamp(1 - drag * dt, 0, 1) after the forces in every step.
TEST_F(RigidbodyTest, ForceModesAndDragFollowTheStepFormula)
{
    const LinearCase cases[] = {
        {"force", ForceMode::Force, 10.0f, 0.0f, 1, 0.1f, 0.002f},
        {"force lasts one step", ForceMode::Force, 10.0f, 0.0f, 3, 0.1f, 0.006f},
        {"acceleration ignores mass", ForceMode::Acceleration, 10.0f, 0.0f, 1, 0.2f, 0.004f},
        {"impulse", ForceMode::Impulse, 10.0f, 0.0f, 1, 5.0f, 0.1f},
        {"velocity change", ForceMode::VelocityChange, 10.0f, 0.0f, 2, 10.0f, 0.4f},
        {"drag one step", ForceMode::VelocityChange, 10.0f, 5.0f, 1, 9.0f, 0.18f},
        {"drag three steps", ForceMode::VelocityChange, 10.0f, 5.0f, 3, 7.29f, 0.18f + 0.162f + 0.1458f},
        {"drag above 1/dt stops at once", ForceMode::VelocityChange, 10.0f, 60.0f, 1, 0.0f, 0.0f},
    };
    for (const LinearCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto& box = Box(c.name, Vector3(0.0f, 10.0f, 0.0f));
        Rigidbody& body = Body(box, 2.0f, false);
        body.SetDrag(c.drag);
        body.AddForce(Vector3(c.amount, 0.0f, 0.0f), c.mode);
        Steps(c.steps);
        EXPECT_NEAR(body.GetVelocity().x, c.expectedVelocity, 1e-4f);
        EXPECT_NEAR(box.GetTransform().GetPosition().x, c.expectedPosition, 1e-4f);
        EXPECT_NEAR(box.GetTransform().GetPosition().y, 10.0f, 1e-5f);
        Object::Destroy(&box.GetGameObject());
        Frame(0.0f);
    }
}

TEST_F(RigidbodyTest, GravityIntegratesBeforeTheMove)
{
    auto& ball = Sphere("Ball", Vector3(0.0f, 10.0f, 0.0f));
    Rigidbody& body = Body(ball);
    Steps(1);
    EXPECT_NEAR(body.GetVelocity().y, -9.81f * Dt, 1e-5f);
    EXPECT_NEAR(ball.GetTransform().GetPosition().y, 10.0f - 9.81f * Dt * Dt, 1e-5f);
    Steps(2);
    EXPECT_NEAR(body.GetVelocity().y, -3.0f * 9.81f * Dt, 1e-4f);
    EXPECT_NEAR(ball.GetTransform().GetPosition().y, 10.0f - 6.0f * 9.81f * Dt * Dt, 1e-4f);

    body.SetUseGravity(false);
    body.SetVelocity(Vector3(0.0f));
    Steps(5);
    EXPECT_NEAR(body.GetVelocity().y, 0.0f, 1e-6f);
}

TEST_F(RigidbodyTest, TorqueModesUseTheInertiaOfTheShapes)
{
    // A 1 m cube of 2 kg: I = m / 6 about every axis.
    const float inertia = 2.0f / 6.0f;
    struct Case
    {
        ForceMode mode;
        float amount;
        float expected;
    };
    const Case cases[] = {
        {ForceMode::Force, 1.0f, 1.0f / inertia * Dt},
        {ForceMode::Acceleration, 1.0f, Dt},
        {ForceMode::Impulse, 1.0f, 1.0f / inertia},
        {ForceMode::VelocityChange, 2.0f, 2.0f},
    };
    for (const Case& c : cases)
    {
        auto& box = Box("Spinner", Vector3(0.0f));
        Rigidbody& body = Body(box, 2.0f, false);
        EXPECT_NEAR(body.GetInertiaTensor().y, inertia, 1e-4f);
        body.AddTorque(Vector3(0.0f, c.amount, 0.0f), c.mode);
        Steps(1);
        EXPECT_NEAR(body.GetAngularVelocity().y, c.expected, 1e-3f) << static_cast<int>(c.mode);
        Object::Destroy(&box.GetGameObject());
        Frame(0.0f);
    }
}

TEST_F(RigidbodyTest, AngularVelocityIsCappedAndAngularDragApplies)
{
    auto& box = Box("Spinner", Vector3(0.0f));
    Rigidbody& body = Body(box, 1.0f, false);
    body.AddTorque(Vector3(0.0f, 0.0f, 20.0f), ForceMode::VelocityChange);
    Steps(1);
    EXPECT_NEAR(Magnitude(body.GetAngularVelocity()), 7.0f, 1e-3f);

    body.SetMaxAngularVelocity(100.0f);
    body.SetAngularDrag(10.0f);
    body.SetAngularVelocity(Vector3(0.0f, 0.0f, 20.0f));
    Steps(1);
    EXPECT_NEAR(body.GetAngularVelocity().z, 20.0f * 0.8f, 1e-3f);
}

TEST_F(RigidbodyTest, ForceAtAnOffPointSpinsAboutTheCentreOfMass)
{
    auto& box = Box("Box", Vector3(0.0f));
    Rigidbody& body = Body(box, 1.0f, false);
    body.AddForceAtPosition(Vector3(0.0f, 0.0f, 1.0f), Vector3(1.0f, 0.0f, 0.0f), ForceMode::Impulse);
    Steps(1);
    EXPECT_NEAR(body.GetVelocity().z, 1.0f, 1e-4f);
    // r x J = (1,0,0) x (0,0,1) = (0,-1,0); I = 1/6.
    EXPECT_NEAR(body.GetAngularVelocity().y, -6.0f, 1e-2f);
}

TEST_F(RigidbodyTest, CentreOfMassFollowsTheCollidersUnlessSet)
{
    GameObject& root = Object("Root", Vector3(0.0f));
    GameObject& child = PersistentScene().CreateGameObject("Child", &root.GetTransform());
    child.GetTransform().SetLocalPosition(Vector3(2.0f, 0.0f, 0.0f));
    child.AddComponent<SphereCollider>();
    auto* body = root.AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    EXPECT_NEAR(body->GetCenterOfMass().x, 2.0f, 1e-4f);
    EXPECT_NEAR(body->GetWorldCenterOfMass().x, 2.0f, 1e-4f);

    // A push through the centre of mass moves without turning.
    body->AddForceAtPosition(Vector3(0.0f, 1.0f, 0.0f), Vector3(2.0f, 0.0f, 0.0f), ForceMode::VelocityChange);
    Steps(1);
    EXPECT_NEAR(Magnitude(body->GetAngularVelocity()), 0.0f, 1e-4f);

    body->SetCenterOfMass(Vector3(0.0f));
    EXPECT_EQ(body->GetCenterOfMass(), Vector3(0.0f));
    body->ResetCenterOfMass();
    EXPECT_NEAR(body->GetCenterOfMass().x, 2.0f, 1e-4f);
}

TEST_F(RigidbodyTest, FrozenAxesStayPut)
{
    auto& ball = Sphere("Ball", Vector3(0.0f, 5.0f, 0.0f));
    Rigidbody& body = Body(ball);
    body.SetConstraints(FreezePositionY | FreezeRotation);
    body.AddForce(Vector3(1.0f, 0.0f, 0.0f), ForceMode::VelocityChange);
    body.AddTorque(Vector3(0.0f, 3.0f, 0.0f), ForceMode::VelocityChange);
    Steps(10);
    EXPECT_NEAR(ball.GetTransform().GetPosition().y, 5.0f, 1e-5f);
    EXPECT_NEAR(ball.GetTransform().GetPosition().x, 0.2f, 1e-4f);
    EXPECT_NEAR(Magnitude(body.GetAngularVelocity()), 0.0f, 1e-6f);
}

TEST_F(RigidbodyTest, SleepingBodiesStayUntilWoken)
{
    auto& ball = Sphere("Ball", Vector3(0.0f, 5.0f, 0.0f));
    Rigidbody& body = Body(ball);
    body.Sleep();
    EXPECT_TRUE(body.IsSleeping());
    Steps(10);
    EXPECT_FLOAT_EQ(ball.GetTransform().GetPosition().y, 5.0f);
    body.WakeUp();
    Steps(1);
    EXPECT_FALSE(body.IsSleeping());
    EXPECT_LT(ball.GetTransform().GetPosition().y, 5.0f);
}

TEST_F(RigidbodyTest, RestingBodyFallsAsleepBelowItsThreshold)
{
    Floor();
    auto& box = Box("Crate", Vector3(0.0f, 0.5f, 0.0f));
    Rigidbody& body = Body(box);
    Steps(200);
    EXPECT_TRUE(body.IsSleeping());
    body.AddForce(Vector3(0.0f, 1.0f, 0.0f), ForceMode::VelocityChange);
    EXPECT_FALSE(body.IsSleeping());
}

// Overlapping bounds alone join no island: a crate resting where an ignored wheel spins for ever falls
// asleep all the same, and a ball dropped on it still wakes it.
TEST_F(RigidbodyTest, BodiesThatCannotTouchDoNotKeepEachOtherAwake)
{
    Floor();
    auto& crate = Box("Crate", Vector3(0.0f, 0.5f, 0.0f));
    Rigidbody& resting = Body(crate);
    auto& wheel = Sphere("Wheel", Vector3(0.0f, 0.6f, 0.0f), 0.5f);
    Rigidbody& spinning = Body(wheel, 1.0f, false);
    spinning.SetConstraints(FreezePosition);
    spinning.SetAngularDrag(0.0f);
    spinning.AddTorque(Vector3(0.0f, 5.0f, 0.0f), ForceMode::VelocityChange);
    Physics::IgnoreCollision(crate, wheel);
    Steps(200);
    EXPECT_FALSE(spinning.IsSleeping());
    EXPECT_TRUE(resting.IsSleeping());

    auto& ball = Sphere("Ball", Vector3(0.0f, 3.0f, 0.0f), 0.25f);
    Body(ball);
    Physics::IgnoreCollision(ball, wheel);
    Steps(45);
    EXPECT_FALSE(resting.IsSleeping()) << "the ball landed on it";
    Steps(100);
    EXPECT_NEAR(ball.GetTransform().GetPosition().y, 1.25f, 0.02f) << "and lies on it";
}

TEST_F(RigidbodyTest, UnmovedKinematicBodyFallsAsleepAndMovingItWakesItAndItsLoad)
{
    auto& platform = Box("Platform", Vector3(0.0f));
    Rigidbody& body = Body(platform);
    body.SetIsKinematic(true);
    auto& crate = Box("Crate", Vector3(0.0f, 1.0f, 0.0f));
    Rigidbody& load = Body(crate);
    Steps(10);
    EXPECT_FALSE(body.IsSleeping());
    Steps(140);
    EXPECT_TRUE(body.IsSleeping());
    // An awake kinematic body keeps what touches it awake: the crate's rest starts now.
    Steps(120);
    EXPECT_TRUE(load.IsSleeping());

    // Lifted while asleep: it wakes, and so does the crate it carries.
    for (int i = 0; i < 10; ++i)
    {
        body.MovePosition(body.GetPosition() + Vector3(0.0f, 0.02f, 0.0f));
        Steps(1);
    }
    EXPECT_FALSE(body.IsSleeping());
    EXPECT_FALSE(load.IsSleeping());
    EXPECT_NEAR(crate.GetTransform().GetPosition().y, 1.2f, 0.02f);

    // Sleep and WakeUp act on it; a teleport wakes it too.
    body.Sleep();
    EXPECT_TRUE(body.IsSleeping());
    EXPECT_EQ(body.GetVelocity(), Vector3(0.0f));
    body.WakeUp();
    EXPECT_FALSE(body.IsSleeping());
    body.Sleep();
    platform.GetTransform().SetPosition(Vector3(0.0f, 0.5f, 0.0f));
    Steps(1);
    EXPECT_FALSE(body.IsSleeping());
}

TEST_F(RigidbodyTest, FrozenBodyStaysAsleepAsKinematicAndFallsWhenMadeDynamic)
{
    auto& ball = Sphere("Ball", Vector3(0.0f, 5.0f, 0.0f));
    Rigidbody& body = Body(ball);
    Steps(1);
    body.Sleep();
    body.SetIsKinematic(true);
    EXPECT_TRUE(body.IsSleeping());
    Steps(5);
    EXPECT_TRUE(body.IsSleeping());
    body.SetIsKinematic(false);
    EXPECT_FALSE(body.IsSleeping());
    Steps(5);
    EXPECT_LT(ball.GetTransform().GetPosition().y, 5.0f);
}

TEST_F(RigidbodyTest, KinematicBodiesFollowTheirParentsAndMoveWithVelocity)
{
    GameObject& hand = Object("Hand", Vector3(0.0f));
    auto& held = Box("Held", Vector3(0.0f));
    held.GetTransform().SetParent(&hand.GetTransform());
    Rigidbody& heldBody = Body(held);
    heldBody.SetIsKinematic(true);

    hand.GetTransform().SetPosition(Vector3(5.0f, 0.0f, 0.0f));
    Steps(1);
    EXPECT_NEAR(held.GetTransform().GetPosition().x, 5.0f, 1e-5f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(PersistentScene(), Vector3(5.0f, 5.0f, 0.0f), Vectors::Down, hit));
    EXPECT_EQ(hit.collider.Get(), &held);
    EXPECT_EQ(hit.rigidbody.Get(), &heldBody);
    // A transform move is a teleport: no velocity for contacts.
    EXPECT_NEAR(Magnitude(heldBody.GetVelocity()), 0.0f, 1e-6f);

    // A moved kinematic pushes a resting ball with its velocity.
    auto& ball = Sphere("Ball", Vector3(7.0f, 0.0f, 0.0f), 0.5f);
    Rigidbody& ballBody = Body(ball, 1.0f, false);
    for (int i = 0; i < 30; ++i)
    {
        heldBody.MovePosition(held.GetTransform().GetPosition() + Vector3(0.1f, 0.0f, 0.0f));
        Steps(1);
    }
    EXPECT_NEAR(held.GetTransform().GetPosition().x, 8.0f, 1e-4f);
    EXPECT_GT(ballBody.GetVelocity().x, 2.0f);
    EXPECT_GT(ball.GetTransform().GetPosition().x, 8.5f);
}

TEST_F(RigidbodyTest, TeleportedDynamicBodyKeepsItsVelocity)
{
    auto& ball = Sphere("Ball", Vector3(0.0f));
    Rigidbody& body = Body(ball, 1.0f, false);
    body.SetVelocity(Vector3(1.0f, 0.0f, 0.0f));
    Steps(1);
    ball.GetTransform().SetPosition(Vector3(0.0f, 3.0f, 0.0f));
    Steps(1);
    EXPECT_NEAR(ball.GetTransform().GetPosition().y, 3.0f, 1e-5f);
    EXPECT_NEAR(ball.GetTransform().GetPosition().x, 0.02f, 1e-5f);
    EXPECT_NEAR(body.GetVelocity().x, 1.0f, 1e-5f);
}

// Spheres of radius 0.5 whose nearest points lie 1, 2 and 3.5 m from the centre of a blast of
// radius 3: each gets the impulse scaled by 1 - distance / radius, pointing away from the centre.
TEST_F(RigidbodyTest, ExplosionFallsOffWithTheNearestPointsDistanceAndStopsAtItsRadius)
{
    struct Case
    {
        float nearest;  // metres from the blast centre to the sphere's surface
        float expected; // speed after the step, m/s
    };
    const Case cases[] = {{1.0f, 6.0f * (1.0f - 1.0f / 3.0f)}, {2.0f, 6.0f * (1.0f - 2.0f / 3.0f)}, {3.5f, 0.0f}};
    std::vector<Rigidbody*> bodies;
    // Each ball has a blast of its own, 10 m from the others, so the balls never touch.
    auto centre = [](size_t i) { return Vector3(10.0f * static_cast<float>(i), 10.0f, 0.0f); };
    for (size_t i = 0; i < std::size(cases); ++i)
        bodies.push_back(
            &Body(Sphere("Ball", centre(i) + Vector3(0.0f, 0.0f, cases[i].nearest + 0.5f), 0.5f), 2.0f, false));
    Steps(1);
    for (size_t i = 0; i < bodies.size(); ++i)
        bodies[i]->AddExplosionForce(12.0f, centre(i), 3.0f, 0.0f, ForceMode::Impulse);
    Steps(1);
    for (size_t i = 0; i < bodies.size(); ++i)
    {
        Vector3 v = bodies[i]->GetVelocity();
        EXPECT_NEAR(v.z, cases[i].expected, 1e-3f) << "nearest point at " << cases[i].nearest;
        EXPECT_NEAR(v.x, 0.0f, 1e-4f);
        EXPECT_NEAR(v.y, 0.0f, 1e-4f);
        EXPECT_NEAR(Magnitude(bodies[i]->GetAngularVelocity()), 0.0f, 1e-4f) << "pushed through its centre";
    }
}

TEST_F(RigidbodyTest, ExplosionUpwardsModifierLiftsThePush)
{
    Rigidbody& ball = Body(Sphere("Ball", {0.0f, 10.0f, 2.5f}, 0.5f), 1.0f, false);
    Steps(1);
    // The push starts 2 m below the centre: towards the nearest point (0, 10, 2) from (0, 8, 0).
    ball.AddExplosionForce(10.0f, {0.0f, 10.0f, 0.0f}, 0.0f, 2.0f, ForceMode::VelocityChange);
    Steps(1);
    Vector3 v = ball.GetVelocity();
    EXPECT_NEAR(v.y, v.z, 1e-3f);
    EXPECT_NEAR(Magnitude(v), 10.0f, 1e-3f) << "radius 0: no fall-off";
}

// A ball dropped on the floor rests on it while it detects collisions and falls through it
// (without a contact) while it does not; switching back takes effect at the next step.
TEST_F(RigidbodyTest, ABodyThatDetectsNoCollisionsPassesThroughAndTouchesNothing)
{
    Floor();
    auto& trigger = Box("Trigger", {0.0f, 0.5f, 0.0f}, {4.0f, 0.4f, 4.0f});
    trigger.SetIsTrigger(true);
    SphereCollider& sphere = Sphere("Ball", {0.0f, 2.0f, 0.0f}, 0.5f);
    Rigidbody& ball = Body(sphere);
    auto* recorder = sphere.GetGameObject().AddComponent<PhysicsTest::ContactRecorder>();
    ball.SetDetectCollisions(false);
    Steps(50);
    EXPECT_LT(ball.GetPosition().y, -1.0f);
    EXPECT_TRUE(recorder->Events.empty());

    ball.SetVelocity(Vector3(0.0f));
    ball.GetTransform().SetPosition({0.0f, 2.0f, 0.0f});
    ball.SetDetectCollisions(true);
    Steps(100);
    EXPECT_NEAR(ball.GetPosition().y, 0.5f, 0.05f);
    EXPECT_GT(recorder->Count("collision-enter:Floor"), 0);
    EXPECT_GT(recorder->Count("trigger-enter:Trigger"), 0);
}

// A chain of six links hanging from the world by locked joints sags under gravity by how
// little the solver iterates; the world iterates as often as its most demanding awake body asks.
TEST_F(RigidbodyTest, SolverIterationsOfTheMostDemandingBodyDecideHowStiffAChainHangs)
{
    auto hangChain = [&](float x, int iterations) -> std::vector<Rigidbody*>
    {
        std::vector<Rigidbody*> links;
        for (int i = 0; i < 6; ++i)
        {
            Rigidbody& link = Body(Sphere("Link", {x, 10.0f - static_cast<float>(i), 0.0f}, 0.2f), 1.0f);
            link.SetSolverIterations(iterations);
            auto* joint = link.GetGameObject().AddComponent<ConfigurableJoint>();
            joint->SetAnchor({0.0f, 0.5f, 0.0f});
            if (!links.empty())
                joint->SetConnectedBody(links.back());
            for (int axis = 0; axis < 3; ++axis)
                joint->SetMotion(axis, ConfigurableJointMotion::Locked);
            links.push_back(&link);
        }
        return links;
    };
    auto sag = [&](const std::vector<Rigidbody*>& links) { return (10.0f - 5.0f) - links.back()->GetPosition().y; };

    std::vector<Rigidbody*> loose = hangChain(0.0f, 1);
    Steps(50);
    float looseSag = sag(loose);

    // A second chain that asks for 40 iterations makes the world stiffer for the first too.
    std::vector<Rigidbody*> stiff = hangChain(5.0f, 40);
    Steps(50);
    EXPECT_GT(looseSag, 0.02f);
    EXPECT_LT(sag(stiff), looseSag / 4.0f);
    EXPECT_LT(sag(loose), looseSag / 4.0f);
}

// Held things hang as kinematic bodies under a body that flies: whatever their turn, each step moves them with
// it and leaves their local pose as it was.
TEST_F(RigidbodyTest, KinematicChildrenOfAMovingDynamicBodyKeepTheirLocalPose)
{
    auto& bird = Sphere("Bird", Vector3(0.0f, 2.0f, 0.0f), 0.3f);
    Rigidbody& birdBody = Body(bird, 1.0f, false);
    bird.GetTransform().SetRotation(Euler(0.0f, 33.0f, 0.0f));
    GameObject& paw = Object("Paw");
    paw.GetTransform().SetParent(&bird.GetTransform(), false);
    paw.GetTransform().SetLocalPosition(Vector3(0.0f, -0.5f, 0.5f));
    std::vector<BoxCollider*> held;
    for (int i = 0; i < 12; ++i)
    {
        auto& box = Box("Held" + std::to_string(i), Vector3(0.0f), Vector3(0.2f));
        box.GetTransform().SetParent(&paw.GetTransform(), false);
        box.GetTransform().SetLocalPositionAndRotation(Vector3(0.0f, -0.3f * static_cast<float>(i), 0.0f),
                                                       Euler(17.0f * i, 29.0f * i, 41.0f * i));
        Body(box).SetIsKinematic(true);
        held.push_back(&box);
    }

    for (int i = 0; i < 20; ++i)
    {
        birdBody.SetVelocity(Vector3(10.0f, 0.0f, 0.0f));
        Steps(1);
    }
    EXPECT_NEAR(bird.GetTransform().GetPosition().x, 4.0f, 0.05f);
    for (int i = 0; i < 12; ++i)
        EXPECT_LT(
            Distance(held[i]->GetTransform().GetLocalPosition(), Vector3(0.0f, -0.3f * static_cast<float>(i), 0.0f)),
            1e-4f)
            << held[i]->GetGameObject().GetName();
    // The physics sees them where they hang.
    RaycastHit hit;
    const Vector3 last = held.back()->GetTransform().GetPosition();
    ASSERT_TRUE(Physics::Raycast(PersistentScene(), last + Vector3(0.0f, 0.0f, 3.0f), Vectors::Back, hit, 5.0f));
    EXPECT_EQ(hit.collider.Get(), held.back());
}
