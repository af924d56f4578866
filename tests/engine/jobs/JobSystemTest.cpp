/*
 * Exercises the scheduling rules of the job system: work is held until a flush, a Complete, a
 * change of worker count or the system's destruction releases it, and a job starts only after its
 * dependencies. Schedule and ScheduleParallelFor return handles, CombineDependencies joins them,
 * and Complete waits on them. Many tests repeat their body for several worker counts, because
 * without workers the flush runs jobs on the calling thread. Jobs record into locals captured by
 * reference, so those locals have to outlive the jobs and are read after completion.
 */
#include "engine/jobs/JobSystem.h"

#include "engine/core/Log.h"
#include "engine/jobs/NativeList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <memory>
#include <mutex>
#include <random>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

using namespace Engine;

namespace
{

class JobSystemTest : public ::testing::Test
{
protected:
    // Worker counts every behaviour is checked with: inline, one worker, two workers.
    static std::vector<int> WorkerCounts()
    {
        std::vector<int> counts;
        for (int count : {0, 1, 2})
            counts.push_back(std::min(count, JobSystem::JobWorkerMaximumCount()));
        // The counts never decrease, so equal ones are neighbours and unique is enough. With a
        // maximum of one worker, 0, 1, 1 shrinks to 0, 1 and no count is tested twice.
        counts.erase(std::unique(counts.begin(), counts.end()), counts.end());
        return counts;
    }
};

// Gives a worker a real chance to pick up a job that was (wrongly) released early. Correctness never
// depends on how long this takes.
void LetWorkersRun()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

} // namespace

TEST_F(JobSystemTest, ScheduledJobWaitsForTheFlushThenRunsWithoutComplete)
{
    for (int workers : WorkerCounts())
    {
        SCOPED_TRACE(workers);
        JobSystem jobs(workers);
        std::atomic<bool> ran{false};
        std::atomic<int> threadIndex{-1};
        std::thread::id runner;
        JobHandle handle = jobs.Schedule(
            [&]
            {
                runner = std::this_thread::get_id();
                threadIndex = JobSystem::ThreadIndex();
                ran = true;
            });

        // The pause comes before the flush, so a worker that could already see the job would have
        // time to run it and fail the next two checks.
        LetWorkersRun();
        EXPECT_FALSE(ran.load());
        EXPECT_FALSE(handle.IsCompleted());

        jobs.ScheduleBatchedJobs();
        // Nobody waits or helps here: the workers alone must finish it (with none, the flush ran it).
        while (!handle.IsCompleted())
            std::this_thread::yield();
        EXPECT_TRUE(ran.load());
        // The thread index tells the two modes apart: 0 is the calling thread, which runs the job
        // inside the flush, and workers are numbered from 1. With two workers the job may report 1
        // or 2.
        if (workers == 0)
        {
            EXPECT_EQ(runner, std::this_thread::get_id());
            EXPECT_EQ(threadIndex.load(), 0);
        }
        else
        {
            EXPECT_NE(runner, std::this_thread::get_id());
            EXPECT_GE(threadIndex.load(), 1);
            EXPECT_LE(threadIndex.load(), workers);
        }
    }
}

TEST_F(JobSystemTest, CompleteFlushesAndRunsUnflushedDependencies)
{
    for (int workers : WorkerCounts())
    {
        SCOPED_TRACE(workers);
        JobSystem jobs(workers);
        // A plain vector without a lock is enough here, because each job depends on the one before
        // and no two of them can push at the same time.
        std::vector<int> order;
        JobHandle first = jobs.Schedule([&] { order.push_back(1); });
        JobHandle second = jobs.Schedule([&] { order.push_back(2); }, first);
        JobHandle third = jobs.Schedule([&] { order.push_back(3); }, second);

        // Only the last handle is completed and nothing was flushed, so this call has to release
        // the whole chain and follow it back to the first job.
        third.Complete();

        EXPECT_TRUE(first.IsCompleted());
        EXPECT_TRUE(second.IsCompleted());
        EXPECT_TRUE(third.IsCompleted());
        EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    }
}

