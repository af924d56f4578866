#include "game/Player/FlyBirdFixture.h"

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"

using namespace Engine;
using BirdTestSupport::FlyBirdFixture;
using Velmora::VR::Locomotion::Locomotion;

namespace
{
class FlyingControllerTest : public FlyBirdFixture
{
protected:
    float StepSeconds() const { return Runtime.GetTime().FixedDeltaTime(); }
};
} // namespace

TEST_F(FlyingControllerTest, TakeOffClimbsTheMomentumThenItDecays)
{
    Locomotion& bird = SpawnFlyingBird({0.0f, 0.0f, 0.0f}, 0.0f);
    FlyingController& model = Model(bird);
    Step(5);
    EXPECT_EQ(model.NormalizedSpeed(), 0.0f);
    TakeOff();
    // The first flight step starts the climb at 2 per second.
    Step(12);
    EXPECT_TRUE(model.IsElevating);
    EXPECT_NEAR(model.Momentum(), 2.0f * 12 * StepSeconds(), 0.05f);
    EXPECT_NEAR(model.NormalizedSpeed(), 0.5f, 1e-4f);
    Step(20);
    EXPECT_FALSE(model.IsElevating);
    // Decays at 1 per second once it reached 1.
    const float top = model.Momentum();
    Step(10);
    EXPECT_NEAR(top - model.Momentum(), 10 * StepSeconds(), 0.03f);
    // Flying keeps its speed: flight lasts until it is ended.
    Step(100);
    EXPECT_EQ(model.Momentum(), 0.0f);
    EXPECT_NEAR(model.NormalizedSpeed(), 0.5f, 1e-4f);

    model.GroundStop();
    EXPECT_EQ(model.NormalizedSpeed(), 0.0f);
    EXPECT_EQ(model.BoostValue(), 0.0f);
    EXPECT_EQ(model.GroundNormalizedDistance(), 1.0f);
    EXPECT_TRUE(model.IsGrounded);
}

TEST_F(FlyingControllerTest, TheBoostValueRisesInATenthAndFallsInAboutAnEighth)
{
    Locomotion& bird = SpawnFlyingBird({0.0f, 0.0f, 0.0f}, 0.0f);
    FlyingController& model = Model(bird);
    TakeOff();
    Step(10);
    Input.Movement = {0.0f, 3.0f};
    // The model reads the flight state's boost of the step before.
    Step(1);
    Step(3);
    EXPECT_NEAR(model.BoostValue(), 0.6f, 0.01f);
    Step(3);
    EXPECT_EQ(model.BoostValue(), 1.0f);
    EXPECT_NEAR(model.NormalizedSpeed(), 1.0f, 1e-4f);
    Input.Movement = {0.0f, 0.0f};
    Step(1);
    Step(4);
    EXPECT_NEAR(model.BoostValue(), 1.0f - 7.5f * 4 * StepSeconds(), 0.01f);
    Step(3);
    EXPECT_EQ(model.BoostValue(), 0.0f);
}

TEST_F(FlyingControllerTest, TheObstacleProbeIgnoresFloorsAndPickupsAhead)
{
    struct Case
    {
        int Layer;
        float TiltDegrees; // about x; 50 turns the face toward the bird upward
        float Nearness;
    };
    const Case cases[] = {{0, 0.0f, 0.5f}, {GroundLayer, 0.0f, 0.5f}, {GroundLayer, 50.0f, 1.0f}, {9, 0.0f, 1.0f}};
    float x = 0.0f;
    for (const Case& c : cases)
    {
        Locomotion& bird = SpawnFlyingBird({x += 20.0f, 4.0f, 0.0f}, 0.0f);
        bird.SetUseGravity(false);
        FlyingController& model = Model(bird);
        TakeOff();
        Step(5);
        const Transform& head = *bird.GetTransform().Find("Head");
        // A face 3.75 m ahead of the head: the probe's sphere (radius 0.25) meets it after 3.5 m of its 7.
        const Vector3 at = head.GetPosition() + head.Forward() * (3.75f + 0.1f);
        Spawn({{"objects",
                {{{"name", "Obstacle"},
                  {"layer", c.Layer},
                  {"transform", {{"position", {at.x, at.y, at.z}}, {"rotation", {c.TiltDegrees, 0, 0}}}},
                  {"components", {{{"type", "BoxCollider"}, {"size", {3, 3, 0.2}}}}}}}}});
        bird.Rigidbody()->SetVelocity(Vector3(0.0f));
        Step(100);
        EXPECT_NEAR(model.InteractableNormalizedDistance(), c.Nearness, 0.06f) << c.Layer << " " << c.TiltDegrees;
    }
}
