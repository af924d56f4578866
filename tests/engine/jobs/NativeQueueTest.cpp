/*
 * Checks that a NativeQueue hands out elements in the order they were enqueued, whichever copy is
 * used, and that dequeuing when empty or enqueuing after Dispose is logged.
 */
#include "engine/jobs/NativeQueue.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

using namespace Engine;

TEST(NativeQueueTest, HandsOutOldestFirstAndReportsEmptyDequeue)
{
    LogCapture log;
    NativeQueue<int> queue(Allocator::Persistent);
    NativeQueue<int> copy = queue;
    for (int value : {4, 5, 6})
        queue.Enqueue(value);
    EXPECT_EQ(copy.Count(), 3);
    EXPECT_EQ(copy.Dequeue(), 4);

    int value = -1;
    EXPECT_TRUE(queue.TryDequeue(value));
    EXPECT_EQ(value, 5);
    EXPECT_EQ(queue.Dequeue(), 6);
    // On an empty queue TryDequeue returns false and leaves value at 5, while Dequeue returns 0
    // and logs.
    EXPECT_FALSE(queue.TryDequeue(value));
    EXPECT_EQ(value, 5);
    EXPECT_EQ(queue.Dequeue(), 0);
    EXPECT_TRUE(log.Contains("[NativeQueue] Dequeue on an empty queue"));

    queue.Dispose();
    copy.Enqueue(1);
    EXPECT_EQ(copy.Count(), 0);
    EXPECT_TRUE(log.Contains("[NativeQueue] Enqueue on a queue that is not created"));
}