TEST_F(JobSystemTest, DependentsWaitForASlowDependency)
{
    for (int workers : WorkerCounts())
    {
        SCOPED_TRACE(workers);
        JobSystem jobs(workers);
        std::atomic<bool> slowDone{false};
        std::atomic<int> early{0};
        JobHandle slow = jobs.Schedule(
            [&]
            {
                LetWorkersRun();
                slowDone = true;
            });
        // Each index that starts while slowDone is still false adds one to early. The parallel
        // loop and the single job hang on the same slow job, so both kinds of dependent are
        // checked against one dependency.
        JobHandle parallel = jobs.ScheduleParallelFor(
            64, 1, [&](int) { early += slowDone ? 0 : 1; }, slow);
        JobHandle single = jobs.Schedule([&] { early += slowDone ? 0 : 1; }, slow);
        jobs.ScheduleBatchedJobs();
        JobHandle::CombineDependencies(parallel, single).Complete();

        EXPECT_EQ(early.load(), 0);
    }
}

TEST_F(JobSystemTest, ChainPassesDataThroughParallelStage)
{
    for (int workers : WorkerCounts())
    {
        SCOPED_TRACE(workers);
        JobSystem jobs(workers);
        constexpr int count = 5000;
        // The vector stays empty until the fill job sizes it, so an index of the parallel stage
        // that ran early would reach past its end. The jobs capture the shared pointer by value
        // and keep the vector alive themselves.
        auto values = std::make_shared<std::vector<int>>();
        long long sum = 0;

        JobHandle fill = jobs.Schedule([values] { values->assign(count, 1); });
        // Each index touches its own element, so the batches need no lock. Index 3 turns the
        // filled 1 into 3 * 2 + 1 = 7, and a sum over the squares of nothing but filled values
        // gives 5000 * 5000 = 25,000,000.
        JobHandle square = jobs.ScheduleParallelFor(
            count, 64, [values](int index) { (*values)[index] = index * 2 + (*values)[index]; }, fill);
        JobHandle total = jobs.Schedule(
            [values, &sum]
            {
                for (int value : *values)
                    sum += value;
            },
            square);
        jobs.ScheduleBatchedJobs();
        total.Complete();

        // sum of (2i + 1) for i < n is n squared
        EXPECT_EQ(sum, static_cast<long long>(count) * count);
    }
}

TEST_F(JobSystemTest, CombinedHandleCompletesOnlyAfterEveryPart)
{
    for (int workers : WorkerCounts())
    {
        SCOPED_TRACE(workers);
        JobSystem jobs(workers);
        std::atomic<bool> a{false};
        std::atomic<bool> b{false};
        std::atomic<bool> sawBoth{false};
        JobHandle first = jobs.Schedule([&] { a = true; });
        JobHandle second = jobs.ScheduleParallelFor(100, 10, [&](int) { b = true; });
        // The empty handle stands for no work and must neither block the combination nor complete
        // it early.
        JobHandle both = JobHandle::CombineDependencies(first, second, JobHandle());
        JobHandle last = jobs.Schedule([&] { sawBoth = a && b; }, both);

        EXPECT_FALSE(both.IsCompleted()); // nothing was flushed yet
        last.Complete();

        EXPECT_TRUE(sawBoth.load());
        EXPECT_TRUE(both.IsCompleted());
        EXPECT_TRUE(first.IsCompleted());
        EXPECT_TRUE(second.IsCompleted());
    }
}

TEST_F(JobSystemTest, CombiningNothingToWaitForGivesACompletedHandle)
{
    JobSystem jobs(0);
    JobHandle done = jobs.Schedule([] {});
    done.Complete();
    // Empty handles and a finished one are mixed, as neither leaves anything to wait for. The
    // combination has to be complete at once, without a flush.
    const std::vector<JobHandle> handles{JobHandle(), done, JobHandle()};

    EXPECT_TRUE(JobHandle::CombineDependencies(handles).IsCompleted());
    EXPECT_TRUE(JobHandle::CombineDependencies(std::span<const JobHandle>()).IsCompleted());
    EXPECT_TRUE(JobHandle().IsCompleted());
    JobHandle().Complete();
}

