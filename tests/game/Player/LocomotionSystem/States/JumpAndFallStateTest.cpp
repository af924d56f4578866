/*
 * Drives a bird through jumps and falls in a small physics world and compares its velocity,
 * height, gravity and drag with what the jump and fall states are expected to cause. The spawn
 * helper describes the states and the flight model as JSON, from which the fixture builds live
 * objects. A press goes in through Input.Jump and is judged after the following Step. The two jump
 * tests hinge on the IsJumped flag: while it is set a press adds no impulse, and a landing on the
 * masked layer clears it.
 */
#include "game/Player/FlyBirdFixture.h"

#include "Player/LocomotionSystem/States/FallState.h"
#include "Player/LocomotionSystem/States/JumpState.h"

#include "engine/core/Transform.h"

#include <algorithm>

using namespace Engine;
using BirdTestSupport::FlyBirdFixture;
using Velmora::VR::Locomotion::Locomotion;
using Velmora::VR::Locomotion::States::FallState;
using Velmora::VR::Locomotion::States::JumpState;

namespace
{
constexpr int CeilingLayer = 9;

// A bird that walks, flies, falls and jumps (a jump power of 3 on a body of 1 kg), with an optional ceiling
// on a layer that is no landing layer.
class JumpAndFallStateTest : public FlyBirdFixture
{
protected:
    // Ground and bird are listed first, so the bird is roots[1] with or without a ceiling. Keep
    // that order when adding objects, or the returned reference belongs to something else.
    Locomotion& SpawnJumpingBird(Vector3 position = {0.0f, 0.0f, 0.0f}, bool ceiling = false)
    {
        const nlohmann::json controller = {{"ref", 1}, {"component", "FlyingController"}};
        nlohmann::json states = nlohmann::json::array({{{"type", "WalkState"}, {"velocityLerpSpeed", 50}},
                                                       {{"type", "FlyState"},
                                                        {"_landStopLayerMask", 1 << GroundLayer},
                                                        {"cameraTransform", {{"ref", 5}}},
                                                        {"_flyingController", controller}},
                                                       {{"type", "FallState"}, {"_flyingController", controller}},
                                                       {{"type", "JumpState"},
                                                        {"flyState", {{"ref", 1}, {"component", "FlyState"}}},
                                                        {"_landStopLayerMask", 1 << GroundLayer},
                                                        {"jumpPower", 3}},
                                                       {{"type", "MovingPlatformState"}}});
        nlohmann::json model =
            nlohmann::json::array({{{"type", "FlyingController"},
                                    {"_locomotionRig", {{"ref", 4}, {"component", "NonVrLocomotionRig"}}},
                                    {"_groundLayerMask", 1 << GroundLayer},
                                    {"_groundPoint", {{"ref", 3}}},
                                    {"flystate", {{"ref", 1}, {"component", "FlyState"}}}}});
        nlohmann::json objects = {Ground(), Bird(states, {{"FlyingController", controller}}, position, model)};
        // The box is 1 m high and centred at 1.7 m, so its underside is at 1.7 - 0.5 = 1.2 m.
        if (ceiling)
            objects.push_back(
                {{"name", "Ceiling"},
                 {"layer", CeilingLayer},
                 {"transform", {{"position", {0, 1.7, 0}}}},
                 {"components", nlohmann::json::array({{{"type", "BoxCollider"}, {"size", {4, 1, 4}}}})}});
        auto roots = Spawn({{"objects", objects}});
        return *roots[1]->GetComponent<Locomotion>();
    }
    static JumpState& Jump(Locomotion& bird) { return *bird.GetState<JumpState>(); }
    static float Rise(Locomotion& bird) { return bird.Rigidbody()->GetVelocity().y; }
};
} // namespace

