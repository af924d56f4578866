/*
 * Drives coroutines from start to teardown. Start takes the coroutine frame out of the Routine,
 * ties it to its host's life token and runs the first step. Each wait then reports through
 * OnSuspend where to continue and on what condition, and the Resume* sweeps step the routines that
 * are due. When one routine awaits another, the resume point moves to the child and later back to
 * the parent, so a nested chain is a single state here. Stopping sets a flag; Collect erases
 * flagged states and destroys their root frames once no step is on the stack.
 */
#include "engine/core/RoutineScheduler.h"

#include "engine/core/Behaviour.h"
#include "engine/core/CallbackGuard.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace Engine
{

Routine& Routine::operator=(Routine&& other) noexcept
{
    if (this != &other)
    {
        if (_handle)
            _handle.destroy();
        _handle = other._handle;
        other._handle = nullptr;
    }
    return *this;
}

Routine::~Routine()
{
    if (_handle)
        _handle.destroy();
}

void Routine::promise_type::unhandled_exception()
{
    if (Continuation)
    {
        // Kept for the awaiting parent: NestedAwaiter::await_resume rethrows it there after
        // freeing the child's frame.
        Error = std::current_exception();
        return;
    }
    // The outermost routine of a chain: this ends the whole routine.
    if (State != nullptr && State->Host != nullptr && !State->HostLife.expired())
        CallbackGuard::LogCaught(State->Host->GetComponentType(), State->Host, "A routine");
    else
        CallbackGuard::LogCaught("Routine", "A routine whose host is gone");
}

// Runs once a routine's body has ended. Returning the parent's handle continues the parent
// directly, within the same scheduler step; with no parent, the no-op handle lets control return
// to Step.
std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle finished) noexcept
{
    promise_type& promise = finished.promise();
    if (promise.Continuation)
    {
        if (promise.State != nullptr)
            promise.State->Resume = promise.Continuation;
        return promise.Continuation;
    }
    return std::noop_coroutine();
}

std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(Handle parent) noexcept
{
    Child.promise().Continuation = parent;
    // Start gives a state to the root only, so a child takes its parent's here. Without it, a wait
    // inside the child would find no scheduler.
    Child.promise().State = parent.promise().State;
    if (Child.promise().State != nullptr)
        Child.promise().State->Resume = Child;
    return Child;
}

void RoutineWaitBase::Suspend(Routine::Handle waiting, RoutineWait kind, double seconds,
                              std::function<bool()> predicate)
{
    RoutineState* state = waiting.promise().State;
    if (state == nullptr || state->Scheduler == nullptr)
    {
        Log::Error("[Routine] A wait was awaited outside a started routine; it never resumes");
        return;
    }
    state->Scheduler->OnSuspend(*state, waiting, kind, seconds, std::move(predicate));
}

RoutineScheduler::RoutineScheduler(const Time& time) : _time(time) {}

RoutineScheduler::~RoutineScheduler()
{
    StopEverything();
}

RoutineHandle RoutineScheduler::Start(Behaviour& host, Routine routine)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    if (!routine.IsValid())
        return {};
    if (!host.GetGameObject().ActiveInHierarchy())
    {
        Log::Error("[RoutineScheduler] Routine couldn't be started because '{}' is inactive",
                   host.GetGameObject().GetName());
        return {};
    }
    auto state = std::make_unique<RoutineState>();
    state->Id = ++_nextId;
    state->Host = &host;
    state->HostLife = host.LifeToken();
    // The state owns the frame from here on; Release leaves the parameter empty, so its destructor
    // does not destroy the frame.
    state->Root = routine.Release();
    state->Resume = state->Root;
    state->Scheduler = this;
    state->Root.promise().State = state.get();
    RoutineState& ref = *state;
    _states.push_back(std::move(state));
    // Copied out before the step, because a routine that ends in its first step may be erased by
    // Collect, leaving ref dangling.
    RoutineHandle handle{ref.Id};
    Step(ref);
    Collect();
    return handle;
}

void RoutineScheduler::Step(RoutineState& state)
{
    if (state.StopRequested || !state.Resume)
        return;
    state.Wait = RoutineWait::None;
    // A wait that is over holds nothing: its predicate's captures go now, not at the next wait.
    state.Predicate = nullptr;
    state.Running = true;
    // A count, not a flag, because a running routine may start another one, whose first step then
    // runs inside this one.
    ++_resuming;
    // Resumed through a copy, since the step overwrites state.Resume when it reaches its next
    // wait.
    std::coroutine_handle<> resume = state.Resume;
    resume.resume();
    --_resuming;
    state.Running = false;
    // Only the root's end finishes the routine; the end of a nested one carries on in its parent.
    if (state.Root.done())
        state.StopRequested = true;
}

