/*
 * Checks that the component holds each frame up for at least its target time, measured on the
 * steady clock and not in game time.
 */
#include "GeneralTools/DevTools/PerformanceDecreaser.h"
#include "DevToolsTestSupport.h"

#include <chrono>

namespace
{

class PerformanceDecreaserTest : public TestSupport::RuntimeFixture
{
};

TEST_F(PerformanceDecreaserTest, EveryFrameCarriesTheTargetLoadEvenWhenNoTimePasses)
{
    DevToolsTestSupport::Instantiate(Runtime, nlohmann::json::parse(R"([{"id": 1, "name": "Load",
            "components": [{"type": "PerformanceDecreaser", "_targetMS": 3}]}])"));
    for (float frameTime : {1.0f / 60.0f, 0.0f})
    {
        auto start = std::chrono::steady_clock::now();
        Frame(frameTime);
        // Only a lower bound is checked, since a busy machine can stretch a frame further.
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(3)) << frameTime;
    }
}

} // namespace