TEST_F(JumpAndFallStateTest, TwoPressesGiveOneImpulseAndOnlyLandingReArmsTheJump)
{
    Locomotion& bird = SpawnJumpingBird();
    Run(0.3f);
    ASSERT_TRUE(bird.IsGrounded());

    // Both presses arrive before a physics step runs. If each gave an impulse, the bird would rise
    // at about 6 m/s and miss the 0.1 tolerance around 3.
    Input.Jump.Invoke();
    Input.Jump.Invoke();
    Step();
    EXPECT_TRUE(Jump(bird).IsJumped);
    // Impulse 3 on 1 kg, less one step of gravity.
    EXPECT_NEAR(Rise(bird), 3.0f, 0.1f);
    // A second press that was merely delayed would push the speed up again here; with gravity
    // alone it drops below 3.
    Step();
    EXPECT_LT(Rise(bird), 3.0f);

    // In the air the press is dropped, not kept for after landing.
    Step(10);
    ASSERT_FALSE(bird.IsGrounded());
    float before = Rise(bird);
    Input.Jump.Invoke();
    Step();
    EXPECT_LT(Rise(bird), before);

    float highest = 0.0f;
    // Waits for ground contact and a cleared jump flag together, as either one alone does not
    // prove a finished landing. The limit of 180 steps keeps a jump that never lands from hanging
    // the test.
    for (int i = 0; i < 180 && !(bird.IsGrounded() && !Jump(bird).IsJumped); ++i)
    {
        Step();
        highest = std::max(highest, bird.GetTransform().GetPosition().y);
    }
    EXPECT_GT(highest, 0.5f);
    ASSERT_FALSE(Jump(bird).IsJumped);
    // Gives the bird time to settle, so that a press kept from the flight would show as extra
    // height or upward speed.
    Step(30);
    EXPECT_LT(bird.GetTransform().GetPosition().y, 0.1f);
    EXPECT_LT(Rise(bird), 0.5f);

    // Landed on a landing layer: the next press jumps again.
    Input.Jump.Invoke();
    Step();
    EXPECT_NEAR(Rise(bird), 3.0f, 0.1f);
}

TEST_F(JumpAndFallStateTest, HittingACeilingDoesNotReArmTheJump)
{
    Locomotion& bird = SpawnJumpingBird({0.0f, 0.0f, 0.0f}, true);
    Run(0.3f);
    Input.Jump.Invoke();
    Step();
    // Up to the ceiling, whose bottom is at 1.2 m, and back down a little.
    bool touched = false;
    for (int i = 0; i < 60 && !touched; ++i)
    {
        Step();
        // Sinking while still above 0.3 m means the bird has turned back in the air and has not
        // yet returned to the ground.
        touched = Rise(bird) < 0.0f && bird.GetTransform().GetPosition().y > 0.3f;
    }
    ASSERT_TRUE(touched);
    // The bird's position must stay under 0.55 m: 0.55 + 0.7 = 1.25, which is the ceiling's
    // underside plus 5 cm of slack.
    EXPECT_LT(bird.GetTransform().GetPosition().y + 0.7f, 1.25f);
    // Contact with the ceiling must leave the flag set, so the press below is dropped and the bird
    // keeps sinking.
    EXPECT_TRUE(Jump(bird).IsJumped);
    Input.Jump.Invoke();
    Step();
    EXPECT_LT(Rise(bird), 0.0f);
}

TEST_F(JumpAndFallStateTest, AFallDoublesGravityWithMoreDragUntilTheLanding)
{
    Locomotion& bird = SpawnJumpingBird({0.0f, 4.0f, 0.0f});
    // Gravity and drag are read before the first step, because the fall changes both and the end
    // of the test compares against these values.
    const Vector3 normal = bird.DefaultGravity();
    const float defaultDrag = bird.Rigidbody()->GetDrag();
    Step(2);
    FallState& fall = *bird.GetState<FallState>();
    ASSERT_TRUE(fall.IsCanEnterOrActive);
    EXPECT_FLOAT_EQ(bird.Gravity().y, normal.y * 2.0f);
    EXPECT_FLOAT_EQ(bird.Rigidbody()->GetDrag(), 0.2f);

    // Half a second of the doubled pull (the flight model's momentum adds a little): far beyond what the
    // default gravity alone would give.
    float start = Rise(bird);
    Step(30);
    // Both sides are negative, so "less" means falling faster. With a default of -9.81 the limit
    // is -9.81 * 0.5 * 1.8 = -8.8 m/s; default gravity alone would reach only about -4.9, the
    // doubled one about -9.8 before drag.
    EXPECT_LT(Rise(bird) - start, normal.y * 0.5f * 1.8f);

    for (int i = 0; i < 240 && !bird.IsGrounded(); ++i)
        Step();
    ASSERT_TRUE(bird.IsGrounded());
    // One more step after the contact lets the fall state end and put gravity and drag back before
    // they are read.
    Step();
    EXPECT_FALSE(fall.IsCanEnterOrActive);
    EXPECT_EQ(bird.Gravity(), normal);
    EXPECT_FLOAT_EQ(bird.Rigidbody()->GetDrag(), defaultDrag);
}
