#pragma once
// The shared outcome of one task: status, value or exception, and what runs when it completes.
// Task handles, the coroutine that produces the task, completion sources and awaiters share
// it by pointer; it outlives the coroutine frame, which frees itself when its body ends.
// Completion may happen on any thread. Each continuation runs on the context it was registered
// with: inline when that is the completing thread (or no context was given), otherwise posted
// to that context's main thread. A fault nobody looked at is logged once, when the last
// reference goes away.

#include "engine/async/TaskContext.h"
#include "engine/async/TaskStatus.h"

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Engine::Detail
{

class TaskStateBase
{
public:
    TaskStateBase() = default;
    TaskStateBase(const TaskStateBase&) = delete;
    TaskStateBase& operator=(const TaskStateBase&) = delete;
    virtual ~TaskStateBase();

    TaskStatus Status() const;
    bool IsDone() const { return Status() != TaskStatus::Running; }

    // Registers a coroutine to resume on completion; false when already complete (the caller
    // then continues at once).
    bool AddContinuation(std::coroutine_handle<> waiting, std::shared_ptr<TaskContext> context);
    // Runs `callback` after completion, on `context` (null: on the completing thread); runs it
    // now, inside this call, when the task is already complete.
    void OnCompleted(std::function<void()> callback, std::shared_ptr<TaskContext> context = {});

    // Completion. The Try forms return false when the task already left Running. An exception
    // of the cancellation kind ends the task cancelled, any other faulted.
    bool TrySetException(std::exception_ptr error);
    // `error` defaults to a TaskCanceledException.
    bool TrySetCanceled(std::exception_ptr error = {});
    bool TrySetCompleted();

    // Claims the right to complete; the winner stores its outcome, then calls Publish.
    bool TryClaim();
    // Publishes the outcome and runs or posts the continuations. With `allowTransfer`, a single
    // coroutine continuation that would run inline is returned instead, for the caller to
    // resume by symmetric transfer; otherwise returns a no-op handle.
    std::coroutine_handle<> Publish(TaskStatus status, std::exception_ptr error, bool allowTransfer);

    // Reading the outcome marks a fault as observed.
    std::exception_ptr Exception();
    // Throws the fault or cancellation; throws std::logic_error while still running.
    void RethrowIfFailed();
    // Logs the fault (if any) when the task ends instead of waiting for the last reference.
    void Forget();

    static bool IsCancellation(const std::exception_ptr& error);
    static std::string Describe(const std::exception_ptr& error);

private:
    struct Continuation
    {
        std::coroutine_handle<> Waiting;
        std::function<void()> Callback;
        std::shared_ptr<TaskContext> Context;
    };
    static void Run(Continuation& continuation);

    mutable std::mutex _mutex;
    TaskStatus _status = TaskStatus::Running;
    bool _claimed = false;
    bool _observed = false;
    std::exception_ptr _error;
    std::vector<Continuation> _continuations;
};

template <typename T> class TaskState : public TaskStateBase
{
public:
    template <typename U> bool TrySetResult(U&& value)
    {
        if (!TryClaim())
            return false;
        _value.emplace(std::forward<U>(value));
        Publish(TaskStatus::Completed, {}, false);
        return true;
    }

    // Completion of a coroutine body, in two steps around freeing its frame: Store claims the
    // task and takes the value out of the frame, Finish publishes.
    bool Store(std::exception_ptr& error, std::optional<T>& pending)
    {
        if (!TryClaim())
            return false;
        if (!error)
            _value = std::move(pending);
        return true;
    }
    std::coroutine_handle<> Finish(const std::exception_ptr& error)
    {
        if (error)
            return Publish(IsCancellation(error) ? TaskStatus::Canceled : TaskStatus::Faulted, error, true);
        return Publish(TaskStatus::Completed, {}, true);
    }

    const T& Result()
    {
        RethrowIfFailed();
        return *_value;
    }
    // For move-only results, which can be taken once.
    T TakeResult()
    {
        RethrowIfFailed();
        return std::move(*_value);
    }

private:
    std::optional<T> _value;
};

template <> class TaskState<void> : public TaskStateBase
{
public:
    std::coroutine_handle<> Finish(std::exception_ptr error)
    {
        if (!TryClaim())
            return std::noop_coroutine();
        if (error)
            return Publish(IsCancellation(error) ? TaskStatus::Canceled : TaskStatus::Faulted, error, true);
        return Publish(TaskStatus::Completed, {}, true);
    }
};

} // namespace Engine::Detail
