/*
 * Checks NativeList for growth, order, removal, shared copies, reported misuse and concurrent
 * adds. Copies refer to the same list, so they follow it when growth moves the elements and see it
 * disposed. The parallel test fills part of the list on the calling thread, lets jobs compete for
 * the remaining slots through a parallel writer, and reads the list again only after the job
 * handle is completed.
 */
#include "engine/jobs/NativeList.h"

#include "engine/core/Log.h"
#include "engine/jobs/JobSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <vector>

using namespace Engine;

TEST(NativeListTest, GrowsKeepsOrderAndRemovesBySwapBack)
{
    // Room for one element is requested, so the five adds have to grow the list.
    NativeList<int> list(1, Allocator::Persistent);
    for (int value = 0; value < 5; ++value)
        list.Add(value * 10);
    EXPECT_EQ(list.Length(), 5);
    EXPECT_GE(list.Capacity(), 5);

    EXPECT_TRUE(list.RemoveAtSwapBack(1)); // the last element moves into slot 1
    EXPECT_EQ(std::vector<int>(list.begin(), list.end()), (std::vector<int>{0, 40, 20, 30}));
    EXPECT_TRUE(list.RemoveAtSwapBack(3)); // removing the last just shortens
    EXPECT_EQ(std::vector<int>(list.begin(), list.end()), (std::vector<int>{0, 40, 20}));

    list.SetLength(0);
    EXPECT_TRUE(list.IsEmpty());
    list.SetLength(300);
    EXPECT_EQ(list.Length(), 300);
    EXPECT_GE(list.Capacity(), 300);
    list.SetCapacity(10); // never below the length
    EXPECT_EQ(list.Capacity(), 300);
}

TEST(NativeListTest, CopiesShareStorageAndDisposeReachesEveryCopy)
{
    NativeList<int> owner(4, Allocator::Persistent);
    NativeList<int> copy = owner;
    copy.Add(7);
    owner[0] = 8;
    for (int i = 0; i < 100; ++i) // growth moves the storage; the copy still sees it
        owner.Add(i);
    // One element from copy.Add plus 100 from the loop. The first was added through copy as 7 and
    // overwritten through owner with 8.
    EXPECT_EQ(copy.Length(), 101);
    EXPECT_EQ(copy[0], 8);
    EXPECT_EQ(copy.AsSpan().data(), owner.AsSpan().data());

    owner.Dispose();
    EXPECT_FALSE(copy.IsCreated());
    EXPECT_EQ(copy.Length(), 0);
    EXPECT_EQ(copy.GetAllocator(), Allocator::None);
    owner.Dispose(); // twice is harmless
}

TEST(NativeListTest, MisuseIsReportedAndLeavesTheListUnchanged)
{
    LogCapture log;
    NativeList<int> never;
    never.Add(1);
    EXPECT_EQ(never.Length(), 0);
    EXPECT_TRUE(log.Contains("[NativeList] Add on a list that is not created"));

    NativeList<int> list(2, Allocator::Temp);
    list.Add(5);
    EXPECT_FALSE(list.RemoveAtSwapBack(3));
    list.SetLength(-1);
    EXPECT_EQ(list.Length(), 1);
    EXPECT_TRUE(log.Contains("[NativeList] RemoveAtSwapBack(3) outside a list of length 1"));
    EXPECT_TRUE(log.Contains("[NativeList] SetLength(-1) is negative"));
    // A writer taken from a list that was not created refuses the value by returning false.
    EXPECT_FALSE(never.AsParallelWriter().AddNoResize(1));
}

TEST(NativeListTest, ParallelWriterFillsCapacityAndReportsEveryOverflow)
{
    // Uses two workers, or fewer where JobWorkerMaximumCount() is lower.
    const int workers = std::min(2, JobSystem::JobWorkerMaximumCount());
    JobSystem jobs(workers);
    constexpr int capacity = 100;
    constexpr int attempts = 400;
    NativeList<int> list(capacity, Allocator::Persistent);
    // The ten entries of -1 leave 90 free slots. As job indices run from 0 to 399, -1 cannot be
    // mistaken for a value written by a job.
    for (int i = 0; i < 10; ++i)
        list.Add(-1);
    // More writers than room: exactly the free slots are taken, the rest are refused.
    auto writer = list.AsParallelWriter();
    std::atomic<int> accepted{0};
    std::atomic<int> refused{0};
    // One flag per index, all starting as false. Each call touches only the flag of its own index.
    auto acceptedValues = std::make_unique<std::atomic<bool>[]>(attempts);

    // The writer is captured by value, the counters and flags by reference, so these locals must
    // outlive the job; Complete() below ensures that before they are read.
    JobHandle handle = jobs.ScheduleParallelFor(attempts, 1,
                                                [&, writer](int index)
                                                {
                                                    if (writer.AddNoResize(index))
                                                    {
                                                        ++accepted;
                                                        acceptedValues[index] = true;
                                                    }
                                                    else
                                                        ++refused;
                                                });
    jobs.ScheduleBatchedJobs();
    handle.Complete();

    // 100 - 10 = 90 adds fit and the other 310 return false; the capacity must not have grown to
    // take them.
    EXPECT_EQ(accepted.load(), capacity - 10);
    EXPECT_EQ(refused.load(), attempts - (capacity - 10));
    EXPECT_EQ(list.Length(), capacity);
    EXPECT_EQ(list.Capacity(), capacity);
    // Skips the ten -1 entries. A std::set drops duplicates, so a size of 90 means that all 90
    // slots hold different indices.
    std::set<int> written(list.begin() + 10, list.end());
    EXPECT_EQ(static_cast<int>(written.size()), capacity - 10); // no slot written twice
    // Ties the contents to the return values: a stored index must be one whose AddNoResize
    // returned true.
    for (int value : written)
        EXPECT_TRUE(acceptedValues[value].load()) << value;
}
