/*
 * Moves and turns a body by hand and checks the strafe and turn values that the leg animator
 * writes to the Animator. The body's motion is measured by a speedometer, which is why the scene
 * also brings a job manager and a speedometer system. Each expected value follows from the step
 * per frame and the fixed frame time of 0.02 s.
 */
#include "game/Actors/Support/ActorSceneFixture.h"

#include "Actors/Modules/LocomotionAnimator/SimpleLegAnimator.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace
{
// A body moved by the test, facing +z, with the humanoid's animator and a speed meter.
const char* LegsScene = R"(
  {"id": 10, "name": "A", "components": [
    {"type": "GameObjectContext", "installers": [{"ref": 10, "component": "Actor"}]}, {"type": "Actor"},
    {"type": "Animator", "controller": "animators/Humanoid"},
    {"type": "AnimatorModule", "_animator": {"ref": 10, "component": "Animator"}},
    {"type": "BodyReferencesModule"}, {"type": "Speedometer"},
    {"type": "SimpleLegAnimator", "_speedometer": {"ref": 10, "component": "Speedometer"}}]},
  {"id": 30, "name": "Jobs", "components": [{"type": "UltimateJobManager"}]})";

class SimpleLegAnimatorTest : public TestSupport::ActorSceneFixture
{
protected:
    Engine::Transform* Body = nullptr;
    Engine::Animator* Animator = nullptr;

    void SetUp() override
    {
        std::string error;
        // Ref 30 in the first installer is the Jobs object of the scene text, so the two ids have
        // to stay the same.
        ASSERT_TRUE(LoadScene(
            LegsScene, &error, false,
            {R"({"type": "UltimateJobManagerInstaller", "_instance": {"ref": 30}})",
             R"({"type": "SpeedometerSystemInstaller", "_speedometerSystem": "templates/SpeedometerSystem"})"}))
            << error;
        Frame();
        Body = &Find<SimpleLegAnimator>("A")->GetTransform();
        Animator = Find<Engine::Animator>("A");
    }

    // Moves the body by `step` every frame for `frames` frames.
    void Move(Engine::Vector3 step, int frames, float turnDegrees = 0.0f)
    {
        for (int i = 0; i < frames; ++i)
        {
            // The body moves before the frame runs, so that frame already measures the new step.
            Body->SetPosition(Body->GetPosition() + step);
            Body->Rotate(Engine::Vector3(0.0f, turnDegrees, 0.0f));
            Frame(0.02f);
        }
    }
};
} // namespace

TEST_F(SimpleLegAnimatorTest, SidewaysTravelFeedsTheStrafeDirectionWhateverTheSpeed)
{
    // 0.001 m in 0.02 s is 0.05 m/s, and the later step of 0.1 m is 5 m/s. Both must give 1, since
    // the value holds a direction and not a speed.
    Move(Engine::Vector3(0.001f, 0.0f, 0.0f), 20);
    EXPECT_NEAR(Animator->GetFloat("StrafeDirection"), 1.0f, 0.05f) << "slow, to the body's right";
    EXPECT_NEAR(Animator->GetFloat("StrafeForward"), 0.0f, 0.05f);
    Move(Engine::Vector3(0.1f, 0.0f, 0.0f), 5);
    EXPECT_NEAR(Animator->GetFloat("StrafeDirection"), 1.0f, 0.05f) << "a hundred times faster, the same";
}

TEST_F(SimpleLegAnimatorTest, StandingStillBringsTheStrafeToZeroAtTheInputRate)
{
    Move(Engine::Vector3(0.0f, 0.0f, 0.05f), 20);
    ASSERT_NEAR(Animator->GetFloat("StrafeForward"), 1.0f, 0.05f);
    // At 10 per second the value drops by 0.2 a frame: about 0.6 after these two frames and 0
    // after five, so the ten further frames are more than enough.
    Move(Engine::Vector3(0.0f), 2);
    float early = Animator->GetFloat("StrafeForward");
    EXPECT_GT(early, 0.3f) << "10 per second: not at once";
    Move(Engine::Vector3(0.0f), 10);
    EXPECT_NEAR(Animator->GetFloat("StrafeForward"), 0.0f, 1e-4f);
}

TEST_F(SimpleLegAnimatorTest, FastTurnCapsTheTurnValueAtOne)
{
    // The body turns on the spot, and the exact 1 shows that the value is capped and does not grow
    // with the turning speed.
    Move(Engine::Vector3(0.0f), 20, 20.0f); // 1000 degrees per second
    EXPECT_FLOAT_EQ(Animator->GetFloat("TurnDirection"), 1.0f);
}
