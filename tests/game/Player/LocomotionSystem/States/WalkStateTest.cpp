/*
 * Checks how walking shapes the bird's belly collider and its speed. Leaving the ground starts a
 * tween that widens the belly and landing starts one that narrows it, so the tests count active
 * tweens as well as reading the radius. Speed is read from the rigidbody once input has acted for
 * a while.
 */
#include "game/Player/BirdBodyFixture.h"

#include "Player/LocomotionSystem/States/WalkState.h"

#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"

using namespace Engine;
using BirdTestSupport::BirdBodyFixture;
using Velmora::VR::Locomotion::Locomotion;
using Velmora::VR::Locomotion::States::WalkState;

namespace
{
class WalkStateTest : public BirdBodyFixture
{
protected:
    Locomotion& WalkingBird()
    {
        return SpawnBird({{{"type", "WalkState"}, {"velocityLerpSpeed", 50}}, {{"type", "MovingPlatformState"}}},
                         {{"UseGravity", false}});
    }
};
} // namespace

TEST_F(WalkStateTest, LandingDuringTheWideningTweenLeavesOneTweenThatNarrowsTheBelly)
{
    Locomotion& bird = WalkingBird();
    Run(0.2f);
    ASSERT_TRUE(bird.IsGrounded());
    // Starting on the ground needs no tween.
    EXPECT_EQ(Runtime.Tweens().ActiveCount(), 0);

    // Lifting the bird off the ground starts the widening, and the return below comes while that
    // tween is still meant to be running.
    bird.Teleport({0.0f, 3.0f, 0.0f});
    Run(0.2f);
    EXPECT_FALSE(bird.IsGrounded());
    EXPECT_GT(bird.BellyCollider()->GetRadius(), 0.01f);

    bird.Teleport({0.0f, 0.0f, 0.0f});
    Run(0.1f);
    ASSERT_TRUE(bird.IsGrounded());
    // The widening tween is stopped, not left racing the narrowing one.
    EXPECT_EQ(Runtime.Tweens().ActiveCount(), 1);
    float previous = bird.BellyCollider()->GetRadius();
    for (int i = 0; i < 40; ++i)
    {
        Frame();
        // Once landed, the radius may shrink or hold but not grow; 1e-6 allows for float rounding.
        // A widening tween still alive would show up as a rise in some frame.
        EXPECT_LE(bird.BellyCollider()->GetRadius(), previous + 1e-6f) << "frame " << i;
        previous = bird.BellyCollider()->GetRadius();
    }
    EXPECT_NEAR(bird.BellyCollider()->GetRadius(), WalkState::GroundBellyRadius, 1e-5f);
    EXPECT_EQ(Runtime.Tweens().ActiveCount(), 0);
}

TEST_F(WalkStateTest, InputIsClampedPerAxisBeforeScaling)
{
    Locomotion& bird = WalkingBird();
    Run(0.2f);
    // Each axis is cut from 3 to 1 and then scaled to 2.33. Limiting the vector's length instead
    // would give about 2.33 * 0.707 = 1.65 per axis.
    Input.Movement = {3.0f, 3.0f};
    Run(0.5f);
    const Vector3 v = bird.Rigidbody()->GetVelocity();
    EXPECT_NEAR(v.x, 2.33f, 0.05f);
    EXPECT_NEAR(v.z, 2.33f, 0.05f);
    EXPECT_NEAR(v.y, 0.0f, 0.05f);
}
