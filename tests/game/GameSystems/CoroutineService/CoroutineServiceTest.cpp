/*
 * Runs counting coroutines under string ids and checks when they start, stop and free their id.
 * The counters show how many steps each routine has taken.
 */
#include "GameSystems/CoroutineService/CoroutineService.h"
#include "support/RuntimeFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace
{

class CoroutineServiceTest : public TestSupport::RuntimeFixture
{
protected:
    void SetUp() override { Service = PersistentScene().CreateGameObject("Routines").AddComponent<CoroutineService>(); }

    // Counts frames until it has counted `frames`, then ends.
    Engine::Routine Count(int& counter, int frames)
    {
        for (int i = 0; i < frames; ++i)
        {
            // The coroutine keeps this reference while suspended, so a long-running one must be
            // removed before the test's local counter goes out of scope.
            ++counter;
            co_await Engine::WaitForNextFrame{};
        }
    }

    CoroutineService* Service = nullptr;
};

TEST_F(CoroutineServiceTest, RoutineRunsUntilRemovedByItsId)
{
    int ticks = 0;
    Service->AddCoroutine("Combo", Count(ticks, 1000));
    // One step at AddCoroutine plus one in each of three frames makes 4.
    Frames(3);
    EXPECT_EQ(ticks, 4) << "the first step runs at once";
    Service->RemoveCoroutine("Combo");
    Frames(3);
    EXPECT_EQ(ticks, 4);
    EXPECT_FALSE(Service->IsRunning("Combo"));
    // Unknown ids, and removing twice, do nothing.
    Service->RemoveCoroutine("Combo");
    Service->RemoveCoroutine("Never");
}

TEST_F(CoroutineServiceTest, AnEndedRoutinesIdIsReusedAndARunningOnesIsRefused)
{
    int first = 0, second = 0, third = 0;
    // Counts at once and in the first frame, then ends in the second, so three frames are enough
    // to free the id.
    Service->AddCoroutine("REVIVE_TIMER", Count(first, 2));
    Frames(3);
    ASSERT_FALSE(Service->IsRunning("REVIVE_TIMER"));
    Service->AddCoroutine("REVIVE_TIMER", Count(second, 1000));
    EXPECT_TRUE(Service->IsRunning("REVIVE_TIMER"));

    Engine::LogCapture log;
    Service->AddCoroutine("REVIVE_TIMER", Count(third, 1000));
    EXPECT_EQ(third, 0) << "a refused routine never starts, so none runs without an id";
    EXPECT_TRUE(log.Contains("[CoroutineService] A routine is already running under \"REVIVE_TIMER\""));
    Service->RemoveCoroutine("REVIVE_TIMER");
    // The refusal must leave the running routine under its id; removing that id therefore stops
    // second.
    int secondBefore = second;
    Frames(2);
    EXPECT_EQ(second, secondBefore);
}

} // namespace
