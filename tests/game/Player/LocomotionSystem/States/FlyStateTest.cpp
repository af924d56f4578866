/*
 * Flies a bird through take-off, boost, crash, block and grip swap, using scripted input and
 * physics steps. A fly press is kept until the next step, which starts or ends flight, so the
 * tests invoke the input first, then step, then check. Forward input above a margin turns plain
 * flight into a boost, and a crash depends on that boost. Results are read from the flight state,
 * the body's velocity, health, the grabber and the events raised on the way.
 */
#include "game/Player/FlyBirdFixture.h"

#include "Player/HitReciever/HitRecieverBase.h"

#include "engine/core/Transform.h"

#include <vector>

using namespace Engine;
using BirdTestSupport::FlyBirdFixture;
using Velmora::VR::Locomotion::Locomotion;

namespace
{
// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class FlyStateTest : public FlyBirdFixture
{
};
} // namespace

TEST_F(FlyStateTest, AFlyPressTakesOffAndTheNextOneEndsFlight)
{
    Locomotion& bird = SpawnFlyingBird();
    FlyState& flight = Flight(bird);
    int started = 0, stopped = 0, bodyOff = 0;
    std::vector<bool> hub;
    flight.OnFlyStarted += [&] { ++started; };
    flight.OnFlyStoped += [&] { ++stopped; };
    // Counts just the reports that flight has ended, so the one raised at take-off leaves the
    // counter at 0.
    bird.OnFlyStateChanged += [&](bool flying) { bodyOff += flying ? 0 : 1; };
    Hub.OnPlayerFlyStateChange += [&](bool flying) { hub.push_back(flying); };
    Step(10);
    ASSERT_TRUE(bird.IsGrounded());

    // Two presses before a step are one.
    Input.Fly.Invoke();
    // If each press toggled flight by itself, this second one would cancel the first and the bird
    // would stay on the ground.
    Input.Fly.Invoke();
    Step();
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(flight.IsFlying());
    EXPECT_TRUE(bird.IsFlying());
    EXPECT_GT(bird.Rigidbody()->GetVelocity().y, 1.0f); // the take-off impulse
    EXPECT_EQ(hub, std::vector<bool>{true});
    Step(60);
    EXPECT_TRUE(flight.IsFlying()); // no landing by itself

    Input.Fly.Invoke();
    Step();
    EXPECT_FALSE(flight.IsFlying());
    EXPECT_FALSE(bird.IsFlying());
    EXPECT_EQ(stopped, 1);
    EXPECT_EQ(bodyOff, 1);
    EXPECT_EQ(hub, (std::vector<bool>{true, false}));
    EXPECT_EQ(started, 1);
}

TEST_F(FlyStateTest, BoostNeedsTheMarginAndFliesAlongTheViewAtBoostSpeed)
{
    Locomotion& bird = SpawnFlyingBird({0.0f, 0.0f, 0.0f}, 0.0f);
    FlyState& flight = Flight(bird);
    int boosts = 0;
    flight.OnBoostStart += [&] { ++boosts; };
    TakeOff();

    // Just under the margin: 2.4 keeps plain flight at speed 5, while 2.5 below starts a boost at
    // speed 10.
    Input.Movement = {0.0f, 2.4f};
    Step(60);
    EXPECT_FALSE(flight.Boost());
    EXPECT_NEAR(Magnitude(bird.Rigidbody()->GetVelocity()), 5.0f, 0.2f);

    // Sideways input does not steer a boost.
    Input.Movement = {0.9f, 2.5f};
    Step(60);
    EXPECT_TRUE(flight.Boost());
    EXPECT_EQ(boosts, 1);
    const Vector3 v = bird.Rigidbody()->GetVelocity();
    EXPECT_NEAR(Dot(v, bird.GetTransform().Forward()), 10.0f, 0.3f);
    EXPECT_NEAR(Dot(v, bird.GetTransform().Right()), 0.0f, 0.1f);

    // Releasing the input ends the boost, so the next push counts as a new start. The event marks
    // the start and not each boosted step, as the single count after 60 steps showed.
    Input.Movement = {0.0f, 0.0f};
    Step(5);
    EXPECT_FALSE(flight.Boost());
    Input.Movement = {0.0f, 3.0f};
    Step(5);
    EXPECT_EQ(boosts, 2);
}

TEST_F(FlyStateTest, OnlyABoostedContactWithALandingLayerIsACrash)
{
    struct Case
    {
        float Forward;
        bool Crash;
    };
    const Case cases[] = {{3.0f, true}, {1.0f, false}};
    float x = 0.0f;
    for (const Case& c : cases)
    {
        Locomotion& bird = SpawnFlyingBird({x += 10.0f, 0.0f, 0.0f}, 0.0f);
        FlyState& flight = Flight(bird);
        // Read before take-off, so the later comparison covers this flight alone. Equality with
        // one CrashDamage also means that the steps after the contact take no further health.
        const float before = Health->Health();
        TakeOff();
        Step(30);
        // Look down as far as the pivot goes and fly that way into the street.
        Input.Camera = {0.0f, -600.0f};
        Input.Movement = {0.0f, c.Forward};
        Step(120);
        Input.Camera = {0.0f, 0.0f};
        EXPECT_EQ(Health->Health(), c.Crash ? before - FlyState::CrashDamage : before) << c.Forward;
        EXPECT_EQ(flight.IsFlying(), !c.Crash) << c.Forward;
        // Both cases share one input object; without this reset the next bird would be spawned
        // with the forward input still held.
        Input.Movement = {0.0f, 0.0f};
    }
}

