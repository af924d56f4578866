/*
 * Holds a task's outcome and the continuations waiting for it. The TrySet methods first claim the
 * task, which picks one winner, then Publish stores the outcome and runs the waiters. Between
 * these steps the status still reads Running, so new waiters keep joining the list. Callbacks and
 * resumed coroutines run outside _mutex, because they may call back into the same state. _observed
 * records that someone has seen the outcome and keeps a fault from being logged again.
 */
#include "engine/async/TaskState.h"

#include "engine/async/OperationCanceledException.h"
#include "engine/async/TaskCanceledException.h"
#include "engine/core/Log.h"

#include <stdexcept>

namespace Engine::Detail
{

TaskStateBase::~TaskStateBase()
{
    if (_status == TaskStatus::Faulted && !_observed)
        Log::Error("[Task] Unobserved task fault: {}", Describe(_error));
}

TaskStatus TaskStateBase::Status() const
{
    std::lock_guard lock(_mutex);
    return _status;
}

bool TaskStateBase::AddContinuation(std::coroutine_handle<> waiting, std::shared_ptr<TaskContext> context)
{
    std::lock_guard lock(_mutex);
    // Tested under the lock that Publish takes to change the status, so a waiter either joins
    // before the list is swapped out or gets false here. On false, Task's await_suspend does not
    // suspend and the coroutine carries on at once.
    if (_status != TaskStatus::Running)
        return false;
    _continuations.push_back({waiting, {}, std::move(context)});
    return true;
}

void TaskStateBase::OnCompleted(std::function<void()> callback, std::shared_ptr<TaskContext> context)
{
    {
        std::lock_guard lock(_mutex);
        if (_status == TaskStatus::Running)
        {
            _continuations.push_back({{}, std::move(callback), std::move(context)});
            return;
        }
    }
    // Already finished: the callback runs now, or is posted if its context belongs to another
    // thread. The lock is released by then, as Forget's callback takes it again.
    Continuation now{{}, std::move(callback), std::move(context)};
    Run(now);
}

bool TaskStateBase::TryClaim()
{
    std::lock_guard lock(_mutex);
    if (_claimed)
        return false;
    // If two threads try to complete the task together, the first to get the lock sets this and
    // returns true; the second gets false and its outcome is discarded.
    _claimed = true;
    return true;
}

bool TaskStateBase::TrySetException(std::exception_ptr error)
{
    // A faulted task needs a non-null error, since RethrowIfFailed would otherwise return as if
    // the task had succeeded.
    if (!error)
        error = std::make_exception_ptr(std::runtime_error("unknown error"));
    if (!TryClaim())
        return false;
    Publish(IsCancellation(error) ? TaskStatus::Canceled : TaskStatus::Faulted, error, false);
    return true;
}

bool TaskStateBase::TrySetCanceled(std::exception_ptr error)
{
    if (!TryClaim())
        return false;
    Publish(TaskStatus::Canceled, error ? error : std::make_exception_ptr(TaskCanceledException()), false);
    return true;
}

bool TaskStateBase::TrySetCompleted()
{
    if (!TryClaim())
        return false;
    Publish(TaskStatus::Completed, {}, false);
    return true;
}

std::coroutine_handle<> TaskStateBase::Publish(TaskStatus status, std::exception_ptr error, bool allowTransfer)
{
    std::vector<Continuation> continuations;
    {
        std::lock_guard lock(_mutex);
        _status = status;
        _error = std::move(error);
        // Taking the list in the same locked step as the status change means each continuation is
        // run from here once.
        continuations.swap(_continuations);
    }
    // A lone coroutine that may resume on this thread is returned for the caller to transfer to,
    // which avoids nesting a resume on the stack. With two waiters, or one bound to another
    // thread, each goes through Run and the caller gets a no-op handle.
    if (allowTransfer && continuations.size() == 1 && continuations[0].Waiting &&
        (!continuations[0].Context || continuations[0].Context->IsMainThread()))
        return continuations[0].Waiting;
    for (auto& continuation : continuations)
        Run(continuation);
    return std::noop_coroutine();
}

void TaskStateBase::Run(Continuation& continuation)
{
    std::function<void()> work;
    if (continuation.Waiting)
        work = [waiting = continuation.Waiting] { waiting.resume(); };
    else
        work = [callback = std::move(continuation.Callback)]
        {
            try
            {
                callback();
            }
            catch (const std::exception& e)
            {
                Log::Error("[Task] A completion callback threw: {}", e.what());
            }
        };
    if (!continuation.Context || continuation.Context->IsMainThread())
        work();
    else if (!continuation.Context->Post(std::move(work)))
        Log::Warning("[Task] A continuation was dropped because its runtime has shut down");
}

std::exception_ptr TaskStateBase::Exception()
{
    std::lock_guard lock(_mutex);
    _observed = true;
    return _status == TaskStatus::Faulted || _status == TaskStatus::Canceled ? _error : nullptr;
}

void TaskStateBase::RethrowIfFailed()
{
    std::exception_ptr error;
    {
        std::lock_guard lock(_mutex);
        if (_status == TaskStatus::Running)
            throw std::logic_error("[Task] The result of a running task was read");
        // Set only after the running check, so reading too early does not silence a later fault.
        _observed = true;
        error = _error;
    }
    if (error)
        std::rethrow_exception(error);
}

void TaskStateBase::Forget()
{
    // Runs on the completing thread: logging needs no main thread.
    OnCompleted(
        [this]
        {
            std::exception_ptr error;
            {
                std::lock_guard lock(_mutex);
                if (_status != TaskStatus::Faulted || _observed)
                    return;
                // Marked before logging, so the destructor does not report the same fault a second
                // time.
                _observed = true;
                error = _error;
            }
            Log::Error("[Task] A fire-and-forget task faulted: {}", Describe(error));
        });
}

bool TaskStateBase::IsCancellation(const std::exception_ptr& error)
{
    if (!error)
        return false;
    try
    {
        // An exception_ptr does not reveal its type, so it is rethrown and sorted by the handlers.
        // TaskCanceledException matches the first one through its base class.
        std::rethrow_exception(error);
    }
    catch (const OperationCanceledException&)
    {
        return true;
    }
    catch (...)
    {
        return false;
    }
}

std::string TaskStateBase::Describe(const std::exception_ptr& error)
{
    if (!error)
        return "no error";
    try
    {
        std::rethrow_exception(error);
    }
    catch (const std::exception& e)
    {
        return e.what();
    }
    catch (...)
    {
        return "unknown exception";
    }
}

} // namespace Engine::Detail
