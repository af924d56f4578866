/*
 * Covers the life of a task: its eager start, suspension, result, fault or cancellation, and what
 * happens when its handles go away. Completion sources let each test end the awaited work at a
 * chosen moment, and on the main thread the waiting coroutines resume inside that call. Order is
 * read from a shared string log, frame lifetime from a probe's counter, and fault reporting from
 * captured log lines. Reading a fault counts as observing it, which decides whether it is logged
 * later.
 */
#include "engine/async/Task.h"
#include "engine/async/OperationCanceledException.h"
#include "engine/async/TaskCanceledException.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/core/Log.h"

#include "engine/async/AsyncTestSupport.h"
#include "support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

using namespace Engine;
using namespace AsyncTestSupport;

namespace
{

class TaskTest : public TestSupport::RuntimeFixture
{
};

// Logs on both sides of the await, so the log tells how far the body has run.
Task<int> AddAfter(Task<int> first, int add, std::vector<std::string>& log)
{
    log.push_back("before");
    int value = co_await first;
    log.push_back("after");
    co_return value + add;
}

Task<int> Throws(std::string message)
{
    throw std::runtime_error(message);
    // Not reached, but a co_return makes the function a coroutine. Without it the exception would
    // go straight to the caller instead of into the returned task.
    co_return 0;
}

Task<int> AwaitsAndAddsOne(Task<int> inner)
{
    co_return co_await inner + 1;
}

// The probe is destroyed together with the coroutine's frame, which makes the end of that frame
// visible from outside.
Task<> HoldsProbeAndWaits(int* destroyed, Task<> wait)
{
    FrameProbe probe(destroyed);
    co_await wait;
}

Task<> RecordsThreadAfter(Task<> wait, std::thread::id& resumedOn, bool& resumed)
{
    co_await wait;
    resumedOn = std::this_thread::get_id();
    resumed = true;
}

Task<> EndsWith(std::exception_ptr error)
{
    std::rethrow_exception(error);
    // Makes this a coroutine, for the same reason as in Throws.
    co_return;
}

} // namespace

TEST_F(TaskTest, BodyRunsInsideTheCallUntilItsFirstSuspension)
{
    std::vector<std::string> log;
    TaskCompletionSource<int> source;
    Task<int> task = AddAfter(source.GetTask(), 2, log);

    EXPECT_EQ(log, std::vector<std::string>{"before"});
    EXPECT_EQ(task.Status(), TaskStatus::Running);
    // Asking a running task for its result throws instead of blocking.
    EXPECT_THROW((void)task.Result(), std::logic_error);

    source.SetResult(40); // on the main thread: the continuation runs inside the call
    EXPECT_EQ(log, (std::vector<std::string>{"before", "after"}));
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(task.Result(), 42);
}

TEST_F(TaskTest, AwaitingAFinishedTaskContinuesWithoutSuspending)
{
    std::vector<std::string> log;
    Task<int> task = AddAfter(Task<int>::FromResult(1), 1, log);
    EXPECT_EQ(log, (std::vector<std::string>{"before", "after"}));
    EXPECT_EQ(task.Result(), 2);
}

TEST_F(TaskTest, ContinuationsRunInnermostFirstAndAwaitersInTheOrderTheyAwaited)
{
    std::vector<std::string> log;
    TaskCompletionSource<> source;
    Task<> inner = Step("inner", source.GetTask(), log);
    Task<> outer = Step("outer", inner, log);
    Task<> second = Step("second", inner, log);
    EXPECT_EQ(log, (std::vector<std::string>{"inner start", "outer start", "second start"}));

    // One call completes the chain: inner ends first, then its two awaiters in the order they
    // began waiting.
    source.SetResult();
    EXPECT_EQ(log, (std::vector<std::string>{"inner start", "outer start", "second start", "inner end", "outer end",
                                             "second end"}));
    EXPECT_TRUE(outer.IsCompletedSuccessfully());
    EXPECT_TRUE(second.IsCompletedSuccessfully());
}

