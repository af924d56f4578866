/*
 * Tests the component that plays clips directly, without a controller: the default clip, clips
 * queued behind another, stopping at the end, and playback by the frame loop. The fixture adds two
 * clips that move the arm along different axes, so its local position tells which clip is being
 * sampled and how far it has run. Most checks step time by hand with Evaluate.
 */
#include "AnimationTestRig.h"

#include "engine/animation/Animation.h"

#include <gtest/gtest.h>

using namespace Engine;
using namespace AnimationTesting;

namespace
{

class AnimationTest : public AnimatorFixture
{
protected:
    // "Shot" takes z from 0 to -1 in 0.5 s and raises an event at its very end; "Idle" loops and
    // takes x from 2 to 3 in 1 s.
    AnimationTest()
    {
        Player = Body->AddComponent<Animation>();
        auto shot = std::make_shared<AnimationClip>("Shot");
        shot->SetLength(0.5f);
        shot->SetPositionCurve("Hips/Arm", {0.0f, 0.5f}, {{0, 1, 0}, {0, 1, -1}});
        shot->AddEvent({0.5f, "ShotDone", "", 0.0f, 0, nullptr, 0.0f});
        auto idle = std::make_shared<AnimationClip>("Idle");
        idle->SetLength(1.0f);
        idle->SetLooping(true);
        idle->SetPositionCurve("Hips/Arm", {0.0f, 1.0f}, {{2, 1, 0}, {3, 1, 0}});
        Player->SetDefaultClip(shot);
        Player->AddClip(idle);
        Recorder = Body->AddComponent<EventRecorder>();
    }

    Animation* Player = nullptr;
    EventRecorder* Recorder = nullptr;
};

} // namespace

TEST_F(AnimationTest, DefaultClipPlaysThenTheQueuedClipTakesOver)
{
    ASSERT_TRUE(Player->Play("Idle"));
    Player->Evaluate(0.25f);
    EXPECT_NEAR(Arm->GetLocalPosition().x, 2.25f, 1e-4f);

    // A shot stops the idle; the idle queued behind it starts when the shot completes.
    ASSERT_TRUE(Player->Play());
    ASSERT_TRUE(Player->PlayQueued("Idle"));
    EXPECT_TRUE(Player->IsPlaying("Shot"));
    Player->Evaluate(0.25f);
    EXPECT_NEAR(Arm->GetLocalPosition().z, -0.5f, 1e-4f);
    EXPECT_TRUE(Recorder->Received.empty());
    // 0.25 + 0.35 = 0.6 s on a 0.5 s clip: the 0.1 s left over goes to the queued idle, so x is
    // 2.1.
    Player->Evaluate(0.35f); // 0.1 s past the end of the shot
    EXPECT_EQ(Recorder->Received, std::vector<std::string>{"ShotDone:"});
    EXPECT_TRUE(Player->IsPlaying("Idle"));
    EXPECT_NEAR(Player->GetTime(), 0.1f, 1e-4f);
    EXPECT_NEAR(Arm->GetLocalPosition().x, 2.1f, 1e-4f);

    // A looping clip never completes: a clip queued behind it waits.
    Player->PlayQueued("Shot");
    Player->Evaluate(3.0f);
    EXPECT_TRUE(Player->IsPlaying("Idle"));
}

TEST_F(AnimationTest, ClipWithoutAQueueStopsAtItsEnd)
{
    Player->Play();
    Player->Evaluate(1.0f);
    EXPECT_FALSE(Player->IsPlaying());
    EXPECT_NEAR(Arm->GetLocalPosition().z, -1.0f, 1e-4f); // holds the last pose
    EXPECT_FALSE(Player->Play("Reload"));
    EXPECT_TRUE(Player->PlayQueued("Shot")); // nothing plays: starts at once
    EXPECT_TRUE(Player->IsPlaying("Shot"));
}

TEST_F(AnimationTest, RunsInTheFrameLoop)
{
    Player->Play("Idle");
    Frames(30, 1.0f / 60.0f);
    // 30 frames of 1/60 s are half of the 1 s idle.
    EXPECT_NEAR(Arm->GetLocalPosition().x, 2.5f, 1e-3f);
}
