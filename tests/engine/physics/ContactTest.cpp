#include "PhysicsFixture.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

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

// A body that settles on the floor and is then held a few millimetres above it keeps its contact while the
// gap is inside the contact offset: a lost contact drops the impulses the solver starts from, and a lying
// body held up by its joints was kicked off the ground each time. Past the offset the contact ends.
TEST_F(ContactTest, ARestingContactLastsWhileTheGapStaysInsideTheContactOffset)
{
    struct Case
    {
        float gap;
        bool touching;
    };
    Floor();
    float x = 0.0f;
    for (const Case& c : {Case{0.005f, true}, Case{0.03f, false}})
    {
        SCOPED_TRACE("lifted by " + std::to_string(c.gap));
        // Each case on its own spot of the floor, clear of the earlier ones.
        x += 3.0f;
        const float half = 0.25f;
        Collider* collider = &Box("Block", Vector3(x, half, 0.0f), Vector3(1.0f, 2.0f * half, 0.6f));
        Rigidbody& body = Body(*collider, 5.0f, true);
        auto* log = collider->GetGameObject().AddComponent<ContactRecorder>();
        Steps(25);
        ASSERT_EQ(log->Count("collision-enter"), 1);
        ASSERT_EQ(log->Count("collision-exit"), 0);

        // Held still just above the floor.
        body.SetUseGravity(false);
        body.SetVelocity(Vector3(0.0f));
        body.SetAngularVelocity(Vector3(0.0f));
        collider->GetTransform().SetPosition(Vector3(x, half + c.gap, 0.0f));
        log->Events.clear();
        Steps(10);
        EXPECT_EQ(log->Count("collision-exit"), c.touching ? 0 : 1);
        EXPECT_EQ(log->Count("collision-stay") > 0, c.touching);
        if (c.touching)
        {
            ASSERT_GT(log->LastCollision.ContactCount(), 0);
            EXPECT_NEAR(log->LastCollision.GetContact(0).separation, c.gap, 0.002f);
        }
    }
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

// A fixed collider moved by its transform is met where it now stands, whether the next step or a query
// before it picks the move up.
TEST_F(ContactTest, MovedFixedCollidersAreMetWhereTheyNowStand)
{
    for (bool queryFirst : {false, true})
    {
        SCOPED_TRACE(queryFirst ? "query first" : "step first");
        // Each case far from the other's.
        const float x = queryFirst ? 100.0f : 0.0f;
        auto& floor = Box("Floor", Vector3(x, -0.5f, 0.0f), Vector3(4.0f, 1.0f, 4.0f));
        auto& ball = Sphere("Ball", Vector3(x, 0.5f, 0.0f), 0.5f);
        Body(ball);
        auto* ballLog = ball.GetGameObject().AddComponent<ContactRecorder>();
        auto& zone = Box("Zone", Vector3(x + 10.0f, 0.5f, 0.0f), Vector3(2.0f));
        zone.SetIsTrigger(true);
        Steps(20);
        ASSERT_EQ(ballLog->Count("collision-enter:Floor"), 1);
        ASSERT_EQ(ballLog->Count("trigger-enter"), 0);

        auto step = [&]
        {
            if (queryFirst)
            {
                RaycastHit hit;
                (void)Physics::Raycast(PersistentScene(), Vector3(x, 5.0f, 0.0f), Vectors::Down, hit);
            }
            Steps(1);
        };
        // The zone moves onto the resting ball, and the floor drops away under both.
        zone.GetTransform().SetPosition(Vector3(x, 0.5f, 0.0f));
        step();
        EXPECT_EQ(ballLog->Count("trigger-enter:Zone"), 1);
        floor.GetTransform().SetPosition(Vector3(x, -10.5f, 0.0f));
        step();
        Steps(30);
        EXPECT_EQ(ballLog->Count("collision-exit:Floor"), 1);
        EXPECT_LT(ball.GetTransform().GetPosition().y, 0.0f);
        EXPECT_EQ(ballLog->Count("trigger-exit:Zone"), 1);
    }
}

// A fixed collider moved off a trigger ends their pair in that step, whichever way it goes. The cases share
// one world, each taking its objects away before the next: the broadphase drops a pair that came apart
// only when it gets round to it, and until then the trigger pass still looks at it.
TEST_F(ContactTest, FixedColliderMovedOffATriggerEndsThePairWhicheverWayItGoes)
{
    const Vector3 moves[] = {Vector3(5.0f, 0.0f, 0.0f),  Vector3(-5.0f, 0.0f, 0.0f), Vector3(0.0f, 5.0f, 0.0f),
                             Vector3(0.0f, -5.0f, 0.0f), Vector3(0.0f, 0.0f, 5.0f),  Vector3(0.0f, 0.0f, -5.0f)};
    for (const Vector3& move : moves)
    {
        SCOPED_TRACE(::testing::Message() << "moved by " << move.x << ", " << move.y << ", " << move.z);
        auto& block = Box("Block", Vector3(0.0f), Vector3(2.0f));
        auto& sensor = Sphere("Sensor", Vector3(0.3f, -0.25f, 0.1f), 0.25f);
        sensor.SetIsTrigger(true);
        Body(sensor, 1.0f, false);
        auto* sensorLog = sensor.GetGameObject().AddComponent<ContactRecorder>();
        // Long enough for the body to fall asleep, so nothing but the move changes the broadphase.
        Steps(150);
        ASSERT_EQ(sensorLog->Count("trigger-enter:Block"), 1);
        sensorLog->Events.clear();
        block.GetTransform().SetPosition(move);
        Steps(3);
        EXPECT_EQ(sensorLog->Count("trigger-exit:Block"), 1);
        EXPECT_EQ(sensorLog->Count("trigger-stay"), 0);
        Object::Destroy(&block.GetGameObject());
        Object::Destroy(&sensor.GetGameObject());
        Steps(1);
    }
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

namespace
{
// One delivered callback, as the receiver saw it.
struct Heard
{
    int frame = 0;
    std::string phase;
    int receiver = 0; // collider instance ids
    int other = 0;
    std::vector<ContactPoint> contacts;
    Vector3 impulse{0.0f};
};

// Writes every callback of its object into a journal shared by the whole scene.
class Journal : public Behaviour
{
public:
    std::vector<Heard>* Entries = nullptr;
    const int* FrameNumber = nullptr;
    void OnCollisionEnter(const Collision& c) override { Note("collision-enter", c); }
    void OnCollisionStay(const Collision& c) override { Note("collision-stay", c); }
    void OnCollisionExit(const Collision& c) override { Note("collision-exit", c); }
    void OnTriggerEnter(Collider& other) override { Note("trigger-enter", other); }
    void OnTriggerStay(Collider& other) override { Note("trigger-stay", other); }
    void OnTriggerExit(Collider& other) override { Note("trigger-exit", other); }

private:
    Collider& Own() const { return *GetGameObject().GetComponent<Collider>(); }
    void Note(const char* phase, Collider& other)
    {
        Entries->push_back({*FrameNumber, phase, Own().GetInstanceID(), other.GetInstanceID(), {}, Vector3(0.0f)});
    }
    void Note(const char* phase, const Collision& c)
    {
        Entries->push_back({*FrameNumber, phase, c.thisCollider->GetInstanceID(),
                            c.collider != nullptr ? c.collider->GetInstanceID() : 0, c.contacts, c.impulse});
    }
};
} // namespace

// Within a step every pair's two sides hear it back to back, the lower collider id first, pairs in
// id order, enters and stays before exits; the two sides see the same contacts with opposite
// normals and impulses; and each pair runs enter, stays, exit.
TEST_F(ContactTest, DeliveryGoesPairByPairInIdOrderWithBothSidesMirrored)
{
    std::vector<Heard> entries;
    int frame = 0;
    auto listen = [&](Collider& c)
    {
        auto* journal = c.GetGameObject().AddComponent<Journal>();
        journal->Entries = &entries;
        journal->FrameNumber = &frame;
    };
    Collider& floor = Floor();
    listen(floor);
    auto& zone = Box("Zone", Vector3(3.0f, 1.0f, 2.0f), Vector3(1.0f));
    zone.SetIsTrigger(true);
    listen(zone);
    // Balls land at different times; one flies through the zone; one bounces off and leaves the floor.
    for (int i = 0; i < 4; ++i)
    {
        auto& ball = Sphere("Ball" + std::to_string(i), Vector3(-4.0f + 2.0f * i, 0.3f + 0.4f * i, 0.0f), 0.25f);
        Body(ball);
        listen(ball);
    }
    auto& flyer = Sphere("Flyer", Vector3(0.0f, 1.0f, 2.0f), 0.2f);
    Body(flyer, 1.0f, false).SetVelocity(Vector3(6.0f, 0.0f, 0.0f));
    listen(flyer);
    auto& hopper = Sphere("Hopper", Vector3(-8.0f, 0.26f, 0.0f), 0.25f);
    Rigidbody& hop = Body(hopper);
    listen(hopper);
    for (frame = 1; frame <= 60; ++frame)
    {
        if (frame == 20)
            hop.SetVelocity(Vector3(0.0f, 6.0f, 0.0f));
        Steps(1);
    }

    ASSERT_FALSE(entries.empty());
    std::map<std::pair<int, int>, std::vector<std::string>> histories;
    for (size_t i = 0; i < entries.size(); i += 2)
    {
        ASSERT_LT(i + 1, entries.size());
        const Heard& a = entries[i];
        const Heard& b = entries[i + 1];
        EXPECT_EQ(a.frame, b.frame);
        EXPECT_EQ(a.phase, b.phase);
        EXPECT_LT(a.receiver, a.other) << "the lower id hears it first";
        EXPECT_EQ(a.receiver, b.other);
        EXPECT_EQ(a.other, b.receiver);
        ASSERT_EQ(a.contacts.size(), b.contacts.size());
        for (size_t k = 0; k < a.contacts.size(); ++k)
        {
            EXPECT_EQ(a.contacts[k].point, b.contacts[k].point);
            EXPECT_EQ(a.contacts[k].normal, -b.contacts[k].normal);
            EXPECT_EQ(a.contacts[k].separation, b.contacts[k].separation);
        }
        EXPECT_EQ(a.impulse, -b.impulse);
        bool exit = a.phase.find("exit") != std::string::npos;
        if (a.phase.rfind("collision", 0) == 0)
        {
            EXPECT_EQ(exit, a.contacts.empty()) << a.phase;
        }
        if (i >= 2 && entries[i - 2].frame == a.frame)
        {
            const Heard& before = entries[i - 2];
            bool beforeExit = before.phase.find("exit") != std::string::npos;
            EXPECT_TRUE(!beforeExit || exit) << "exits come last";
            if (beforeExit == exit)
            {
                EXPECT_LT(std::make_pair(before.receiver, before.other), std::make_pair(a.receiver, a.other));
            }
        }
        std::vector<std::string>& history = histories[{a.receiver, a.other}];
        if (history.empty() || history.back() != a.phase)
            history.push_back(a.phase);
    }
    const int floorId = floor.GetInstanceID();
    int landed = 0;
    for (const auto& [pair, history] : histories)
    {
        const std::string kind = history.front().substr(0, history.front().find('-'));
        EXPECT_EQ(history.front(), kind + "-enter");
        if (history.size() > 1)
        {
            EXPECT_EQ(history[1], kind + "-stay");
        }
        if (history.size() > 2)
        {
            EXPECT_EQ(history[2], kind + "-exit");
        }
        landed += pair.first == floorId || pair.second == floorId ? 1 : 0;
    }
    EXPECT_EQ(landed, 5) << "four balls and the hopper touched the floor";
    const std::pair<int, int> flyerPair{std::min(zone.GetInstanceID(), flyer.GetInstanceID()),
                                        std::max(zone.GetInstanceID(), flyer.GetInstanceID())};
    const std::vector<std::string> through{"trigger-enter", "trigger-stay", "trigger-exit"};
    EXPECT_EQ(histories[flyerPair], through);
    const auto hopperPair =
        histories[{std::min(floorId, hopper.GetInstanceID()), std::max(floorId, hopper.GetInstanceID())}];
    ASSERT_GE(hopperPair.size(), 3u);
    EXPECT_EQ(hopperPair[2], "collision-exit");
}

namespace
{
// Inherits its contact callbacks; adds none of its own.
class InheritedRecorder : public ContactRecorder
{
};
// Counts its updates only.
class Bystander : public Behaviour
{
public:
    void Update() override {}
};
} // namespace

// Contacts go to the behaviours whose class or a base of it overrides a contact callback; the rest
// of an object's behaviours are passed over.
TEST_F(ContactTest, InheritedCallbacksAreHeardAndOthersPassedOver)
{
    EXPECT_TRUE(ComponentRegistry::Get<InheritedRecorder>().HearsContacts);
    EXPECT_FALSE(ComponentRegistry::Get<Bystander>().HearsContacts);
    EXPECT_FALSE(ComponentRegistry::Get<Rigidbody>().HearsContacts);
    auto& zone = Box("Zone", Vector3(0.0f), Vector3(2.0f));
    zone.SetIsTrigger(true);
    zone.GetGameObject().AddComponent<Bystander>();
    auto* zoneLog = zone.GetGameObject().AddComponent<InheritedRecorder>();
    auto& ball = Sphere("Ball", Vector3(0.0f), 0.25f);
    Body(ball, 1.0f, false);
    Steps(2);
    EXPECT_EQ(zoneLog->Events, (std::vector<std::string>{"trigger-enter:Ball", "trigger-stay:Ball"}));
}

// Who hears an object's contacts is kept with the object until its components change, so a behaviour
// added or enabled once delivery has been going on for a while hears the very next step's event.
TEST_F(ContactTest, BehavioursAddedOrEnabledLaterHearTheNextStep)
{
    struct Case
    {
        const char* name;
        bool trigger;
        bool addLater; // otherwise added at the start, disabled, and enabled later
        const char* heard;
    };
    const Case cases[] = {
        {"added to a trigger", true, true, "trigger-stay:Ball"},
        {"added to a floor", false, true, "collision-stay:Ball"},
        {"enabled on a trigger", true, false, "trigger-stay:Ball"},
    };
    float x = 0.0f;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        x += 10.0f;
        Collider* receiver = nullptr;
        if (c.trigger)
        {
            auto& zone = Box("Zone", Vector3(x, 0.0f, 0.0f), Vector3(2.0f));
            zone.SetIsTrigger(true);
            receiver = &zone;
            Body(Sphere("Ball", Vector3(x, 0.0f, 0.0f), 0.25f), 1.0f, false);
        }
        else
        {
            receiver = &Box("Ground", Vector3(x, -0.5f, 0.0f), Vector3(4.0f, 1.0f, 4.0f));
            Body(Sphere("Ball", Vector3(x, 0.5f, 0.0f), 0.5f));
        }
        GameObject& object = receiver->GetGameObject();
        auto* early = object.AddComponent<ContactRecorder>();
        ContactRecorder* late = nullptr;
        if (!c.addLater)
        {
            late = object.AddComponent<ContactRecorder>();
            late->SetEnabled(false);
        }
        Steps(3);
        ASSERT_GE(early->Count(c.heard), 1);
        if (c.addLater)
            late = object.AddComponent<ContactRecorder>();
        else
            late->SetEnabled(true);
        late->Events.clear();
        Steps(1);
        EXPECT_EQ(late->Events, std::vector<std::string>{c.heard});
    }
}

namespace
{
// Hears collisions only.
class CollisionsOnly : public Behaviour
{
public:
    void OnCollisionEnter(const Collision&) override { ++Calls; }
    int Calls = 0;
};
} // namespace

// A trigger's overlap is worked out only while a behaviour with a trigger callback sits on an object its
// events would reach: the trigger's, the other collider's, or that collider's body's. An overlap nobody
// heard keeps nothing, so the first listener added to either side hears it begin.
TEST_F(ContactTest, AnOverlapNobodyHearsStartsWithAnEnterForItsFirstListener)
{
    EXPECT_TRUE(ComponentRegistry::Get<ContactRecorder>().HearsTriggers);
    EXPECT_FALSE(ComponentRegistry::Get<CollisionsOnly>().HearsTriggers);
    enum class Where
    {
        Trigger,
        Ball,
        BallsBody
    };
    const struct Case
    {
        const char* name;
        Where where;
    } cases[] = {
        {"on the trigger", Where::Trigger}, {"on the ball", Where::Ball}, {"on the ball's body", Where::BallsBody}};
    float x = 0.0f;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        x += 10.0f;
        auto& zone = Box("Zone", Vector3(x, 0.0f, 0.0f), Vector3(2.0f));
        zone.SetIsTrigger(true);
        auto* deaf = zone.GetGameObject().AddComponent<CollisionsOnly>();
        GameObject& cart = Object("Cart", Vector3(x, 0.0f, 0.0f));
        GameObject& ball = PersistentScene().CreateGameObject("Ball", &cart.GetTransform());
        ball.AddComponent<SphereCollider>()->SetRadius(0.25f);
        cart.AddComponent<Rigidbody>()->SetUseGravity(false);
        Steps(3);
        GameObject& listener = c.where == Where::Trigger ? zone.GetGameObject() : c.where == Where::Ball ? ball : cart;
        auto* log = listener.AddComponent<ContactRecorder>();
        Steps(2);
        const char* other = c.where == Where::Trigger ? "Ball" : "Zone";
        EXPECT_EQ(log->Events, (std::vector<std::string>{std::string("trigger-enter:") + other,
                                                         std::string("trigger-stay:") + other}));
        EXPECT_EQ(deaf->Calls, 0);
    }
}