void RoutineScheduler::OnSuspend(RoutineState& state, std::coroutine_handle<> resume, RoutineWait wait, double seconds,
                                 std::function<bool()> predicate)
{
    state.Resume = resume;
    state.Wait = wait;
    state.WaitFrame = _time.FrameCount();
    state.Predicate = std::move(predicate);
    if (wait == RoutineWait::GameSeconds)
        state.WakeTime = _time.GameTime() + seconds;
    else if (wait == RoutineWait::RealSeconds)
        state.WakeTime = _time.RealtimeSinceStartupAsDouble() + seconds;
}

// A handle that matches nothing is ignored. Ids start at 1, so a default handle, with id 0, never
// matches.
void RoutineScheduler::Stop(RoutineHandle handle)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    for (auto& state : _states)
        if (state->Id == handle.Id)
            state->StopRequested = true;
    Collect();
}

void RoutineScheduler::StopAll(const Behaviour& host)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    bool any = false;
    for (auto& state : _states)
        if (state->Host == &host)
        {
            state->StopRequested = true;
            any = true;
        }
    if (any)
        Collect();
}

void RoutineScheduler::StopEverything()
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    for (auto& state : _states)
        state->StopRequested = true;
    Collect();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const
{
    return std::any_of(_states.begin(), _states.end(),
                       [&](const auto& s) { return s->Id == handle.Id && !s->StopRequested; });
}

void RoutineScheduler::Collect()
{
    // A routine that is running right now is torn down once its step has returned.
    if (_resuming > 0)
        return;
    for (size_t i = 0; i < _states.size();)
    {
        RoutineState& state = *_states[i];
        if (state.StopRequested && !state.Running)
        {
            // Taken out of the list before the frame is destroyed, because destructors of the
            // routine's locals may call back into the scheduler and change _states. The index
            // stays put, as the next entry has moved into this position.
            std::unique_ptr<RoutineState> owned = std::move(_states[i]);
            _states.erase(_states.begin() + static_cast<std::ptrdiff_t>(i));
            if (owned->Root)
                owned->Root.destroy();
        }
        else
            ++i;
    }
}

bool RoutineScheduler::CheckPredicate(RoutineState& state)
{
    bool holds = false;
    // A predicate that throws ends its routine, as a throw in the routine's own body would.
    if (!CallbackGuard::Run(*state.Host, "A routine's wait predicate", [&] { holds = state.Predicate(); }))
        state.StopRequested = true;
    return holds;
}

// The argument names the sweep, not the kind of wait: the NextFrame sweep also serves timed and
// predicate waits.
void RoutineScheduler::ResumeWhere(RoutineWait wait)
{
    // Routines started during this sweep wait for the next one.
    size_t count = _states.size();
    int64_t frame = _time.FrameCount();
    for (size_t i = 0; i < count && i < _states.size(); ++i)
    {
        RoutineState& state = *_states[i];
        if (state.StopRequested)
            continue;
        // Checked before anything touches Host, which is a raw pointer and dangles once the host
        // is gone.
        if (state.HostLife.expired())
        {
            state.StopRequested = true;
            continue;
        }
        bool due = false;
        switch (state.Wait)
        {
        case RoutineWait::NextFrame:
            // A wait begun on frame 10 is not due in frame 10's sweep, even if the routine started
            // just before it; it is due from frame 11.
            due = wait == RoutineWait::NextFrame && state.WaitFrame < frame;
            break;
        case RoutineWait::GameSeconds:
            // With 0.5 seconds awaited at game time 12.0, the wake time is 12.5 and the first
            // sweep at or after it resumes the routine. There is no frame check, so a wait of zero
            // can end in the same frame.
            due = wait == RoutineWait::NextFrame && _time.GameTime() >= state.WakeTime;
            break;
        case RoutineWait::RealSeconds:
            due = wait == RoutineWait::NextFrame && _time.RealtimeSinceStartupAsDouble() >= state.WakeTime;
            break;
        case RoutineWait::Predicate:
            // The frame check comes first, so the predicate is not called again on the frame where
            // await_ready already found it unmet.
            due = wait == RoutineWait::NextFrame && state.WaitFrame < frame && state.Predicate && CheckPredicate(state);
            break;
        case RoutineWait::EndOfFrame:
            due = wait == RoutineWait::EndOfFrame;
            break;
        case RoutineWait::FixedUpdate:
            due = wait == RoutineWait::FixedUpdate;
            break;
        // No wait is recorded, as while the routine's own step is still on the stack; resuming it
        // then would be invalid.
        case RoutineWait::None:
            break;
        }
        if (due)
            Step(state);
    }
    Collect();
}

void RoutineScheduler::ResumeFrame()
{
    ResumeWhere(RoutineWait::NextFrame);
}

void RoutineScheduler::ResumeFixed()
{
    ResumeWhere(RoutineWait::FixedUpdate);
}

void RoutineScheduler::ResumeEndOfFrame()
{
    ResumeWhere(RoutineWait::EndOfFrame);
}

} // namespace Engine
