/*
 * Routes work to a runtime's main thread through its dispatcher until Detach clears the pointer.
 * The thread's current context is held weakly, so Current gives null once its owners have let it
 * go.
 */
#include "engine/async/TaskContext.h"

#include "engine/core/MainThreadDispatcher.h"

namespace Engine
{

namespace
{
thread_local std::weak_ptr<TaskContext> t_current;
}

TaskContext::TaskContext(MainThreadDispatcher& dispatcher)
    : _mainThread(std::this_thread::get_id()), _dispatcher(&dispatcher)
{
}

bool TaskContext::Post(std::function<void()> work)
{
    // Held across the dispatcher call, so once Detach returns no Post is still using the
    // dispatcher.
    std::lock_guard lock(_mutex);
    if (_dispatcher == nullptr)
        return false;
    _dispatcher->Post(std::move(work));
    return true;
}

bool TaskContext::RunOrPost(std::function<void()> work)
{
    if (IsMainThread())
    {
        // This path ignores the dispatcher, so it works and returns true even after Detach.
        work();
        return true;
    }
    return Post(std::move(work));
}

void TaskContext::Detach()
{
    std::lock_guard lock(_mutex);
    _dispatcher = nullptr;
}

bool TaskContext::IsDetached() const
{
    std::lock_guard lock(_mutex);
    return _dispatcher == nullptr;
}

std::shared_ptr<TaskContext> TaskContext::Current()
{
    return t_current.lock();
}

std::weak_ptr<TaskContext> TaskContext::SetCurrent(std::weak_ptr<TaskContext> context)
{
    std::weak_ptr<TaskContext> previous = std::move(t_current);
    t_current = std::move(context);
    return previous;
}

} // namespace Engine