TEST_F(TaskTest, FaultsPropagateThroughEveryAwait)
{
    LogCapture capture;
    std::vector<std::string> log;
    TaskCompletionSource<> source;
    Task<> inner = Step("inner", source.GetTask(), log);
    Task<> outer = Step("outer", inner, log);
    source.SetException(std::runtime_error("socket closed"));

    EXPECT_EQ(log, (std::vector<std::string>{"inner start", "outer start", "inner caught: socket closed",
                                             "outer caught: socket closed"}));
    EXPECT_TRUE(outer.IsFaulted());
    EXPECT_THROW(outer.Result(), std::runtime_error);

    // Throws has already failed when it is awaited, so the chained task is faulted by the time
    // this call returns.
    Task<int> chained = AwaitsAndAddsOne(Throws("bad reply"));
    ASSERT_TRUE(chained.IsFaulted());
    try
    {
        (void)chained.Result();
        FAIL() << "expected the inner fault";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_STREQ(e.what(), "bad reply");
    }
    // The faults were awaited or read above, which counts as observing them.
    EXPECT_FALSE(capture.Contains("Unobserved"));
}

TEST_F(TaskTest, CancellationKindsEndTheTaskCancelledAndOtherErrorsFaulted)
{
    struct Case
    {
        const char* Name;
        std::exception_ptr Error;
        TaskStatus Expected;
    };
    const Case cases[] = {
        {"operation cancelled", std::make_exception_ptr(OperationCanceledException()), TaskStatus::Canceled},
        {"task cancelled", std::make_exception_ptr(TaskCanceledException()), TaskStatus::Canceled},
        {"other error", std::make_exception_ptr(std::runtime_error("x")), TaskStatus::Faulted},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        // The same error is tried along two routes, thrown from a coroutine body and set on a
        // completion source, and both must sort it the same way. Both exceptions are read at the
        // end of the pass so that the faulted case is not reported as unobserved.
        Task<> body = EndsWith(c.Error);
        EXPECT_EQ(body.Status(), c.Expected);
        TaskCompletionSource<> source;
        source.SetException(c.Error);
        EXPECT_EQ(source.GetTask().Status(), c.Expected);
        (void)body.Exception();
        (void)source.GetTask().Exception();
    }

    // The cancellation kind is kept, so callers can tell the two apart.
    Task<> canceled = Task<>::FromCanceled();
    EXPECT_THROW(canceled.Result(), TaskCanceledException);
    Task<> operation = EndsWith(std::make_exception_ptr(OperationCanceledException()));
    try
    {
        // The task kind is caught first, so a change of kind lands in the failing branch and is
        // not taken for the general one.
        operation.Result();
    }
    catch (const TaskCanceledException&)
    {
        ADD_FAILURE() << "the general kind turned into the task kind";
    }
    catch (const OperationCanceledException&)
    {
    }
}

TEST_F(TaskTest, CompletionSourceKeepsTheFirstOutcome)
{
    TaskCompletionSource<std::string> source;
    // The Try forms report a lost race by returning false; the plain forms throw. Neither replaces
    // the stored outcome.
    EXPECT_TRUE(source.TrySetResult("first"));
    EXPECT_FALSE(source.TrySetResult("second"));
    EXPECT_FALSE(source.TrySetCanceled());
    EXPECT_FALSE(source.TrySetException(std::runtime_error("late")));
    EXPECT_THROW(source.SetResult("third"), std::logic_error);
    EXPECT_THROW(source.SetCanceled(), std::logic_error);
    EXPECT_EQ(source.GetTask().Result(), "first");

    TaskCompletionSource<> canceled;
    canceled.SetCanceled();
    EXPECT_TRUE(canceled.GetTask().IsCanceled());
    EXPECT_THROW(canceled.SetResult(), std::logic_error);
}

