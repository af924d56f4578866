#include "PhysicsFixture.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

using namespace Engine;
using PhysicsTest::ContactRecorder;
using PhysicsTest::PhysicsFixture;

namespace
{

class ContactTest : public PhysicsFixture
{
};

// Disables its own object's collider when it first touches something.
class DisableOnEnter : public Behaviour
{
public:
    void OnCollisionEnter(const Collision& collision) override
    {
        ++Calls;
        collision.thisCollider->SetEnabled(false);
    }
    int Calls = 0;
};

// Throws from every trigger callback.
class ThrowOnTrigger : public Behaviour
{
public:
    void OnTriggerEnter(Collider&) override { throw std::runtime_error("boom"); }
    void OnTriggerStay(Collider&) override { throw std::runtime_error("boom"); }
};

} // namespace

TEST_F(ContactTest, ThrowingReceiverIsLoggedAndTheOthersStillHearTheirCallbacks)
{
    LogCapture log;
    auto& zone = Box("Zone", Vector3(0.0f), Vector3(2.0f));
    zone.SetIsTrigger(true);
    zone.GetGameObject().AddComponent<ThrowOnTrigger>();
    auto* zoneLog = zone.GetGameObject().AddComponent<ContactRecorder>();
    auto& ball = Sphere("Ball", Vector3(0.0f), 0.25f);
    Body(ball, 1.0f, false);
    auto* ballLog = ball.GetGameObject().AddComponent<ContactRecorder>();

    Steps(3);
    EXPECT_EQ(zoneLog->Count("trigger-enter"), 1);
    EXPECT_EQ(ballLog->Count("trigger-enter"), 1);
    EXPECT_EQ(zoneLog->Count("trigger-stay"), 2);
    EXPECT_EQ(ballLog->Count("trigger-stay"), 2);
    const std::vector<LogCapture::Entry> entries = log.Entries();
    bool logged = std::any_of(entries.begin(), entries.end(),
                              [](const LogCapture::Entry& e) {
                                  return e.Message.find("OnTriggerEnter") != std::string::npos &&
                                         e.Message.find("boom") != std::string::npos;
                              });
    EXPECT_TRUE(logged);
}

TEST_F(ContactTest, TriggerReportsEnterStayAndExitToBothSides)
{
    auto& zone = Box("Zone", Vector3(0.0f), Vector3(1.0f));
    zone.SetIsTrigger(true);
    auto* zoneLog = zone.GetGameObject().AddComponent<ContactRecorder>();
    auto& ball = Sphere("Ball", Vector3(-2.0f, 0.0f, 0.0f), 0.25f);
    Rigidbody& body = Body(ball, 1.0f, false);
    auto* ballLog = ball.GetGameObject().AddComponent<ContactRecorder>();
    body.SetVelocity(Vector3(10.0f, 0.0f, 0.0f)); // 0.2 m per step

    Steps(30);
    ASSERT_FALSE(zoneLog->Events.empty());
    EXPECT_EQ(zoneLog->Events.front(), "trigger-enter:Ball");
    EXPECT_EQ(zoneLog->Events.back(), "trigger-exit:Ball");
    EXPECT_EQ(zoneLog->Count("trigger-enter"), 1);
    EXPECT_EQ(zoneLog->Count("trigger-exit"), 1);
    // Overlapping from x = -0.75 to 0.75: seven or eight steps, each reported once.
    int stays = zoneLog->Count("trigger-stay");
    EXPECT_GE(stays, 5);
    EXPECT_LE(stays, 8);
    EXPECT_EQ(zoneLog->Count("collision"), 0);
    EXPECT_EQ(ballLog->Events.front(), "trigger-enter:Zone");
    EXPECT_EQ(ballLog->Count("trigger-stay"), stays);
    // The trigger did not stop the ball.
    EXPECT_NEAR(body.GetVelocity().x, 10.0f, 1e-4f);
}

TEST_F(ContactTest, DisablingATriggerEndsThePairForTheOtherSide)
{
    auto& zone = Box("Zone", Vector3(0.0f), Vector3(2.0f));
    zone.SetIsTrigger(true);
    auto& ball = Sphere("Ball", Vector3(0.0f), 0.25f);
    Body(ball, 1.0f, false);
    auto* ballLog = ball.GetGameObject().AddComponent<ContactRecorder>();
    Steps(2);
    ASSERT_EQ(ballLog->Count("trigger-enter"), 1);
    zone.SetEnabled(false);
    Steps(2);
    EXPECT_EQ(ballLog->Events.back(), "trigger-exit:Zone");
    EXPECT_EQ(ballLog->Count("trigger-exit"), 1);
    zone.SetEnabled(true);
    Steps(1);
    EXPECT_EQ(ballLog->Events.back(), "trigger-enter:Zone");
}

