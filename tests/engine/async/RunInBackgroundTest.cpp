/*
 * Runs work on a job thread and checks that its result or exception comes back through a task,
 * with the awaiting coroutine resumed on the main thread. Thread ids recorded on both sides of the
 * await show where each part ran.
 */
#include "engine/async/RunInBackground.h"

#include "support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <thread>

using namespace Engine;

namespace
{

class RunInBackgroundTest : public TestSupport::RuntimeFixture
{
protected:
    // Runs frames until `task` ended (the worker's finish time is not ours to choose).
    template <typename T> void FramesUntilDone(const Task<T>& task)
    {
        // Sleeping gives the worker time and Frame lets the main thread pick up finished work. The
        // loop is bounded, so a lost completion fails after 5000 tries, at least five seconds,
        // instead of hanging.
        for (int i = 0; i < 5000 && !task.IsCompleted(); ++i)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            Frame();
        }
        ASSERT_TRUE(task.IsCompleted());
    }
};

Task<int> SumOffThread(Runtime& runtime, std::thread::id& workedOn, std::thread::id& resumedOn)
{
    int sum = co_await RunInBackground(runtime.Jobs(),
                                       [&workedOn]
                                       {
                                           // Written on the worker through a reference; the test
                                           // reads it only after the task has ended.
                                           workedOn = std::this_thread::get_id();
                                           int total = 0;
                                           for (int i = 1; i <= 100; ++i)
                                               total += i;
                                           return total;
                                       });
    resumedOn = std::this_thread::get_id();
    co_return sum;
}

} // namespace

TEST_F(RunInBackgroundTest, WorkRunsOnAWorkerAndTheAwaiterResumesOnTheMainThread)
{
    // Without workers there is no other thread for the work to run on, so the thread comparison
    // below would mean nothing.
    if (Runtime.Jobs().JobWorkerCount() == 0)
        GTEST_SKIP() << "no job workers on this machine";
    std::thread::id workedOn, resumedOn;
    Task<int> sum = SumOffThread(Runtime, workedOn, resumedOn);
    FramesUntilDone(sum);
    EXPECT_EQ(sum.Result(), 5050);
    EXPECT_NE(workedOn, std::this_thread::get_id());
    EXPECT_EQ(resumedOn, std::this_thread::get_id());

    Task<> failing = RunInBackground(Runtime.Jobs(), [] { throw std::runtime_error("disk gone"); });
    FramesUntilDone(failing);
    EXPECT_TRUE(failing.IsFaulted());
    EXPECT_THROW(failing.Result(), std::runtime_error);
}
