#pragma once
// A task that ends when all the given tasks have ended. It faults with the first fault (in
// the order given) if any task faulted, else ends cancelled if any was cancelled, else
// completes (with the results in order, for tasks of one result type). Every fault counts as
// observed. No tasks: completes at once. Main thread only.

#include "engine/async/Task.h"

#include <vector>

namespace Engine
{

Task<> WhenAll(std::vector<Task<>> tasks);

template <typename T>
requires(!std::is_void_v<T>) Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks)
{
    // Named, not built in the co_await: see the note on temporaries in Task.h.
    Task<> all = WhenAll(std::vector<Task<>>(tasks.begin(), tasks.end()));
    co_await all;
    std::vector<T> results;
    results.reserve(tasks.size());
    for (const Task<T>& task : tasks)
        results.push_back(task.Result());
    co_return results;
}

template <typename... Ts> Task<> WhenAll(Task<Ts>... tasks)
{
    return WhenAll(std::vector<Task<>>{Task<>(tasks)...});
}

} // namespace Engine
