#pragma once
// Asynchronous work on C++20 coroutines. A function returning Task<T> (or Task<> for no
// result) starts at once: its body runs inside the call up to its first real suspension.
// It ends completed (a value), faulted (an exception) or cancelled (an
// OperationCanceledException, TaskCanceledException included, escaped the body).
//   co_await task;            waits, then returns the value or rethrows the exception;
//                             an already finished task continues at once
//   task.Forget();            nobody will await it: a fault is logged "[Task] ..." when it ends
// Continuations resume on the awaiting thread's runtime (TaskContext): inline when the
// awaited work finishes on the main thread, otherwise in the next drain of the runtime's
// MainThreadDispatcher, so game code after a co_await is always back on the main thread.
// The coroutine frame frees itself when the body ends, whether or not anyone holds the task;
// a fault that nobody observed is logged once. Task handles are cheap shared references
// (copies refer to the same task) and are main-thread objects; only Task coroutines may
// co_await a task (a Routine waits with WaitUntil on IsCompleted instead).
// GCC 12 destroys a temporary built inside a co_await operand twice, so nothing with a
// destructor that matters (a lambda with captures, a std::function, a string, a container) may
// be built in the co_await expression, the arguments of the awaited call included: call first,
// keep the task in a named local, then `co_await task;`. A task is awaitable as an lvalue, and
// by any number of awaiters.

#include "engine/async/TaskContext.h"
#include "engine/async/TaskState.h"
#include "engine/async/TaskStatus.h"

#include <concepts>
#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace Engine
{

template <typename T = void> class Task;

namespace Detail
{

template <typename T> using TaskStateFor = std::conditional_t<std::is_void_v<T>, TaskState<void>, TaskState<T>>;

struct TaskPromiseBase
{
    std::exception_ptr PendingError;

    std::suspend_never initial_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { PendingError = std::current_exception(); }
};

template <typename T> struct TaskPromise : TaskPromiseBase
{
    std::shared_ptr<TaskState<T>> State = std::make_shared<TaskState<T>>();
    std::optional<T> PendingValue;

    struct FinalAwaiter
    {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<TaskPromise> finished) noexcept
        {
            // Free the frame before continuing others, so nothing waits on our locals.
            TaskPromise& promise = finished.promise();
            std::shared_ptr<TaskState<T>> state = std::move(promise.State);
            std::exception_ptr error = promise.PendingError;
            bool claimed = state->Store(error, promise.PendingValue);
            finished.destroy();
            return claimed ? state->Finish(error) : std::noop_coroutine();
        }
        void await_resume() noexcept {}
    };

    Task<T> get_return_object();
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_value(T value) { PendingValue.emplace(std::move(value)); }
};

template <> struct TaskPromise<void> : TaskPromiseBase
{
    std::shared_ptr<TaskState<void>> State = std::make_shared<TaskState<void>>();

    struct FinalAwaiter
    {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<TaskPromise> finished) noexcept
        {
            TaskPromise& promise = finished.promise();
            std::shared_ptr<TaskState<void>> state = std::move(promise.State);
            std::exception_ptr error = promise.PendingError;
            finished.destroy();
            return state->Finish(error);
        }
        void await_resume() noexcept {}
    };

    Task<void> get_return_object();
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
};

} // namespace Detail

template <typename T> class [[nodiscard]] Task
{
public:
    using promise_type = Detail::TaskPromise<T>;
    using StateType = Detail::TaskStateFor<T>;
    // Task<> refers to any task through the shared base, so it can hold a Task<T> too.
    using HeldState = std::conditional_t<std::is_void_v<T>, Detail::TaskStateBase, StateType>;

    // An empty handle; awaiting it throws std::logic_error.
    Task() = default;
    explicit Task(std::shared_ptr<HeldState> state) : _state(std::move(state)) {}

    // Any task viewed as one without a result.
    operator Task<void>() const requires(!std::is_void_v<T>) { return Task<void>(_state); }

    bool IsValid() const { return _state != nullptr; }
    TaskStatus Status() const { return _state ? _state->Status() : TaskStatus::Running; }
    // True once completed, faulted or cancelled.
    bool IsCompleted() const { return Status() != TaskStatus::Running; }
    bool IsCompletedSuccessfully() const { return Status() == TaskStatus::Completed; }
    bool IsFaulted() const { return Status() == TaskStatus::Faulted; }
    bool IsCanceled() const { return Status() == TaskStatus::Canceled; }
    // The fault or cancellation (null otherwise); marks a fault as observed.
    std::exception_ptr Exception() const { return _state ? _state->Exception() : nullptr; }

    // The value of a completed task; rethrows its fault or cancellation; throws
    // std::logic_error while it runs (this never blocks).
    decltype(auto) Result() const
    {
        if (!_state)
            throw std::logic_error("[Task] The result of an empty task was read");
        if constexpr (std::is_void_v<T>)
            _state->RethrowIfFailed();
        else
            return static_cast<const T&>(_state->Result());
    }

    // Fire-and-forget: a fault is logged when the task ends; cancellation stays quiet.
    void Forget() const
    {
        if (_state)
            _state->Forget();
    }

    static Task FromException(std::exception_ptr error)
    {
        auto state = std::make_shared<StateType>();
        state->TrySetException(std::move(error));
        return Task(std::move(state));
    }
    template <typename E>
    requires(!std::same_as<std::decay_t<E>, std::exception_ptr>) static Task FromException(E&& error)
    {
        return FromException(std::make_exception_ptr(std::forward<E>(error)));
    }
    static Task FromCanceled()
    {
        auto state = std::make_shared<StateType>();
        state->TrySetCanceled();
        return Task(std::move(state));
    }
    template <typename U>
    requires(!std::is_void_v<T>) static Task FromResult(U&& value)
    {
        auto state = std::make_shared<StateType>();
        state->TrySetResult(std::forward<U>(value));
        return Task(std::move(state));
    }
    static Task CompletedTask() requires std::is_void_v<T>
    {
        auto state = std::make_shared<StateType>();
        state->TrySetCompleted();
        return Task(std::move(state));
    }

    struct Awaiter
    {
        std::shared_ptr<HeldState> State;

        bool await_ready() const noexcept { return !State || State->IsDone(); }
        template <typename P>
        requires std::derived_from<P, Detail::TaskPromiseBase>
        bool await_suspend(std::coroutine_handle<P> waiting)
        {
            return State->AddContinuation(waiting, TaskContext::Current());
        }
        T await_resume()
        {
            if (!State)
                throw std::logic_error("[Task] An empty task was awaited");
            if constexpr (std::is_void_v<T>)
                State->RethrowIfFailed();
            else if constexpr (std::is_copy_constructible_v<T>)
                return State->Result();
            else
                return State->TakeResult(); // move-only results go to the first awaiter
        }
    };
    Awaiter operator co_await() const noexcept { return Awaiter{_state}; }

    // The shared state, for the task machinery.
    const std::shared_ptr<HeldState>& State() const { return _state; }

    template <typename U> bool operator==(const Task<U>& other) const
    {
        return static_cast<const void*>(static_cast<Detail::TaskStateBase*>(_state.get())) ==
               static_cast<const void*>(static_cast<Detail::TaskStateBase*>(other.State().get()));
    }

private:
    std::shared_ptr<HeldState> _state;
};

namespace Detail
{
template <typename T> Task<T> TaskPromise<T>::get_return_object()
{
    return Task<T>(State);
}
inline Task<void> TaskPromise<void>::get_return_object()
{
    return Task<void>(State);
}
} // namespace Detail

} // namespace Engine
