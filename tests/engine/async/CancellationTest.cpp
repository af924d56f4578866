/*
 * Checks how cancellation travels from a source to its tokens, callbacks, linked sources and
 * waiting coroutines. The coroutines below start running inside the call and record their outcome
 * through references, so the tests can look at the log and the task state right after Cancel.
 * Delays advance only as frames are run, and the pending timer count shows whether a cancelled
 * delay left something behind. The shutdown test builds its own runtime, since it has to end and
 * destroy it.
 */
#include "engine/async/AsyncScheduler.h"
#include "engine/async/CancellationToken.h"
#include "engine/async/CancellationTokenSource.h"
#include "engine/async/Delay.h"
#include "engine/async/ObjectDisposedException.h"
#include "engine/async/OperationCanceledException.h"
#include "engine/async/TaskCanceledException.h"
#include "engine/async/TaskCompletionSource.h"

#include "engine/async/AsyncTestSupport.h"
#include "support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <optional>

using namespace Engine;
using namespace AsyncTestSupport;

namespace
{

class CancellationTest : public TestSupport::RuntimeFixture
{
};

// Sets pastCheck only once the token check has passed, which shows whether the body got beyond its
// first line.
Task<> ChecksThenWaits(CancellationToken token, Task<> wait, bool& pastCheck)
{
    token.ThrowIfCancellationRequested();
    pastCheck = true;
    co_await wait;
}

// Logs one line per outcome and rethrows the cancellation, so the returned task ends cancelled too
// instead of completing normally. The log is held by reference and must outlive the task.
Task<> WaitsForDelay(Runtime& runtime, double seconds, CancellationToken token, std::vector<std::string>& log)
{
    try
    {
        co_await Delay(runtime.Tasks(), seconds, token);
        log.push_back("elapsed");
    }
    catch (const TaskCanceledException&)
    {
        log.push_back("canceled");
        throw;
    }
}

Task<> ProbeOnDelay(Runtime& runtime, int* destroyed, double seconds)
{
    // Lives in the coroutine frame, so the counter rises when that frame unwinds or is freed.
    FrameProbe probe(destroyed);
    co_await Delay(runtime.Tasks(), seconds);
}

} // namespace

TEST_F(CancellationTest, TokenReportsAndThrowsOnceItsSourceIsCancelled)
{
    // A default token belongs to no source, so it can be passed where cancellation isn't wanted.
    CancellationToken none;
    EXPECT_FALSE(none.CanBeCanceled());
    EXPECT_NO_THROW(none.ThrowIfCancellationRequested());

    CancellationTokenSource source;
    CancellationToken token = source.Token();
    EXPECT_TRUE(token.CanBeCanceled());
    EXPECT_FALSE(token.IsCancellationRequested());
    source.Cancel();
    EXPECT_TRUE(token.IsCancellationRequested());
    EXPECT_THROW(token.ThrowIfCancellationRequested(), OperationCanceledException);

    int ran = 0;
    CancellationTokenRegistration late = token.Register([&] { ++ran; });
    EXPECT_EQ(ran, 1); // already cancelled: runs inside Register
}

TEST_F(CancellationTest, DisposedRegistrationNoLongerRuns)
{
    CancellationTokenSource source;
    std::vector<std::string> ran;
    CancellationTokenRegistration kept = source.Token().Register([&] { ran.push_back("kept"); });
    std::optional<CancellationTokenRegistration> dropped = source.Token().Register([&] { ran.push_back("dropped"); });
    // Declared ahead of the callback that captures it by reference, and filled only after that
    // callback is registered. It therefore comes later in the run order and can still be dropped
    // while Cancel is under way.
    CancellationTokenRegistration disposedByFirst;
    CancellationTokenRegistration first = source.Token().Register(
        [&]
        {
            ran.push_back("first");
            disposedByFirst.Dispose();
        });
    disposedByFirst = source.Token().Register([&] { ran.push_back("disposed during cancel"); });
    // Destroying the registration unregisters the callback, just as Dispose does.
    dropped.reset();

    source.Cancel();
    EXPECT_EQ(ran, (std::vector<std::string>{"kept", "first"}));
    source.Cancel(); // callbacks run once
    EXPECT_EQ(ran.size(), 2u);
}