TEST_F(TaskTest, UnobservedFaultIsLoggedOnceWhenTheLastHandleGoes)
{
    LogCapture capture;
    {
        Task<int> dropped = Throws("lost reply");
        // Two handles share one task, so the fault is reported once, when the second of them goes,
        // and not once per handle.
        Task<int> copy = dropped;
        EXPECT_EQ(capture.Count("[Task]"), 0);
    }
    EXPECT_EQ(capture.Count("[Task] Unobserved task fault: lost reply"), 1);

    // Discarded at once: the frame is gone and so is the only handle.
    (void)Throws("never held");
    EXPECT_EQ(capture.Count("[Task] Unobserved task fault: never held"), 1);

    // Observed faults and cancellations stay quiet.
    {
        Task<int> observed = Throws("seen");
        (void)observed.Exception();
        Task<> canceled = Task<>::FromCanceled();
    }
    EXPECT_FALSE(capture.Contains("seen"));
    // The two lines from the earlier parts are still the only ones, so neither the observed fault
    // nor the cancellation added another.
    EXPECT_EQ(capture.Count("[Task]"), 2);
}

TEST_F(TaskTest, ForgottenTaskLogsItsFaultWhenItEndsAndStaysQuietOnCancellation)
{
    LogCapture capture;
    TaskCompletionSource<> faulting;
    TaskCompletionSource<> canceling;
    std::vector<std::string> log;
    // Forget gives up the handle, so nobody is left to read the fault and the task has to report
    // it itself when it ends.
    Step("a", faulting.GetTask(), log).Forget();
    Step("b", canceling.GetTask(), log).Forget();

    faulting.SetException(std::runtime_error("rank unparsable"));
    canceling.SetCanceled();
    (void)faulting.GetTask().Exception();
    (void)canceling.GetTask().Exception();

    EXPECT_EQ(capture.Count("[Task] A fire-and-forget task faulted: rank unparsable"), 1);
    EXPECT_EQ(capture.Count("[Task]"), 1); // no second, unobserved line
    // Here the task has faulted before Forget is called, and the line is expected all the same.
    Throws("already failed").Forget();
    EXPECT_EQ(capture.Count("[Task] A fire-and-forget task faulted: already failed"), 1);
}

TEST_F(TaskTest, FrameOfATaskNobodyHoldsIsFreedWhenItEnds)
{
    int destroyed = 0;
    TaskCompletionSource<> source;
    (void)HoldsProbeAndWaits(&destroyed, source.GetTask());
    // Dropping the only handle does not free a suspended coroutine; it has to survive until the
    // awaited source resumes it.
    EXPECT_EQ(destroyed, 0);
    source.SetResult();
    EXPECT_EQ(destroyed, 1);
}

TEST_F(TaskTest, CompletionFromAWorkerThreadResumesOnTheMainThreadInALaterFrame)
{
    TaskCompletionSource<> source;
    std::thread::id resumedOn;
    bool resumed = false;
    Task<> task = RecordsThreadAfter(source.GetTask(), resumedOn, resumed);

    // The source is captured by value; the copy completes the same task that the coroutine awaits.
    std::thread worker([source] { source.SetResult(); });
    // Joining first makes the completion certain, so the checks below see a finished source whose
    // awaiter has not resumed yet.
    worker.join();
    EXPECT_TRUE(source.GetTask().IsCompleted());
    EXPECT_FALSE(resumed); // waits for the main thread's next drain

    Frame();
    EXPECT_TRUE(resumed);
    EXPECT_EQ(resumedOn, std::this_thread::get_id());
    EXPECT_TRUE(task.IsCompletedSuccessfully());
}

TEST_F(TaskTest, MoveOnlyResultsReachTheAwaiter)
{
    TaskCompletionSource<std::unique_ptr<int>> source;
    // The awaited pointer is dereferenced in place, so nothing has to copy it. The lambda captures
    // nothing, so its coroutine does not depend on the closure staying alive.
    auto take = [](Task<std::unique_ptr<int>> from) -> Task<int> { co_return *(co_await from); };
    Task<int> taken = take(source.GetTask());
    source.SetResult(std::make_unique<int>(7));
    EXPECT_EQ(taken.Result(), 7);
}
