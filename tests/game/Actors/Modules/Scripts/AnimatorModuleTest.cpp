/*
 * Runs the animator module on a loaded humanoid and reads the results back from the engine
 * animator it controls. SetUp loads the scene and keeps both pointers; each test then makes a
 * request of the module or reports a culling band, runs frames of known length and compares
 * weight, speed or state. The expected numbers follow from the simulated time, so changing a frame
 * length or count changes them too.
 */
#include "game/Actors/Support/HumanoidSceneFixture.h"

#include "Actors/Modules/Scripts/AnimatorModule.h"
#include "Plugins/ColorCulling/ColorCullingOcclude.h"

#include "engine/animation/Animator.h"

using Velmora::Actors::AnimatorModule;

namespace
{
class AnimatorModuleTest : public TestSupport::HumanoidSceneFixture
{
protected:
    AnimatorModule* Module = nullptr;
    Engine::Animator* Animator = nullptr;

    void SetUp() override
    {
        LoadHumanoid();
        Module = &Humanoid->GetModule<AnimatorModule>();
        Animator = Module->Animator();
        ASSERT_NE(Animator, nullptr);
    }

    // Hands the event straight to the humanoid's culling proxy, so a test picks the band without
    // moving a camera.
    void SeeInBand(int band)
    {
        ColorCullingEvent e;
        e.isVisible = true;
        e.currentDistance = band;
        Find<ColorCullingOcclude>("CullingProxy")->OnStateChange(e);
    }
};
} // namespace

TEST_F(AnimatorModuleTest, DamageLayerEasesToItsTargetAtTwiceTheLayerSpeed)
{
    int damage = Module->GetLayerID("Damage Layer");
    Module->SetLayerWeight("Damage Layer", 1.0f);
    // At 4 per second a 0.05 s frame moves the weight by 0.2: two frames give 0.4, three more
    // reach 1.0, and one frame back down leaves 0.8.
    Frames(2, 0.05f);
    EXPECT_NEAR(Animator->GetLayerWeight(damage), 0.4f, 1e-4f) << "4 per second: twice the speed of 2";
    Frames(3, 0.05f);
    EXPECT_FLOAT_EQ(Animator->GetLayerWeight(damage), 1.0f) << "full in 0.25 s, without passing the target";
    Module->SetLayerWeight("Damage Layer", 0.0f);
    Frames(1, 0.05f);
    EXPECT_NEAR(Animator->GetLayerWeight(damage), 0.8f, 1e-4f);
}

TEST_F(AnimatorModuleTest, FarActorStepsItsAnimatorOncePerIntervalAtCatchUpSpeed)
{
    SeeInBand(2); // 0.25 s between steps in the humanoid's template
    Frame(0.1f);
    EXPECT_FALSE(Animator->IsEnabled()) << "paused between steps";
    Frame(0.1f);
    EXPECT_FALSE(Animator->IsEnabled());
    // The third frame takes the sum from 0.2 s to 0.3 s, past the 0.25 s interval; its speed is
    // 0.3 / 0.1 = 3.
    Frame(0.1f);
    EXPECT_TRUE(Animator->IsEnabled()) << "0.3 s gathered";
    EXPECT_NEAR(Animator->speed, 3.0f, 1e-3f) << "this frame's step covers the skipped time";
    Frames(2, 0.1f);
    EXPECT_FLOAT_EQ(Animator->speed, 1.0f);

    SeeInBand(0);
    Frame(0.1f);
    EXPECT_TRUE(Animator->IsEnabled()) << "a change of band runs the animator again at once";
    Frame(0.1f);
    EXPECT_TRUE(Animator->IsEnabled()) << "the nearest band runs every frame";
    EXPECT_FLOAT_EQ(Animator->speed, 1.0f);
}

TEST_F(AnimatorModuleTest, PlayingTheShownStateAgainDoesNothing)
{
    int strafe = Engine::Animator::StringToHash("Base Layer.Strafe");
    int standUp = Engine::Animator::StringToHash("Base Layer.StandUp");
    EXPECT_TRUE(Module->IsState("", {strafe}));
    EXPECT_FLOAT_EQ(Module->GetStateDuration(standUp), 1.5f);
    Module->Play(standUp);
    Frame();
    EXPECT_TRUE(Module->IsState("", {standUp}));
    // Taken one frame into the state: a restart would throw this progress away, so the later time
    // must be greater.
    float time = Animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
    Module->Play(standUp);
    Frame();
    EXPECT_GT(Animator->GetCurrentAnimatorStateInfo(0).normalizedTime, time) << "not restarted";
}
