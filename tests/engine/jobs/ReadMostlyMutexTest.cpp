#include "engine/jobs/ReadMostlyMutex.h"

#include "engine/jobs/JobSystem.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <shared_mutex>
#include <thread>
#include <vector>

using namespace Engine;

namespace
{
// Two counts a writer moves together: a reader that sees them apart read a write half done.
struct Pair
{
    long First = 0;
    long Second = 0;
};
} // namespace

// Readers on job workers (a slot each) and on plain threads (which share one) against a writer that keeps
// changing the pair: no reader ever sees it half written, and no write is lost.
TEST(ReadMostlyMutexTest, ReadersNeverSeeAWriteHalfDone)
{
    ReadMostlyMutex mutex;
    Pair pair;
    std::atomic<bool> writing{true};
    std::atomic<int> torn{0};
    std::atomic<long> reads{0};
    const auto read = [&]
    {
        std::shared_lock lock(mutex);
        if (pair.First != pair.Second)
            torn.fetch_add(1);
        reads.fetch_add(1, std::memory_order_relaxed);
    };
    constexpr int writes = 3000;
    std::thread writer(
        [&]
        {
            for (int i = 0; i < writes; ++i)
            {
                std::unique_lock lock(mutex);
                ++pair.First;
                std::this_thread::yield();
                ++pair.Second;
            }
            writing = false;
        });
    std::vector<std::thread> plain;
    for (int t = 0; t < 2; ++t)
        plain.emplace_back(
            [&]
            {
                while (writing)
                    read();
            });
    JobSystem jobs(4);
    while (writing)
    {
        JobHandle handle = jobs.ScheduleParallelFor(64, 4, [&](int) { read(); });
        jobs.ScheduleBatchedJobs();
        handle.Complete();
    }
    writer.join();
    for (std::thread& t : plain)
        t.join();
    EXPECT_EQ(torn.load(), 0);
    EXPECT_GT(reads.load(), 0);
    EXPECT_EQ(pair.First, writes);
    EXPECT_EQ(pair.Second, writes);
}

// Readers hold it together; a writer waits until the last of them lets go, and takes it then.
TEST(ReadMostlyMutexTest, ReadersShareItAndAWriterWaitsForThemAll)
{
    ReadMostlyMutex mutex;
    std::atomic<int> inside{0};
    std::atomic<bool> release{false};
    const auto reader = [&]
    {
        std::shared_lock lock(mutex);
        inside.fetch_add(1);
        while (!release)
            std::this_thread::yield();
    };
    std::thread first(reader);
    std::thread second(reader);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (inside.load() < 2 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    ASSERT_EQ(inside.load(), 2) << "the second reader waited for the first";

    std::atomic<bool> written{false};
    std::thread writer(
        [&]
        {
            std::unique_lock lock(mutex);
            written = true;
        });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(written.load()) << "the writer went in while readers held it";
    release = true;
    first.join();
    second.join();
    writer.join();
    EXPECT_TRUE(written.load());
    // And once it is gone, readers come in again.
    std::shared_lock again(mutex);
}
