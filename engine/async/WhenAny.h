#pragma once
// A task that completes with the first of the given tasks to end, whichever way it ended; it
// never faults itself (await the winner to read its outcome). Compare the winner with the
// inputs by ==. The others keep running. No tasks: faults with std::invalid_argument.
// Main thread only; the winner may be found on any thread, the awaiter resumes on its own.

#include "engine/async/Task.h"

#include <stdexcept>
#include <vector>

namespace Engine
{

template <typename T> Task<Task<T>> WhenAny(std::vector<Task<T>> tasks)
{
    if (tasks.empty())
        return Task<Task<T>>::FromException(std::invalid_argument("[Task] WhenAny needs at least one task"));
    auto winner = std::make_shared<Detail::TaskState<Task<T>>>();
    for (const Task<T>& task : tasks)
    {
        if (!task.IsValid())
            continue;
        // Each callback lives in its task's state, so it holds that state only weakly.
        using Held = typename Task<T>::HeldState;
        std::weak_ptr<Held> weak = task.State();
        task.State()->OnCompleted(
            [winner, weak]
            {
                if (auto state = weak.lock())
                    winner->TrySetResult(Task<T>(std::move(state)));
            });
    }
    return Task<Task<T>>(std::move(winner));
}

template <typename... Ts> Task<Task<>> WhenAny(Task<Ts>... tasks)
{
    return WhenAny(std::vector<Task<>>{Task<>(tasks)...});
}

} // namespace Engine
