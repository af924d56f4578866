#pragma once
// Runs the frame routines of all behaviours. The frame loop calls the Resume* methods at the
// points of the frame each wait names; a routine is resumed only from those points or from its
// start. Stopping destroys the routine's frames, nested ones included; a routine that stops
// itself (or whose host is destroyed while it runs) is torn down when its step returns.
// Owned by the Runtime; main thread only.

#include "engine/core/Routine.h"

#include <memory>
#include <vector>

namespace Engine
{

class Behaviour;
class Time;

struct RoutineState
{
    uint64_t Id = 0;
    Behaviour* Host = nullptr;
    std::weak_ptr<void> HostLife;
    Routine::Handle Root;
    std::coroutine_handle<> Resume;
    RoutineWait Wait = RoutineWait::None;
    double WakeTime = 0.0;
    int64_t WaitFrame = 0;
    std::function<bool()> Predicate;
    RoutineScheduler* Scheduler = nullptr;
    bool Running = false;
    bool StopRequested = false;
};

class RoutineScheduler
{
public:
    explicit RoutineScheduler(const Time& time);
    ~RoutineScheduler();

    RoutineHandle Start(Behaviour& host, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(const Behaviour& host);
    void StopEverything();
    bool IsRunning(RoutineHandle handle) const;
    size_t ActiveCount() const { return _states.size(); }

    // After the Update pass: next-frame, timed and predicate waits.
    void ResumeFrame();
    // After each physics step.
    void ResumeFixed();
    // After rendering.
    void ResumeEndOfFrame();

    // Called by the waits when a routine suspends.
    void OnSuspend(RoutineState& state, std::coroutine_handle<> resume, RoutineWait wait, double seconds,
                   std::function<bool()> predicate);

private:
    void Step(RoutineState& state);
    bool CheckPredicate(RoutineState& state);
    void Collect();
    void ResumeWhere(RoutineWait wait);

    const Time& _time;
    std::vector<std::unique_ptr<RoutineState>> _states;
    uint64_t _nextId = 0;
    int _resuming = 0;
};

} // namespace Engine
