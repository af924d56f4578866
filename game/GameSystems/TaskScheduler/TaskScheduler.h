#pragma once
// Spreads bursts of heavy work over physics steps: callers push actions, and at most one of them runs per
// physics step, oldest first. Made and ticked by the container of the context it is bound in (its
// per-physics-step tick list); pending actions are dropped with the context. Main thread only (not locked).

#include "engine/di/Lifecycle.h"

#include <deque>
#include <functional>

class TaskScheduler final : public Engine::IFixedTickable
{
public:
    using Interfaces = Engine::TypeList<Engine::IFixedTickable>;

    // Appends to the end of the queue; an empty action is logged and dropped.
    void PushAction(std::function<void()> action);
    // Runs the oldest pending action, if any. An action pushed by it waits behind everything already queued.
    void FixedTick() override;

    int PendingCount() const { return static_cast<int>(_actionsQueue.size()); }

private:
    std::deque<std::function<void()>> _actionsQueue;
};
