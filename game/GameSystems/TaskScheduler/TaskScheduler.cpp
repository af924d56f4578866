#include "GameSystems/TaskScheduler/TaskScheduler.h"

#include "engine/core/Log.h"

#include <utility>

void TaskScheduler::PushAction(std::function<void()> action)
{
    if (!action)
    {
        Engine::Log::Error("[TaskScheduler] An empty action was pushed and dropped");
        return;
    }
    _actionsQueue.push_back(std::move(action));
}

void TaskScheduler::FixedTick()
{
    if (_actionsQueue.empty())
        return;
    // Out of the queue before it runs, so an action that pushes another goes behind the rest.
    std::function<void()> action = std::move(_actionsQueue.front());
    _actionsQueue.pop_front();
    action();
}
