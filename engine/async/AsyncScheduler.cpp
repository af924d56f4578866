#include "engine/async/AsyncScheduler.h"

#include "engine/async/CancellationState.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace Engine
{

namespace
{
// Summed frame deltas are not exact: 10 x 0.1 must still reach 1.
constexpr double DueTolerance = 1e-6;
// Rounds of posted work drained at shutdown; each round may post the next.
constexpr int ShutdownDrainRounds = 8;
} // namespace

AsyncScheduler::AsyncScheduler(const Time& time, MainThreadDispatcher& dispatcher, FrameLoop& loop)
    : _time(time), _dispatcher(dispatcher), _loop(loop), _context(std::make_shared<TaskContext>(dispatcher)),
      _exitToken(_applicationExit.Token())
{
    _previousContext = TaskContext::SetCurrent(_context);
    _sweepStep = _loop.AddStep(
        FrameStage::Input, 1000000, [this] { Sweep(); }, "Tasks.Timers");
}

AsyncScheduler::~AsyncScheduler()
{
    Shutdown();
    _loop.RemoveStep(_sweepStep);
}

Task<> AsyncScheduler::Delay(double seconds, TaskTimerClock clock, CancellationToken token)
{
    if (token.IsCancellationRequested() || _shutDown)
        return Task<>::FromCanceled();
    if (seconds <= 0.0)
        return Task<>::CompletedTask();
    if (clock == TaskTimerClock::GameTime)
        return AddTimer(TimerKind::GameTime, _gameNow + seconds, std::move(token));
    return AddTimer(TimerKind::RealTime, _time.RealtimeSinceStartupAsDouble() + seconds, std::move(token));
}

Task<> AsyncScheduler::NextFrame(CancellationToken token)
{
    if (token.IsCancellationRequested() || _shutDown)
        return Task<>::FromCanceled();
    return AddTimer(TimerKind::NextFrame, 0.0, std::move(token));
}

CancellationToken AsyncScheduler::LifetimeToken(const Object& object)
{
    for (Lifetime& lifetime : _lifetimes)
        if (lifetime.InstanceId == object.GetInstanceID() && !lifetime.Life.expired())
            return lifetime.Source.Token();
    Lifetime lifetime{object.GetInstanceID(), object.LifeToken(), {}};
    CancellationToken token = lifetime.Source.Token();
    if (lifetime.Life.expired() || _shutDown)
        lifetime.Source.Cancel();
    else
        _lifetimes.push_back(std::move(lifetime));
    return token;
}

void AsyncScheduler::CancelEndedLifetimes()
{
    // Cancelling runs continuations that may ask for new lifetime tokens.
    std::vector<Lifetime> ended;
    for (auto it = _lifetimes.begin(); it != _lifetimes.end();)
    {
        if (it->Life.expired())
        {
            ended.push_back(std::move(*it));
            it = _lifetimes.erase(it);
        }
        else
            ++it;
    }
    for (Lifetime& lifetime : ended)
        lifetime.Source.Cancel();
}

Task<> AsyncScheduler::AddTimer(TimerKind kind, double due, CancellationToken token)
{
    auto state = std::make_shared<Detail::TaskState<void>>();
    Timer timer{state, kind, due, _time.FrameCount(), {}};
    // The entry stays listed until the next sweep drops it; the task ends at once.
    timer.Registration = token.Register(
        [weak = std::weak_ptr(state)]
        {
            if (auto s = weak.lock())
                s->TrySetCanceled();
        });
    _timers.push_back(std::move(timer));
    return Task<>(std::move(state));
}

bool AsyncScheduler::IsDue(const Timer& timer, double realNow) const
{
    switch (timer.Kind)
    {
    case TimerKind::GameTime:
        return _gameNow + DueTolerance >= timer.Due;
    case TimerKind::RealTime:
        return realNow + DueTolerance >= timer.Due;
    case TimerKind::NextFrame:
        return _time.FrameCount() > timer.Frame;
    }
    return false;
}

void AsyncScheduler::Sweep()
{
    // The runtime running frames on this thread is the one continuations come back to.
    TaskContext::SetCurrent(_context);
    _gameNow += _time.DeltaTime();
    CancelEndedLifetimes();
    double realNow = _time.RealtimeSinceStartupAsDouble();

    // Due timers leave the list before any continuation runs: those may add new timers.
    std::vector<Timer> due;
    for (auto it = _timers.begin(); it != _timers.end();)
    {
        if (it->State->IsDone())
            it = _timers.erase(it);
        else if (IsDue(*it, realNow))
        {
            due.push_back(std::move(*it));
            it = _timers.erase(it);
        }
        else
            ++it;
    }
    for (Timer& timer : due)
    {
        timer.Registration.Dispose();
        timer.State->TrySetCompleted();
    }
}

void AsyncScheduler::Shutdown()
{
    if (_shutDown)
        return;
    _shutDown = true;
    _applicationExit.Cancel();
    // Objects are about to go with their scenes.
    std::vector<Lifetime> lifetimes = std::move(_lifetimes);
    _lifetimes.clear();
    for (Lifetime& lifetime : lifetimes)
        lifetime.Source.Cancel();
    std::vector<Timer> timers = std::move(_timers);
    _timers.clear();
    for (Timer& timer : timers)
    {
        timer.Registration.Dispose();
        timer.State->TrySetCanceled();
    }
    // Completions that worker threads posted before now still reach their tasks.
    for (int round = 0; round < ShutdownDrainRounds && _dispatcher.PendingCount() > 0; ++round)
        _dispatcher.Drain();
    _context->Detach();
    if (TaskContext::Current() == _context)
        TaskContext::SetCurrent(_previousContext);
}

} // namespace Engine