TEST_F(ContactTest, StaticTriggerAndStaticColliderNeverMeet)
{
    auto& zone = Box("Zone", Vector3(0.0f), Vector3(2.0f));
    zone.SetIsTrigger(true);
    auto* zoneLog = zone.GetGameObject().AddComponent<ContactRecorder>();
    Box("Wall", Vector3(0.5f, 0.0f, 0.0f));
    Steps(3);
    EXPECT_TRUE(zoneLog->Events.empty());
}

TEST_F(ContactTest, LandingReportsImpulseRelativeVelocityAndContacts)
{
    auto& floor = Floor();
    auto* floorLog = floor.GetGameObject().AddComponent<ContactRecorder>();
    auto& ball = Sphere("Ball", Vector3(0.0f, 0.6f, 0.0f), 0.5f);
    Rigidbody& body = Body(ball, 2.0f, false);
    auto* ballLog = ball.GetGameObject().AddComponent<ContactRecorder>();
    body.SetVelocity(Vector3(0.0f, -5.0f, 0.0f));

    Steps(6);
    ASSERT_EQ(ballLog->Count("collision-enter"), 1);
    EXPECT_EQ(ballLog->Events.front(), "collision-enter:Floor");
    // Other minus own velocity, before the contact was resolved.
    EXPECT_NEAR(ballLog->EnterRelativeVelocity.y, 5.0f, 1e-3f);
    // The floor stopped 2 kg at 5 m/s: about 10 N s upwards on the ball.
    EXPECT_NEAR(ballLog->EnterImpulse.y, 10.0f, 1.0f);
    EXPECT_NEAR(floorLog->EnterImpulse.y, -ballLog->EnterImpulse.y, 1e-4f);
    EXPECT_NEAR(floorLog->EnterRelativeVelocity.y, -5.0f, 1e-3f);
    EXPECT_GT(ballLog->Count("collision-stay"), 0);
    EXPECT_NEAR(body.GetVelocity().y, 0.0f, 0.05f);

    const Collision& last = ballLog->LastCollision;
    ASSERT_GT(last.ContactCount(), 0);
    EXPECT_EQ(last.collider, &floor);
    EXPECT_EQ(last.rigidbody, nullptr);
    EXPECT_NEAR(last.GetContact(0).normal.y, 1.0f, 1e-3f);
    EXPECT_NEAR(last.GetContact(0).point.y, 0.0f, 0.02f);
    EXPECT_EQ(last.GetContact(0).thisCollider, &ball);
    EXPECT_EQ(floorLog->LastCollision.rigidbody, &body);
    EXPECT_NEAR(floorLog->LastCollision.GetContact(0).normal.y, -1.0f, 1e-3f);
}

TEST_F(ContactTest, BodyObjectHearsItsChildCollidersOnce)
{
    Floor();
    GameObject& root = Object("Cart", Vector3(0.0f, 0.3f, 0.0f));
    auto* rootLog = root.AddComponent<ContactRecorder>();
    GameObject& wheel = PersistentScene().CreateGameObject("Wheel", &root.GetTransform());
    wheel.AddComponent<SphereCollider>()->SetRadius(0.25f);
    auto* wheelLog = wheel.AddComponent<ContactRecorder>();
    root.AddComponent<Rigidbody>();
    Steps(10);
    EXPECT_EQ(rootLog->Count("collision-enter"), 1);
    EXPECT_EQ(wheelLog->Count("collision-enter"), 1);
}

