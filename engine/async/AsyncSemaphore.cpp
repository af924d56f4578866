/*
 * A permit is either counted in _count or handed straight to a queued waiter; Release raises
 * _count only when no waiter in the queue can take it. Grants and cancellation compete for the
 * waiter's task state, and a grant counts only if its claim succeeds. The mutex guards the count
 * and the queue, while tasks are completed after it is released.
 */
#include "engine/async/AsyncSemaphore.h"

#include <algorithm>
#include <stdexcept>

namespace Engine
{

AsyncSemaphore::AsyncSemaphore(int initialCount, int maximumCount)
    : _count(std::max(0, initialCount)), _maximum(std::max(1, maximumCount))
{
    // Runs after both clamps: 5 permits with a maximum of 3 start as 3, and -2 with a maximum of 0
    // starts as 0 of 1.
    _count = std::min(_count, _maximum);
}

int AsyncSemaphore::CurrentCount() const
{
    std::lock_guard lock(_mutex);
    return _count;
}

bool AsyncSemaphore::TryWait()
{
    std::lock_guard lock(_mutex);
    if (_count == 0)
        return false;
    --_count;
    return true;
}

Task<> AsyncSemaphore::WaitAsync(CancellationToken token)
{
    if (token.IsCancellationRequested())
        return Task<>::FromCanceled();
    if (TryWait())
        return Task<>::CompletedTask();
    auto waiter = std::make_shared<Waiter>();
    waiter->State = std::make_shared<Detail::TaskState<void>>();
    // Registered before it is queued, so Release only ever sees finished waiters. A cancelled
    // waiter stays queued until Release passes over it.
    waiter->Registration = token.Register(
        [weak = std::weak_ptr(waiter->State)]
        {
            if (auto state = weak.lock())
                state->TrySetCanceled();
        });
    bool grantedNow = false;
    {
        std::lock_guard lock(_mutex);
        // A permit may have come back meanwhile.
        if (_count > 0 && waiter->State->TryClaim())
        {
            --_count;
            grantedNow = true;
        }
        else
            _waiters.push_back(waiter);
    }
    if (grantedNow)
    {
        waiter->Registration.Dispose();
        waiter->State->Publish(TaskStatus::Completed, {}, false);
    }
    return Task<>(waiter->State);
}

void AsyncSemaphore::Release()
{
    std::shared_ptr<Waiter> granted;
    {
        std::lock_guard lock(_mutex);
        while (!_waiters.empty() && !granted)
        {
            std::shared_ptr<Waiter> next = std::move(_waiters.front());
            _waiters.pop_front();
            // The claim fails for a waiter already cancelled; it is dropped and the loop goes on,
            // so the permit isn't spent on a finished task.
            if (next->State->TryClaim())
                granted = std::move(next);
        }
        if (!granted)
        {
            if (_count >= _maximum)
                throw std::logic_error("[AsyncSemaphore] Released more permits than its maximum count");
            ++_count;
            return;
        }
    }
    // Outside the lock, because code resumed by the completion may call this semaphore again and
    // std::mutex is not recursive.
    granted->Registration.Dispose();
    granted->State->Publish(TaskStatus::Completed, {}, false);
}

} // namespace Engine
