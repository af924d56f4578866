#pragma once
// An asynchronous counting semaphore: WaitAsync completes once a permit is taken, without
// blocking a thread; Release hands the permit to the oldest waiter still waiting. Used to let
// one download (or any limited work) run at a time. Owned by the feature that limits the work;
// thread-safe. Waiters still waiting when it is destroyed are never completed.

#include "engine/async/CancellationToken.h"
#include "engine/async/CancellationTokenRegistration.h"
#include "engine/async/Task.h"

#include <climits>
#include <deque>
#include <memory>
#include <mutex>

namespace Engine
{

class AsyncSemaphore
{
public:
    // Starts with `initialCount` free permits; Release beyond `maximumCount` is an error.
    explicit AsyncSemaphore(int initialCount, int maximumCount = INT_MAX);
    AsyncSemaphore(const AsyncSemaphore&) = delete;
    AsyncSemaphore& operator=(const AsyncSemaphore&) = delete;

    int CurrentCount() const;
    // Completes at once when a permit is free. A cancelled token ends the wait with a
    // TaskCanceledException and takes no permit.
    Task<> WaitAsync(CancellationToken token = {});
    // Takes a free permit if there is one.
    bool TryWait();
    // Returns a permit; throws std::logic_error past the maximum count.
    void Release();

private:
    struct Waiter
    {
        std::shared_ptr<Detail::TaskState<void>> State;
        CancellationTokenRegistration Registration;
    };

    mutable std::mutex _mutex;
    int _count;
    int _maximum;
    std::deque<std::shared_ptr<Waiter>> _waiters;
};

} // namespace Engine