TEST_F(JobSystemTest, CompleteAllWaitsForEveryHandleOfTheList)
{
    for (int workers : WorkerCounts())
    {
        SCOPED_TRACE(workers);
        JobSystem jobs(workers);
        std::atomic<int> ran{0};
        NativeList<JobHandle> handles(1, Allocator::Persistent);
        for (int i = 0; i < 8; ++i)
        {
            handles.Add(jobs.Schedule([&] { ++ran; }));
            handles.Add(JobHandle()); // systems with nothing to do hand in empty handles
        }

        // No flush precedes this call, so CompleteAll itself must release the eight jobs, and it
        // has to pass over the empty handles between them.
        JobHandle::CompleteAll(handles.AsSpan());

        EXPECT_EQ(ran.load(), 8);
        for (const JobHandle& handle : handles)
            EXPECT_TRUE(handle.IsCompleted());
        handles.Dispose();
    }
}

TEST_F(JobSystemTest, RandomGraphNeverStartsAJobBeforeItsDependencies)
{
    for (int workers : WorkerCounts())
    {
        SCOPED_TRACE(workers);
        JobSystem jobs(workers);
        constexpr int nodeCount = 300;
        // The seed is fixed for each worker count, so every run builds the same graph and flushes
        // at the same points. Only the timing of the threads varies.
        std::mt19937 random(1234 + workers);
        auto done = std::make_unique<std::atomic<bool>[]>(nodeCount);
        std::atomic<int> violations{0};
        std::vector<JobHandle> handles;

        for (int node = 0; node < nodeCount; ++node)
        {
            std::vector<int> dependencies;
            // Node 0 has no earlier node to depend on, and the modulo by node below would divide
            // by zero for it.
            const int dependencyCount = node == 0 ? 0 : static_cast<int>(random() % 4);
            // Dependencies are drawn from lower node numbers, which rules out cycles and ensures
            // their handles exist. The same node can be drawn twice: node 1 with three
            // dependencies gets node 0 three times, so combining must cope with duplicates.
            for (int d = 0; d < dependencyCount; ++d)
                dependencies.push_back(static_cast<int>(random() % node));
            std::vector<JobHandle> dependencyHandles;
            for (int dependency : dependencies)
                dependencyHandles.push_back(handles[dependency]);
            JobHandle dependsOn = JobHandle::CombineDependencies(dependencyHandles);

            // The dependency list is copied into the job because the local one ends with this loop
            // iteration, before the job may run. The flags and the counter are captured by
            // reference, as they live until CompleteAll has returned.
            auto body = [&done, &violations, dependencies, node]
            {
                // Some slow nodes, so a dependent released too early would overtake them.
                if (node % 7 == 0)
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
                for (int dependency : dependencies)
                    if (!done[dependency].load())
                        ++violations;
                done[node] = true;
            };
            // Every third node is a parallel loop over seven indices in which only index 6 does
            // the work, so the body still runs once. Dependents must wait for that last index, not
            // just for the first finished batch.
            if (node % 3 == 0)
                handles.push_back(jobs.ScheduleParallelFor(
                    7, 2,
                    [body](int index)
                    {
                        if (index == 6)
                            body();
                    },
                    dependsOn));
            else
                handles.push_back(jobs.Schedule(body, dependsOn));
            // About one node in ten triggers a flush, so parts of the graph are already running or
            // done while later nodes are attached to them. Whatever is left unflushed is released
            // by CompleteAll.
            if (random() % 10 == 0)
                jobs.ScheduleBatchedJobs();
        }
        JobHandle::CompleteAll(handles);

        EXPECT_EQ(violations.load(), 0);
        for (int node = 0; node < nodeCount; ++node)
            EXPECT_TRUE(done[node].load()) << node;
    }
}

