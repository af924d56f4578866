/*
 * Collects callables from any thread and runs them in posting order, swapping two vectors at each
 * drain.
 */
#include "engine/core/MainThreadDispatcher.h"

#include "engine/core/CallbackGuard.h"
#include "engine/core/MainThread.h"

namespace Engine
{

void MainThreadDispatcher::Post(std::function<void()> work)
{
    std::lock_guard lock(_mutex);
    _queue.push_back(std::move(work));
}

void MainThreadDispatcher::Drain()
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    {
        // The lock covers only the swap, so work that calls Post while running cannot deadlock.
        std::lock_guard lock(_mutex);
        _running.swap(_queue);
    }
    for (auto& work : _running)
        CallbackGuard::Run("MainThreadDispatcher", "Posted work", work);
    _running.clear();
}

size_t MainThreadDispatcher::PendingCount() const
{
    std::lock_guard lock(_mutex);
    return _queue.size();
}

} // namespace Engine
