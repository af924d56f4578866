/*
 * Checks how a guard locks data while a job owns it. Begin takes the job's handle, Check throws an
 * ArgumentException from then on, and Complete flushes, waits and unlocks. Extend lengthens the
 * wait of a busy guard to a later job, but leaves an idle one unlocked.
 */
#include "engine/jobs/JobDataGuard.h"

#include "engine/core/error/ArgumentException.h"
#include "engine/jobs/JobSystem.h"

#include <gtest/gtest.h>

#include <atomic>

using namespace Engine;

TEST(JobDataGuardTest, AccessIsRefusedFromScheduleUntilCompleteAndTheJobHasRunAfter)
{
    JobSystem jobs(2);
    JobDataGuard guard("Data is the job's until it completed.");
    EXPECT_NO_THROW(guard.Check("Read"));

    std::atomic<int> ran{0};
    guard.Begin(jobs.Schedule([&] { ran = 1; }));
    // Not even flushed: the buffers are the job's all the same.
    EXPECT_TRUE(guard.IsScheduled());
    try
    {
        guard.Check("Read");
        ADD_FAILURE() << "no argument error while scheduled";
    }
    catch (const ArgumentException& error)
    {
        EXPECT_EQ(error.BareMessage(), "Data is the job's until it completed.");
        EXPECT_EQ(error.ParamName(), "Read");
    }

    guard.Complete();
    EXPECT_EQ(ran.load(), 1) << "Complete flushes and waits";
    EXPECT_FALSE(guard.IsScheduled());
    EXPECT_NO_THROW(guard.Check("Read"));
    // Completing a guard that is already idle is allowed and must not throw.
    guard.Complete();
}

TEST(JobDataGuardTest, CompleteWaitsForTheWholeChainItWasExtendedWith)
{
    JobSystem jobs(2);
    JobDataGuard guard("busy");
    std::atomic<int> order{0};
    int first = 0;
    int second = 0;
    const JobHandle step = jobs.Schedule([&] { first = ++order; });
    guard.Begin(step);
    // The second job depends on step, so waiting for it covers both: ++order hands 1 to the first
    // job and 2 to the second.
    guard.Extend(jobs.Schedule([&] { second = ++order; }, step));
    jobs.ScheduleBatchedJobs();
    guard.Complete();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);

    // Extending an idle guard does not lock it.
    guard.Extend(jobs.Schedule([] {}));
    EXPECT_FALSE(guard.IsScheduled());
    jobs.ScheduleBatchedJobs();
}