TEST_F(JobSystemTest, ParallelForVisitsEveryIndexOnceInBatchesOfAtLeastTheMinimum)
{
    struct Case
    {
        int Length;
        int MinBatchSize;
    };
    // The pairs cover an empty loop, lengths just at and above the batch size, a batch larger than
    // the loop, and batch sizes of zero and below, which count as 1.
    const Case cases[] = {{0, 4}, {1, 4}, {7, 1}, {100, 7}, {64, 64}, {65, 64}, {1000, 64}, {3, 100}, {9, 0}, {9, -2}};

    for (int workers : WorkerCounts())
    {
        JobSystem jobs(workers);
        for (const Case& c : cases)
        {
            SCOPED_TRACE(testing::Message()
                         << "workers " << workers << " length " << c.Length << " batch " << c.MinBatchSize);
            const int minimum = std::max(1, c.MinBatchSize);
            // The spare element gives a loop of length 0 an array that is not empty. The counters
            // start at zero, and the two arrays keep the per-index and the per-range form of the
            // callback apart.
            auto perIndex = std::make_unique<std::atomic<int>[]>(static_cast<std::size_t>(c.Length) + 1);
            auto perRange = std::make_unique<std::atomic<int>[]>(static_cast<std::size_t>(c.Length) + 1);
            std::mutex rangesMutex;
            std::vector<std::pair<int, int>> ranges;

            JobHandle indices =
                jobs.ScheduleParallelFor(c.Length, c.MinBatchSize, [&](int index) { ++perIndex[index]; });
            JobHandle batches = jobs.ScheduleParallelFor(c.Length, c.MinBatchSize,
                                                         [&](int begin, int end)
                                                         {
                                                             for (int index = begin; index < end; ++index)
                                                                 ++perRange[index];
                                                             // Batches may finish on different threads at once,
                                                             // so the shared list needs the lock. The counters
                                                             // above are atomic and do without it.
                                                             std::lock_guard lock(rangesMutex);
                                                             ranges.emplace_back(begin, end);
                                                         });
            jobs.ScheduleBatchedJobs();
            JobHandle::CombineDependencies(indices, batches).Complete();

            for (int index = 0; index < c.Length; ++index)
            {
                EXPECT_EQ(perIndex[index].load(), 1) << index;
                EXPECT_EQ(perRange[index].load(), 1) << index;
            }
            for (auto [begin, end] : ranges)
            {
                EXPECT_LT(begin, end);
                // The range that ends the loop is exempt, since it takes the remainder. Length 100
                // in batches of 7 can give fourteen ranges up to 98 and a last one, 98-100, of two
                // indices.
                if (end != c.Length)
                {
                    EXPECT_GE(end - begin, minimum) << begin << "-" << end;
                }
            }
        }
    }
}

TEST_F(JobSystemTest, ThreadIndexStaysWithinTheWorkerRange)
{
    std::vector<int> counts = WorkerCounts();
    // The largest count the machine allows is added as well. It may equal one already in the list,
    // which merely repeats that round.
    counts.push_back(JobSystem::JobWorkerMaximumCount());
    for (int workers : counts)
    {
        SCOPED_TRACE(workers);
        JobSystem jobs(workers);
        ASSERT_EQ(jobs.JobWorkerCount(), workers);
        // There is one index more than there are workers, because the calling thread owns index 0.
        // With two workers the valid indices are 0, 1 and 2, so an array of ThreadIndexCount slots
        // covers every thread that runs a job.
        ASSERT_EQ(jobs.ThreadIndexCount(), workers + 1);
        constexpr int count = 20000;
        auto seen = std::make_unique<std::atomic<int>[]>(count);
        JobHandle handle =
            jobs.ScheduleParallelFor(count, 1, [&](int index) { seen[index] = JobSystem::ThreadIndex(); });
        jobs.ScheduleBatchedJobs();
        handle.Complete();

        for (int index = 0; index < count; ++index)
        {
            ASSERT_GE(seen[index].load(), 0) << index;
            ASSERT_LE(seen[index].load(), workers) << index;
        }
        EXPECT_EQ(JobSystem::ThreadIndex(), 0);
    }
}