TEST_F(ContactTest, MaterialsCombineByTheStrongerMode)
{
    EXPECT_FLOAT_EQ(PhysicMaterial::Combine(0.2f, 0.6f, PhysicMaterialCombine::Average, PhysicMaterialCombine::Average),
                    0.4f);
    EXPECT_FLOAT_EQ(PhysicMaterial::Combine(0.2f, 0.6f, PhysicMaterialCombine::Minimum, PhysicMaterialCombine::Average),
                    0.2f);
    EXPECT_FLOAT_EQ(PhysicMaterial::Combine(0.2f, 0.6f, PhysicMaterialCombine::Minimum, PhysicMaterialCombine::Maximum),
                    0.6f);
    EXPECT_FLOAT_EQ(
        PhysicMaterial::Combine(0.5f, 0.6f, PhysicMaterialCombine::Multiply, PhysicMaterialCombine::Average), 0.3f);

    // A bouncy ball on a bouncy floor comes back up; the default material does not bounce.
    auto& floor = Floor();
    floor.GetMaterial().bounciness = 1.0f;
    auto& ball = Sphere("Ball", Vector3(0.0f, 1.0f, 0.0f), 0.5f);
    ball.GetMaterial().bounciness = 1.0f;
    ball.GetMaterial().bounceCombine = PhysicMaterialCombine::Maximum;
    Rigidbody& body = Body(ball, 1.0f, false);
    body.SetVelocity(Vector3(0.0f, -4.0f, 0.0f));
    Steps(15);
    EXPECT_GT(body.GetVelocity().y, 3.0f);
}

TEST_F(ContactTest, LayerMatrixAndIgnoredPairsLetBodiesPass)
{
    auto& floor = Floor();
    auto& ball = Sphere("Ball", Vector3(0.0f, 0.5f, 0.0f), 0.5f);
    Body(ball);
    Steps(20);
    EXPECT_NEAR(ball.GetTransform().GetPosition().y, 0.5f, 0.02f);

    // Ignoring the pair while it rests drops it through at once.
    Physics::IgnoreCollision(ball, floor);
    EXPECT_TRUE(Physics::GetIgnoreCollision(floor, ball));
    Steps(20);
    EXPECT_LT(ball.GetTransform().GetPosition().y, 0.0f);

    // Layers that do not collide behave the same.
    Physics::IgnoreCollision(ball, floor, false);
    auto& other = Sphere("Other", Vector3(3.0f, 0.5f, 0.0f), 0.5f);
    Body(other);
    other.GetGameObject().SetLayer(9);
    floor.GetGameObject().SetLayer(6);
    Physics::IgnoreLayerCollision(PersistentScene(), 6, 9);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(PersistentScene(), 9, 6));
    Steps(20);
    EXPECT_LT(other.GetTransform().GetPosition().y, 0.0f);
}

TEST_F(ContactTest, LayerChangeWhileRestingTakesEffect)
{
    auto& floor = Floor();
    floor.GetGameObject().SetLayer(6);
    auto& ball = Sphere("Ball", Vector3(0.0f, 0.5f, 0.0f), 0.5f);
    Body(ball);
    Physics::IgnoreLayerCollision(PersistentScene(), 6, 8);
    Steps(10);
    EXPECT_NEAR(ball.GetTransform().GetPosition().y, 0.5f, 0.02f);
    ball.GetGameObject().SetLayer(8);
    Steps(20);
    EXPECT_LT(ball.GetTransform().GetPosition().y, 0.0f);
}

TEST_F(ContactTest, CallbacksMayDisableCollidersDuringDelivery)
{
    Floor();
    auto& ball = Sphere("Ball", Vector3(0.0f, 0.55f, 0.0f), 0.5f);
    Rigidbody& body = Body(ball);
    auto* disabler = ball.GetGameObject().AddComponent<DisableOnEnter>();
    auto& second = Sphere("Second", Vector3(2.0f, 0.55f, 0.0f), 0.5f);
    Body(second);
    auto* secondLog = second.GetGameObject().AddComponent<ContactRecorder>();
    Steps(30);
    EXPECT_EQ(disabler->Calls, 1);
    // Without its collider the ball falls through; the other ball is unaffected.
    EXPECT_LT(ball.GetTransform().GetPosition().y, 0.0f);
    EXPECT_LT(body.GetVelocity().y, 0.0f);
    EXPECT_EQ(secondLog->Count("collision-enter"), 1);
    EXPECT_NEAR(second.GetTransform().GetPosition().y, 0.5f, 0.02f);
}

TEST_F(ContactTest, DestroyedColliderEndsItsPairsWithoutDangling)
{
    auto& zone = Box("Zone", Vector3(0.0f), Vector3(2.0f));
    zone.SetIsTrigger(true);
    auto* zoneLog = zone.GetGameObject().AddComponent<ContactRecorder>();
    auto& ball = Sphere("Ball", Vector3(0.0f), 0.25f);
    Body(ball, 1.0f, false);
    Steps(2);
    ASSERT_EQ(zoneLog->Count("trigger-enter"), 1);
    Object::Destroy(&ball.GetGameObject());
    Steps(3);
    // The ball is gone before the next step: there is no collider to name in an exit.
    EXPECT_EQ(zoneLog->Count("trigger-exit"), 0);
    EXPECT_EQ(zoneLog->Events.back(), "trigger-stay:Ball");
}