TEST_F(CancellationTest, LinkedSourceFollowsAnyParentButNotTheOtherWay)
{
    // Cancels one parent per pass, so either of the two is shown to be enough, and checks that the
    // other parent stays untouched.
    for (int cancelled : {0, 1})
    {
        SCOPED_TRACE(cancelled);
        CancellationTokenSource parents[2];
        CancellationTokenSource linked =
            CancellationTokenSource::CreateLinkedTokenSource(parents[0].Token(), parents[1].Token());
        CancellationToken token = linked.Token();
        EXPECT_FALSE(token.IsCancellationRequested());
        parents[cancelled].Cancel();
        EXPECT_TRUE(token.IsCancellationRequested());
        EXPECT_FALSE(parents[1 - cancelled].IsCancellationRequested());
    }

    CancellationTokenSource parent;
    CancellationTokenSource child = CancellationTokenSource::CreateLinkedTokenSource(parent.Token());
    child.Cancel();
    EXPECT_FALSE(parent.IsCancellationRequested());

    CancellationTokenSource alreadyCancelled;
    alreadyCancelled.Cancel();
    // Linking to an already cancelled token gives a source that is cancelled from the start; the
    // second, default token adds nothing.
    EXPECT_TRUE(
        CancellationTokenSource::CreateLinkedTokenSource(alreadyCancelled.Token(), {}).IsCancellationRequested());

    // A disposed linked source has let go of its parent.
    CancellationTokenSource owner;
    // Outlives the linked source it came from, so its state can be read after that source is gone.
    CancellationToken orphan;
    {
        CancellationTokenSource gone = CancellationTokenSource::CreateLinkedTokenSource(owner.Token());
        orphan = gone.Token();
    }
    owner.Cancel();
    EXPECT_FALSE(orphan.IsCancellationRequested());
}

TEST_F(CancellationTest, DisposedSourceRefusesTokenAndCancelButOldTokensStillRead)
{
    CancellationTokenSource source;
    CancellationToken token = source.Token();
    source.Dispose();
    EXPECT_THROW((void)source.Token(), ObjectDisposedException);
    EXPECT_THROW(source.Cancel(), ObjectDisposedException);
    // Disposing is not cancelling: the token taken earlier still answers, and answers false.
    EXPECT_FALSE(token.IsCancellationRequested());

    // A moved-from source counts as disposed; the moved-to one keeps the same tokens.
    CancellationTokenSource original;
    CancellationToken shared = original.Token();
    CancellationTokenSource moved = std::move(original);
    EXPECT_TRUE(original.IsDisposed());
    moved.Cancel();
    EXPECT_TRUE(shared.IsCancellationRequested());
}

TEST_F(CancellationTest, CancelledBeforeStartEndsCancelledWithoutRunningTheRest)
{
    CancellationTokenSource source;
    source.Cancel();
    bool pastCheck = false;
    TaskCompletionSource<> never;
    // The coroutine throws at its check inside this call, so the task is already cancelled on
    // return and the source named never is not awaited.
    Task<> task = ChecksThenWaits(source.Token(), never.GetTask(), pastCheck);
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_FALSE(pastCheck);

    std::vector<std::string> log;
    Task<> delayed = WaitsForDelay(Runtime, 1.0, source.Token(), log);
    EXPECT_TRUE(delayed.IsCanceled());
    EXPECT_EQ(log, std::vector<std::string>{"canceled"});
    // A delay given a cancelled token leaves no timer behind.
    EXPECT_EQ(Runtime.Tasks().PendingTimerCount(), 0u);
}

