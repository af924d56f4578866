/*
 * Checks that the hands module passes a target and weight on to the animator's IK goals, releases
 * a hand as soon as its target is cleared, and detaches when culling reports the actor hidden.
 */
#include "game/Actors/Support/HumanoidSceneFixture.h"

#include "Actors/Modules/IK/HandsIKModule.h"
#include "Actors/Modules/Scripts/AnimatorModule.h"
#include "Plugins/ColorCulling/ColorCullingEvent.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace
{
class HandsIKModuleTest : public TestSupport::HumanoidSceneFixture
{
};
} // namespace

TEST_F(HandsIKModuleTest, PinnedHandTakesItsTargetAndAClearedOneIsFreedAtOnce)
{
    LoadHumanoid();
    auto& hands = Humanoid->GetModule<HandsIKModule>();
    Engine::Animator* animator = Humanoid->GetModule<Velmora::Actors::AnimatorModule>().Animator();
    ASSERT_NE(animator, nullptr);
    Engine::Transform& grip = ActiveScene().CreateGameObject("Grip").GetTransform();
    grip.SetPosition(Engine::Vector3(0.3f, 1.2f, 0.4f));

    // Target and weight are only stored up to ApplyIK, which hands them to the animator. The
    // weight goes to both hands, yet the left one has no target and stays at 0.
    hands.SetRightHandTarget(&grip);
    hands.SetWeightToAll(1.0f);
    hands.ApplyIK();
    EXPECT_FLOAT_EQ(animator->GetIKPositionWeight(Engine::AvatarIKGoal::RightHand), 1.0f);
    EXPECT_LT(Engine::Distance(animator->GetIKPosition(Engine::AvatarIKGoal::RightHand), grip.GetPosition()), 1e-4f);
    EXPECT_FLOAT_EQ(animator->GetIKPositionWeight(Engine::AvatarIKGoal::LeftHand), 0.0f) << "no target: untouched";

    // No ApplyIK follows: clearing the target must itself zero the weight in the animator.
    hands.SetRightHandTarget(nullptr);
    EXPECT_FLOAT_EQ(animator->GetIKPositionWeight(Engine::AvatarIKGoal::RightHand), 0.0f);
    EXPECT_FLOAT_EQ(hands.RightHandPositionWeight, 0.0f);

    ColorCullingEvent hidden;
    hidden.hasBecomeInvisible = true;
    ColorCullingEvent seen;
    seen.hasBecomeVisible = true;
    // Seen comes first, so the later detached result is a real change.
    hands.OnCullingStateChanged(seen);
    EXPECT_TRUE(hands.IsAttached());
    hands.OnCullingStateChanged(hidden);
    EXPECT_FALSE(hands.IsAttached()) << "a hidden actor applies no hand IK";
}