TEST_F(ContactTest, ResizedColliderIsPickedUpBeforeTheNextStep)
{
    Floor();
    auto& ball = Sphere("Ball", Vector3(0.0f, 0.5f, 0.0f), 0.5f);
    Body(ball);
    Steps(10);
    ball.SetRadius(1.0f);
    Steps(30);
    EXPECT_NEAR(ball.GetTransform().GetPosition().y, 1.0f, 0.03f);
    EXPECT_NEAR(ball.GetBounds().extents.x, 1.0f, 1e-4f);
}

TEST_F(ContactTest, KinematicBodyMovedIntoAStaticTriggerIsReported)
{
    auto& zone = Box("Zone", Vector3(0.0f), Vector3(1.0f));
    zone.SetIsTrigger(true);
    auto* zoneLog = zone.GetGameObject().AddComponent<ContactRecorder>();
    auto& ball = Sphere("Ball", Vector3(-2.0f, 0.0f, 0.0f), 0.25f);
    Rigidbody& body = Body(ball, 1.0f, false);
    body.SetIsKinematic(true);
    for (int i = 0; i < 40; ++i)
    {
        body.MovePosition(body.GetPosition() + Vector3(0.1f, 0.0f, 0.0f));
        Steps(1);
    }
    EXPECT_EQ(zoneLog->Count("trigger-enter"), 1);
    EXPECT_EQ(zoneLog->Count("trigger-exit"), 1);
    // Kinematic against static solid makes no contact at all.
    auto& wall = Box("Wall", Vector3(3.0f, 0.0f, 0.0f));
    auto* wallLog = wall.GetGameObject().AddComponent<ContactRecorder>();
    Steps(5);
    EXPECT_TRUE(wallLog->Events.empty());
}

TEST_F(ContactTest, TriggerEnterAndExitArriveInTheStepOfTheOverlap)
{
    struct Case
    {
        SimulationMode Mode;
        bool MovingTrigger; // the ball is the trigger and the zone solid
        bool Teleported;    // placed on its path before each step instead of moving there
    };
    const Case cases[] = {
        {SimulationMode::FixedUpdate, false, false}, {SimulationMode::Script, false, false},
        {SimulationMode::FixedUpdate, true, false},  {SimulationMode::Script, true, false},
        {SimulationMode::FixedUpdate, false, true},  {SimulationMode::Script, true, true},
    };
    float z = 0.0f;
    for (const Case& c : cases)
    {
        System.SetSimulationMode(c.Mode);
        auto& zone = Box("Zone", Vector3(0.0f, 0.0f, z), Vector3(1.0f));
        zone.SetIsTrigger(!c.MovingTrigger);
        auto& ball = Sphere("Ball", Vector3(-1.9f, 0.0f, z), 0.25f);
        ball.SetIsTrigger(c.MovingTrigger);
        Rigidbody& body = Body(ball, 1.0f, false);
        if (!c.Teleported)
            body.SetVelocity(Vector3(10.0f, 0.0f, 0.0f)); // 0.2 m per step
        auto* log = ball.GetGameObject().AddComponent<ContactRecorder>();
        int enterStep = 0;
        int exitStep = 0;
        for (int step = 1; step <= 20; ++step)
        {
            if (c.Teleported)
                ball.GetTransform().SetPosition(Vector3(-1.9f + 0.2f * static_cast<float>(step), 0.0f, z));
            if (c.Mode == SimulationMode::Script)
                System.Simulate(Dt);
            else
                Frame(Dt);
            if (enterStep == 0 && log->Count("trigger-enter") > 0)
                enterStep = step;
            if (exitStep == 0 && log->Count("trigger-exit") > 0)
                exitStep = step;
        }
        // After step 6 the ball (x = -0.7) overlaps the zone by 0.05 m, after step 5 it was 0.15 m
        // short; after step 14 it is 0.15 m past the far side.
        const std::string label = std::string(c.Mode == SimulationMode::Script ? "script" : "automatic") +
                                  (c.MovingTrigger ? ", moving trigger" : ", moving body") +
                                  (c.Teleported ? ", teleported" : "");
        EXPECT_EQ(enterStep, 6) << label;
        EXPECT_EQ(exitStep, 14) << label;
        EXPECT_EQ(log->Count("trigger-enter"), 1) << label;
        z += 10.0f;
    }
}
