/*
 * Checks how the vertical sync count and the target frame rate together decide the length of a
 * frame, and that the runtime has one pacer.
 */
#include "support/RuntimeFixture.h"

#include "engine/core/Time.h"
#include "engine/window/FramePacer.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace
{
class FramePacerTest : public TestSupport::RuntimeFixture
{
};
} // namespace

TEST_F(FramePacerTest, OnlyWithVerticalSyncOffTheFrameRateSetsTheFrameLength)
{
    FramePacer& pacer = FramePacer::Ensure(Runtime);
    EXPECT_EQ(&FramePacer::Ensure(Runtime), &pacer) << "one pacer per runtime";
    struct Case
    {
        int vSync;
        int fps;
        float seconds;
    };
    // With sync on, 60 fps gives length 0; off, it gives 1/60 s. A rate of 0 also gives 0, and a
    // count of -3 acts as off.
    const Case cases[] = {
        {1, 60, 0.0f}, {0, 60, 1.0f / 60.0f}, {0, 72, 1.0f / 72.0f}, {0, 0, 0.0f}, {-3, 30, 1.0f / 30.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "vsync " << c.vSync << ", fps " << c.fps);
        pacer.SetVSyncCount(c.vSync);
        Runtime.GetTime().SetTargetFrameRate(c.fps);
        EXPECT_GE(pacer.VSyncCount(), 0);
        EXPECT_FLOAT_EQ(pacer.TargetFrameSeconds(), c.seconds);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_NEAR(std::chrono::duration<float>(pacer.FrameEnd(start) - start).count(), c.seconds, 1e-6f);
    }
}