TEST_F(JobSystemTest, WorkerCountIsClampedAndChangingItFinishesOutstandingJobs)
{
    const int maximum = JobSystem::JobWorkerMaximumCount();
    EXPECT_EQ(JobSystem(-3).JobWorkerCount(), 0);
    EXPECT_EQ(JobSystem(maximum + 100).JobWorkerCount(), maximum);

    JobSystem jobs(0);
    std::atomic<int> ran{0};
    JobHandle pending = jobs.Schedule([&] { ++ran; });
    // The pending job was never flushed, so changing the worker count has to run it to the end
    // before it returns.
    jobs.SetJobWorkerCount(std::min(2, maximum));
    EXPECT_TRUE(pending.IsCompleted());
    EXPECT_EQ(jobs.JobWorkerCount(), std::min(2, maximum));

    JobHandle later = jobs.ScheduleParallelFor(50, 5, [&](int) { ++ran; });
    later.Complete();
    jobs.SetJobWorkerCount(0);
    JobHandle inlineJob = jobs.Schedule([&] { ++ran; });
    jobs.ScheduleBatchedJobs();
    EXPECT_TRUE(inlineJob.IsCompleted());
    // The first job adds 1, the parallel loop 50 and the inline job 1, which makes 52 and shows
    // that neither change of worker count lost or repeated work.
    EXPECT_EQ(ran.load(), 52);
}

TEST_F(JobSystemTest, FailingJobIsLoggedAndItsDependentsStillRun)
{
    for (int workers : WorkerCounts())
    {
        SCOPED_TRACE(workers);
        // The capture is created before the job system and so outlives it, including whatever the
        // workers log on their way out.
        LogCapture log;
        JobSystem jobs(workers);
        std::atomic<bool> after{false};
        JobHandle failing = jobs.Schedule([] { throw std::runtime_error("bad data"); });
        // A failed dependency still counts as completed, so a dependent cannot take the fact that
        // it runs as proof that the earlier job succeeded.
        JobHandle dependent = jobs.Schedule([&] { after = true; }, failing);

        dependent.Complete();

        EXPECT_TRUE(failing.IsCompleted());
        EXPECT_TRUE(after.load());
        // A single job is reported as a range of one index with an exclusive end, hence 0-1.
        EXPECT_TRUE(log.Contains("[JobSystem] A job failed on indices 0-1: bad data"));
    }
}

TEST_F(JobSystemTest, NegativeLengthIsReportedAndRunsNothing)
{
    LogCapture log;
    JobSystem jobs(0);
    std::atomic<int> calls{0};
    // A negative length is logged and otherwise handled like an empty loop: the handle is usable
    // and completes without a call.
    JobHandle handle = jobs.ScheduleParallelFor(-5, 1, [&](int) { ++calls; });
    handle.Complete();

    EXPECT_TRUE(handle.IsCompleted());
    EXPECT_EQ(calls.load(), 0);
    EXPECT_TRUE(log.Contains("[JobSystem] Parallel-for over a negative length -5"));
}

TEST_F(JobSystemTest, DestroyingTheSystemRunsWhatWasStillScheduled)
{
    for (int workers : WorkerCounts())
    {
        SCOPED_TRACE(workers);
        std::atomic<int> ran{0};
        // The handles are declared outside the inner scope so that they outlive the system and can
        // be queried after its destructor has run the 1 + 10 unflushed calls.
        JobHandle first;
        JobHandle combined;
        {
            JobSystem jobs(workers);
            first = jobs.Schedule([&] { ++ran; });
            JobHandle second = jobs.ScheduleParallelFor(
                10, 3, [&](int) { ++ran; }, first);
            combined = JobHandle::CombineDependencies(first, second);
        }
        EXPECT_EQ(ran.load(), 11);
        EXPECT_TRUE(first.IsCompleted());
        EXPECT_TRUE(combined.IsCompleted());
        combined.Complete(); // safe after the system is gone: the work is done
    }
}