TEST_F(CancellationTest, CancelDuringADelayEndsItAtOnce)
{
    CancellationTokenSource source;
    std::vector<std::string> log;
    Task<> task = WaitsForDelay(Runtime, 5.0, source.Token(), log);
    // One second of the five, so the delay is still pending.
    Frames(10, 0.1f);
    EXPECT_TRUE(log.empty());

    source.Cancel();
    // No frame has run since Cancel, so the coroutine was resumed inside that call.
    EXPECT_EQ(log, std::vector<std::string>{"canceled"});
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_THROW(task.Result(), TaskCanceledException);
    Frame();
    EXPECT_EQ(Runtime.Tasks().PendingTimerCount(), 0u);
    // Six more seconds pass the original due time; a timer still alive would show up as a second
    // log line.
    Frames(60, 0.1f);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(CancellationTest, CancelAfterCancelsInRealTimeUnlessDisposedFirst)
{
    Runtime.GetTime().SetTimeScale(0.0f); // real time runs on regardless
    CancellationTokenSource timed;
    timed.CancelAfter(Runtime.Tasks(), 1.0);
    CancellationTokenSource disposed;
    disposed.CancelAfter(Runtime.Tasks(), 1.0);
    CancellationToken disposedToken = disposed.Token();
    disposed.Dispose();

    // Three frames make 0.75 s, short of the limit; the fourth reaches 1.0 s exactly.
    Frames(3, 0.25f);
    EXPECT_FALSE(timed.IsCancellationRequested());
    Frame(0.25f);
    EXPECT_TRUE(timed.IsCancellationRequested());
    EXPECT_FALSE(disposedToken.IsCancellationRequested());
    // Covers both timers: the one that fired and the one whose source was disposed.
    EXPECT_EQ(Runtime.Tasks().PendingTimerCount(), 0u);
}

TEST(CancellationShutdownTest, ShutdownCancelsTheExitTokenAndEveryPendingDelay)
{
    // Declared before the runtime that is given its address, so it is destroyed after it.
    ManualClock clock;
    std::optional<Runtime> runtime(std::in_place, RuntimeOptions{}, &clock);
    CancellationToken exit = runtime->ApplicationExitToken();
    CancellationTokenSource linked = CancellationTokenSource::CreateLinkedTokenSource(exit);

    std::vector<std::string> unlinked;
    std::vector<std::string> onExit;
    // Has no token, so only the scheduler's own shutdown can end this wait; the next one is also
    // reached through the linked exit token.
    Task<> plain = WaitsForDelay(*runtime, 100.0, {}, unlinked);
    Task<> viaExit = WaitsForDelay(*runtime, 100.0, linked.Token(), onExit);
    int destroyed = 0;
    (void)ProbeOnDelay(*runtime, &destroyed, 100.0);
    runtime->Loop().RunFrame(0.1f);

    runtime->Shutdown();
    EXPECT_TRUE(exit.IsCancellationRequested());
    EXPECT_TRUE(linked.IsCancellationRequested());
    EXPECT_EQ(unlinked, std::vector<std::string>{"canceled"});
    // A single entry, although both the token and the shutdown could have ended this delay.
    EXPECT_EQ(onExit, std::vector<std::string>{"canceled"});
    EXPECT_TRUE(plain.IsCanceled());
    // The task handle was discarded at once, so this shows that shutdown releases coroutine frames
    // nobody holds.
    EXPECT_EQ(destroyed, 1);

    // Waiting after shutdown never hangs.
    EXPECT_TRUE(Delay(runtime->Tasks(), 1.0).IsCanceled());
    EXPECT_TRUE(Yield(runtime->Tasks()).IsCanceled());
    // Destroys the runtime while the linked source, the exit token and the task handles still
    // exist, so their destructors run after it is gone.
    runtime.reset();
}

TEST_F(CancellationTest, LifetimeTokenIsCancelledOnceItsObjectIsDestroyed)
{
    GameObject& panel = PersistentScene().CreateGameObject("Panel");
    CancellationToken token = Runtime.Tasks().LifetimeToken(panel);
    // Asking twice for the same object gives equal tokens.
    EXPECT_TRUE(token == Runtime.Tasks().LifetimeToken(panel));
    std::vector<std::string> log;
    Task<> refresh = WaitsForDelay(Runtime, 10.0, token, log);
    Frame();
    EXPECT_FALSE(token.IsCancellationRequested());

    Object::Destroy(&panel);
    Frame(); // destroyed at the end of this frame
    Frame(); // seen at the next timer check, before any timer resumes
    EXPECT_TRUE(token.IsCancellationRequested());
    EXPECT_EQ(log, std::vector<std::string>{"canceled"});
}
