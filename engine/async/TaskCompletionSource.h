#pragma once
// The producer side of a task that is not a coroutine: callbacks, worker threads and plugin
// replies complete it. The first outcome wins; Set* throw std::logic_error when the task is
// already complete, TrySet* return false instead. Copies share the same task, so a copy may be
// handed to another thread; completing from a worker thread resumes awaiters on their main
// thread in a later frame, completing on the main thread resumes them inside the Set call.
// A source dropped without an outcome leaves its task running forever.

#include "engine/async/Task.h"

#include <exception>
#include <memory>
#include <stdexcept>
#include <type_traits>

namespace Engine
{

template <typename T = void> class TaskCompletionSource
{
public:
    using StateType = Detail::TaskStateFor<T>;

    TaskCompletionSource() : _state(std::make_shared<StateType>()) {}

    Task<T> GetTask() const { return Task<T>(_state); }

    template <typename U>
    requires(!std::is_void_v<T>) bool TrySetResult(U&& value) const
    {
        return _state->TrySetResult(std::forward<U>(value));
    }
    bool TrySetResult() const requires std::is_void_v<T> { return _state->TrySetCompleted(); }
    template <typename U>
    requires(!std::is_void_v<T>) void SetResult(U&& value) const { Check(TrySetResult(std::forward<U>(value))); }
    void SetResult() const requires std::is_void_v<T> { Check(TrySetResult()); }

    // A cancellation exception given here ends the task cancelled, as a coroutine body would.
    bool TrySetException(std::exception_ptr error) const { return _state->TrySetException(std::move(error)); }
    template <typename E>
    requires(!std::same_as<std::decay_t<E>, std::exception_ptr>) bool TrySetException(E&& error) const
    {
        return TrySetException(std::make_exception_ptr(std::forward<E>(error)));
    }
    template <typename E> void SetException(E&& error) const { Check(TrySetException(std::forward<E>(error))); }

    // Ends the task with a TaskCanceledException.
    bool TrySetCanceled() const { return _state->TrySetCanceled(); }
    void SetCanceled() const { Check(TrySetCanceled()); }

private:
    static void Check(bool set)
    {
        if (!set)
            throw std::logic_error("[TaskCompletionSource] The task was already completed");
    }

    std::shared_ptr<StateType> _state;
};

} // namespace Engine
