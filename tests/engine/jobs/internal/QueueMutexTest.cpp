#include "engine/jobs/internal/QueueMutex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

using Engine::Detail::QueueMutex;

// Many threads taking the lock for a moment each, as idle workers claiming from the queue do: no increment
// is lost, and nobody is inside with another.
TEST(QueueMutexTest, ShortHoldsFromManyThreadsExcludeEachOther)
{
    QueueMutex mutex;
    long counter = 0;
    std::atomic<int> inside{0};
    std::atomic<bool> overlapped{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back(
            [&]
            {
                for (int i = 0; i < 20000; ++i)
                {
                    std::lock_guard lock(mutex);
                    if (inside.fetch_add(1) != 0)
                        overlapped = true;
                    ++counter;
                    inside.fetch_sub(1);
                }
            });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(counter, 8 * 20000);
    EXPECT_FALSE(overlapped);
}

// A holder that keeps the lock far longer than the waiters spin sends them to sleep; letting go must wake
// them, one after another, until every one got in.
TEST(QueueMutexTest, WaitersThatWentToSleepAreWokenInTurn)
{
    QueueMutex mutex;
    mutex.lock();
    std::atomic<int> entered{0};
    std::vector<std::thread> waiters;
    for (int t = 0; t < 4; ++t)
        waiters.emplace_back(
            [&]
            {
                std::lock_guard lock(mutex);
                entered.fetch_add(1);
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(entered.load(), 0);
    mutex.unlock();
    for (std::thread& waiter : waiters)
        waiter.join();
    EXPECT_EQ(entered.load(), 4);
    EXPECT_TRUE(mutex.try_lock());
    EXPECT_FALSE(mutex.try_lock());
    mutex.unlock();
}