TEST_F(JobSystemTest, ChainOfSingleJobsRunsInOrderOffTheMainThreadWithoutComplete)
{
    // Nobody completes the chain: the flush alone must carry every link, each after the one before.
    // (Which worker runs a link is a matter of speed, measured in bench/distance_checks.)
    JobSystem jobs(std::min(2, JobSystem::JobWorkerMaximumCount()));
    if (jobs.JobWorkerCount() == 0)
        GTEST_SKIP() << "needs a worker thread";
    constexpr int links = 6;
    std::vector<std::thread::id> runners(links);
    std::vector<int> order;
    JobHandle last;
    // The handle is empty on the first pass, so link 0 depends on nothing, and each later link
    // depends on the one just scheduled. That order also lets the links share the unlocked vector.
    for (int i = 0; i < links; ++i)
        last = jobs.Schedule(
            [&runners, &order, i]
            {
                runners[i] = std::this_thread::get_id();
                order.push_back(i);
            },
            last);
    jobs.ScheduleBatchedJobs();
    // Polling instead of calling Complete keeps this thread out of the work, which the comparison
    // of thread ids below relies on.
    while (!last.IsCompleted())
        std::this_thread::yield();

    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    for (int i = 0; i < links; ++i)
        EXPECT_NE(runners[i], std::this_thread::get_id()) << i;
}

TEST_F(JobSystemTest, SlowParallelForSpreadsOverSeveralThreads)
{
    JobSystem jobs(std::min(2, JobSystem::JobWorkerMaximumCount()));
    if (jobs.JobWorkerCount() == 0)
        GTEST_SKIP() << "needs a worker thread";
    std::mutex runnersMutex;
    std::vector<std::thread::id> runners;
    JobHandle handle = jobs.ScheduleParallelFor(16, 1,
                                                [&](int)
                                                {
                                                    // Sixteen batches of 3 ms keep a single thread busy
                                                    // for about 48 ms, which leaves another worker time
                                                    // to wake up and take a share.
                                                    std::this_thread::sleep_for(std::chrono::milliseconds(3));
                                                    std::lock_guard lock(runnersMutex);
                                                    runners.push_back(std::this_thread::get_id());
                                                });
    jobs.ScheduleBatchedJobs();
    while (!handle.IsCompleted())
        std::this_thread::yield();

    // Removing duplicates works on neighbours only, so the ids are sorted first. What remains is
    // one entry per thread that ran a batch.
    std::sort(runners.begin(), runners.end());
    runners.erase(std::unique(runners.begin(), runners.end()), runners.end());
    EXPECT_GE(runners.size(), 2u);
}

TEST_F(JobSystemTest, IdleWorkersTakeNoProcessorTime)
{
    JobSystem jobs(std::min(4, JobSystem::JobWorkerMaximumCount()));
    if (jobs.JobWorkerCount() == 0)
        GTEST_SKIP() << "needs a worker thread";
    // A few rounds of real work come first, so the measurement covers workers that have been busy
    // and gone idle again, not just ones that were never woken.
    for (int round = 0; round < 3; ++round)
        jobs.ScheduleParallelFor(1000, 10, [](int) {}).Complete();

    const auto processTime = []
    {
        // This clock adds up the processor time of all threads in the process. The test thread
        // sleeps through the interval and adds next to nothing, so the difference shows what the
        // workers used.
        timespec now{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
        return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
    };
    const auto before = processTime();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const auto used = processTime() - before;

    // Workers that spin or yield while idle would take most of the 100 ms each; sleeping ones take
    // nothing after a short look for more work.
    EXPECT_LT(used, std::chrono::milliseconds(10));
}
