/*
 * Steps frames by hand to check when delays and yields end. A game-time delay counts scaled time
 * and a real-time one ignores the scale, so the same frames can finish one and leave the other
 * waiting. No test here sleeps; time passes only through Frame and Frames.
 */
#include "engine/async/Delay.h"
#include "engine/async/AsyncScheduler.h"

#include "support/RuntimeFixture.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace
{

class DelayTest : public TestSupport::RuntimeFixture
{
};

Task<> CountFrames(Runtime& runtime, int count, std::vector<int64_t>& frames)
{
    for (int i = 0; i < count; ++i)
    {
        co_await Yield(runtime.Tasks());
        frames.push_back(runtime.GetTime().FrameCount());
    }
}

} // namespace

TEST_F(DelayTest, GameTimeDelayFollowsTheTimeScaleAndRealTimeDelayDoesNot)
{
    Runtime.GetTime().SetTimeScale(0.5f);
    Task<> game = Delay(Runtime.Tasks(), 1.0);
    Task<> real = DelayRealtime(Runtime.Tasks(), 1.0);

    Frames(3, 0.25f);
    EXPECT_FALSE(real.IsCompleted());
    Frame(0.25f); // 1 s of real time, 0.5 s of game time
    EXPECT_TRUE(real.IsCompletedSuccessfully());
    EXPECT_FALSE(game.IsCompleted());
    // Seven frames give 7 * 0.25 * 0.5 = 0.875 s of game time; the eighth reaches 1.0.
    Frames(3, 0.25f);
    EXPECT_FALSE(game.IsCompleted());
    Frame(0.25f);
    EXPECT_TRUE(game.IsCompletedSuccessfully());

    // Paused game time holds game delays while real ones still end.
    Runtime.GetTime().SetTimeScale(0.0f);
    Task<> paused = Delay(Runtime.Tasks(), 0.1);
    Task<> stillReal = DelayRealtime(Runtime.Tasks(), 0.1);
    Frames(20, 0.1f);
    EXPECT_FALSE(paused.IsCompleted());
    EXPECT_TRUE(stillReal.IsCompletedSuccessfully());
}

TEST_F(DelayTest, SummedFrameDeltasReachTheDueTime)
{
    Task<> delay = Delay(Runtime.Tasks(), 1.0);
    Frames(9, 0.1f);
    EXPECT_FALSE(delay.IsCompleted());
    // 0.1 has no exact binary form, so ten steps need not add up to exactly 1.0; the tenth frame
    // must still count as due.
    Frame(0.1f);
    EXPECT_TRUE(delay.IsCompleted());
}

TEST_F(DelayTest, ZeroDelayEndsAtOnceAndYieldWaitsExactlyOneFrame)
{
    EXPECT_TRUE(Delay(Runtime.Tasks(), 0.0).IsCompletedSuccessfully());
    EXPECT_TRUE(DelayRealtime(Runtime.Tasks(), -1.0).IsCompletedSuccessfully());

    // Moves the frame count to 1, so the three yields resume in frames 2, 3 and 4.
    Frame();
    std::vector<int64_t> frames;
    Task<> counting = CountFrames(Runtime, 3, frames);
    EXPECT_TRUE(frames.empty());
    Frames(3);
    EXPECT_EQ(frames, (std::vector<int64_t>{2, 3, 4}));
    EXPECT_TRUE(counting.IsCompletedSuccessfully());
}