TEST_F(FlyStateTest, ABlockDiscardsPressesAndEndsFlight)
{
    Locomotion& bird = SpawnFlyingBird();
    FlyState& flight = Flight(bird);
    TakeOff();
    ASSERT_TRUE(flight.IsFlying());
    // The block does not end flight within the call; the step after it does.
    flight.SetBlockFlying(true);
    Step();
    EXPECT_FALSE(flight.IsFlying());
    Input.Fly.Invoke();
    Step(3);
    EXPECT_FALSE(flight.IsFlying());
    // The press came while blocked: lifting the block does not take off later.
    flight.SetBlockFlying(false);
    Step(3);
    EXPECT_FALSE(flight.IsFlying());
}

TEST_F(FlyStateTest, TakeOffSwapsToTheFlightGripAndTheAnswerStartsNoFurtherGrab)
{
    Locomotion& bird = SpawnFlyingBird();
    int grabs = 0;
    Grabber->OnEndGrab += [&](GripBase*, HandType) { ++grabs; };
    Grabber->Grab(*GroundGrip, HandType::Left);
    ASSERT_EQ(grabs, 1);
    TakeOff();
    // The grabber was asked with the right paw and holds the pickup by its flight grip now; the flight state's
    // answer to that grab runs after it, once, so the end of a grab in flight never asks again without end.
    EXPECT_EQ(Grabber->InitialHand(), HandType::Right);
    EXPECT_EQ(Grabber->GrabbedGripRight(), FlightGrip);
    // One grab is the test's own on the ground grip, the other is the swap to the flight grip.
    EXPECT_EQ(grabs, 2);
    EXPECT_FALSE(GroundGrip->IsGrabbed());
    EXPECT_TRUE(FlightGrip->IsGrabbedRight());
    EXPECT_TRUE(Grabber->IsFlightMode());
    Input.Fly.Invoke();
    Step();
    EXPECT_FALSE(Grabber->IsFlightMode());
    EXPECT_FALSE(Flight(bird).IsFlying());
}

TEST_F(FlyStateTest, ABoostedCrashPassesAHitAlongTheFlightToWhatItStruck)
{
    struct Case
    {
        float Forward;
        bool Hit;
    };
    const Case cases[] = {{2.5f, true}, {1.0f, false}};
    float x = 0.0f;
    for (const Case& c : cases)
    {
        // Cases lie 30 m apart along x and each wall is 8 m wide, reaching 4 m to either side, so
        // the second bird's straight path stays clear of the first wall.
        x += 30.0f;
        Locomotion& bird = SpawnFlyingBird({x, 0.0f, 0.0f}, 0.0f);
        auto roots = Spawn(nlohmann::json::parse(R"({"objects": [{"name": "Wall", "transform": {"position": [)" +
                                                 std::to_string(x) + R"(, 1.5, 12]}, "components": [
            {"type": "BoxCollider", "size": [8, 6, 1]}, {"type": "Rigidbody", "isKinematic": true},
            {"type": "HitRecieverBase"}]}]})"));
        std::vector<HitParams> hits;
        roots[0]->GetComponent<HitRecieverBase>()->OnHit.Subscribe([&](HitParams hit) { hits.push_back(hit); });
        TakeOff();
        Step(30);
        Input.Movement = {0.0f, c.Forward};
        Step(240);
        Input.Movement = {0.0f, 0.0f};
        // Has to be an ASSERT: it leaves the test when an expected hit is absent, before hits[0]
        // is read from an empty vector.
        ASSERT_EQ(!hits.empty(), c.Hit) << c.Forward;
        if (!c.Hit)
            continue;
        EXPECT_EQ(hits[0].Invoker.Get(), &bird.GetGameObject()) << "the player's bird is the invoker";
        EXPECT_NEAR(Magnitude(hits[0].Impulse), FlyState::CrashHitImpulse, 1e-4f);
        EXPECT_GT(hits[0].Impulse.z, 1.0f) << "along the flight, into the wall";
    }
}

TEST_F(FlyStateTest, NoBoostWhileTheFlightModelForbidsIt)
{
    Locomotion& bird = SpawnFlyingBird({0.0f, 0.0f, 0.0f}, 0.0f);
    FlyState& flight = Flight(bird);
    FlyingController& model = *bird.GetComponent<FlyingController>();
    int boosts = 0;
    flight.OnBoostStart += [&] { ++boosts; };
    model.CanBoost = false;
    TakeOff();
    Input.Movement = {0.0f, 3.0f};
    Step(60);
    EXPECT_FALSE(flight.Boost());
    EXPECT_EQ(boosts, 0);
    EXPECT_NEAR(Magnitude(bird.Rigidbody()->GetVelocity()), 5.0f, 0.2f) << "plain flight speed";

    // The forward input of 3 is still held, so lifting the ban starts the boost without a new
    // push.
    model.CanBoost = true;
    Step(5);
    EXPECT_TRUE(flight.Boost());
    EXPECT_EQ(boosts, 1);
}
