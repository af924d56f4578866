#pragma once
// The runtime's side of tasks: the main-thread TaskContext that continuations return to, the
// application-exit token, and the timer list behind Delay, DelayRealtime and Yield, checked
// once per frame in the input stage (after the time update, before the dispatcher drain),
// and tokens that follow an object's life.
// At shutdown the exit token is cancelled, every pending timer ends cancelled, work already
// posted to the main thread is drained, and the context is detached; later delays end
// cancelled at once. Owned by the Runtime (Runtime::Tasks()); main thread only.

#include "engine/async/CancellationToken.h"
#include "engine/async/CancellationTokenRegistration.h"
#include "engine/async/CancellationTokenSource.h"
#include "engine/async/Task.h"
#include "engine/async/TaskContext.h"
#include "engine/loop/FrameLoop.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine
{

class MainThreadDispatcher;
class Object;
class Time;

enum class TaskTimerClock
{
    // Scaled game time: slowed, paused and sped up with the time scale.
    GameTime,
    // Real time from the runtime's clock.
    RealTime,
};

class AsyncScheduler
{
public:
    AsyncScheduler(const Time& time, MainThreadDispatcher& dispatcher, FrameLoop& loop);
    ~AsyncScheduler();
    AsyncScheduler(const AsyncScheduler&) = delete;
    AsyncScheduler& operator=(const AsyncScheduler&) = delete;

    const std::shared_ptr<TaskContext>& Context() const { return _context; }
    // Cancelled when the runtime shuts down.
    CancellationToken ApplicationExitToken() const { return _exitToken; }

    // Completes after `seconds` on `clock`; at once for zero or less; cancelled (with a
    // TaskCanceledException) when `token` is cancelled or the runtime shuts down.
    Task<> Delay(double seconds, TaskTimerClock clock, CancellationToken token);
    // Completes in the next frame's timer check.
    Task<> NextFrame(CancellationToken token);
    // Cancelled at the first timer check after `object` is destroyed (at once if it already
    // is), before any timer of that frame resumes; one token per object.
    CancellationToken LifetimeToken(const Object& object);

    size_t PendingTimerCount() const { return _timers.size(); }
    bool IsShutDown() const { return _shutDown; }

    // Resumes due timers; the frame loop calls it once per frame.
    void Sweep();
    void Shutdown();

private:
    enum class TimerKind
    {
        GameTime,
        RealTime,
        NextFrame,
    };
    struct Timer
    {
        std::shared_ptr<Detail::TaskState<void>> State;
        TimerKind Kind;
        double Due;    // seconds on the timer's clock
        int64_t Frame; // frame of registration, for NextFrame
        CancellationTokenRegistration Registration;
    };

    struct Lifetime
    {
        int InstanceId;
        std::weak_ptr<void> Life;
        CancellationTokenSource Source;
    };

    Task<> AddTimer(TimerKind kind, double due, CancellationToken token);
    void CancelEndedLifetimes();
    bool IsDue(const Timer& timer, double realNow) const;

    const Time& _time;
    MainThreadDispatcher& _dispatcher;
    FrameLoop& _loop;
    FrameStepHandle _sweepStep;
    std::shared_ptr<TaskContext> _context;
    std::weak_ptr<TaskContext> _previousContext;
    CancellationTokenSource _applicationExit;
    CancellationToken _exitToken;
    std::vector<Timer> _timers;
    std::vector<Lifetime> _lifetimes;
    // Game time summed from the scaled frame deltas, in double so long sessions keep precision.
    double _gameNow = 0.0;
    bool _shutDown = false;
};

} // namespace Engine
