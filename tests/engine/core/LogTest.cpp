/*
 * Checks that a nested LogCapture takes the log lines while it lives, and that its destruction
 * hands later lines back to the outer one.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>

using namespace Engine;

TEST(LogTest, CaptureSeesLinesAndRestoresPreviousSink)
{
    {
        LogCapture outer;
        {
            LogCapture inner;
            Log::Error("[Thing] broke {}", 3);
            EXPECT_TRUE(inner.Contains("[Thing] broke 3"));
        }
        Log::Warning("after");
        EXPECT_TRUE(outer.Contains("after"));
        EXPECT_FALSE(outer.Contains("broke"));
    }
}
