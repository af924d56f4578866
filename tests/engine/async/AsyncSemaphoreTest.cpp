/*
 * Sends three coroutines through a one-permit semaphore and reads a shared log to see who got in
 * and when. Completion sources stand in for the downloads, so the test decides when each holder
 * leaves, and continuations run inside the SetResult and Cancel calls without a frame.
 */
#include "engine/async/AsyncSemaphore.h"
#include "engine/async/CancellationTokenSource.h"
#include "engine/async/TaskCanceledException.h"

#include "engine/async/AsyncTestSupport.h"
#include "support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Engine;
using namespace AsyncTestSupport;

namespace
{

class AsyncSemaphoreTest : public TestSupport::RuntimeFixture
{
};

// One download at a time: takes the permit, waits for its "download", gives the permit back.
Task<> Download(AsyncSemaphore& gate, std::string name, Task<> body, std::vector<std::string>& log,
                CancellationToken token = {})
{
    // Kept outside the try: a cancelled wait leaves by exception without a permit, so it must not
    // reach Release.
    co_await gate.WaitAsync(token);
    log.push_back(name + " in");
    // A failing body is swallowed so that the permit is still given back.
    try
    {
        co_await body;
    }
    catch (...)
    {
    }
    log.push_back(name + " out");
    gate.Release();
}

} // namespace

TEST_F(AsyncSemaphoreTest, OnePermitLetsWaitersInOneAtATimeInOrderSkippingCancelledOnes)
{
    AsyncSemaphore gate(1, 1);
    std::vector<std::string> log;
    TaskCompletionSource<> first, second, third;
    CancellationTokenSource cancelSecond;
    Task<> a = Download(gate, "a", first.GetTask(), log);
    Task<> b = Download(gate, "b", second.GetTask(), log, cancelSecond.Token());
    Task<> c = Download(gate, "c", third.GetTask(), log);
    EXPECT_EQ(log, std::vector<std::string>{"a in"});
    EXPECT_EQ(gate.CurrentCount(), 0);

    cancelSecond.Cancel();
    EXPECT_TRUE(b.IsCanceled());
    // Ends a inside this call; its Release then admits c, because b has left the queue.
    first.SetResult();
    EXPECT_EQ(log, (std::vector<std::string>{"a in", "a out", "c in"}));
    third.SetResult();
    EXPECT_TRUE(c.IsCompletedSuccessfully());
    EXPECT_EQ(gate.CurrentCount(), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "b in"), 0);

    EXPECT_TRUE(gate.TryWait());
    EXPECT_FALSE(gate.TryWait());
    gate.Release();
    // The count is already back at its maximum of 1.
    EXPECT_THROW(gate.Release(), std::logic_error);
}
