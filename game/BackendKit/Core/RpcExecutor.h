#pragma once
// Runs one server call with a single recovery step: on any failure of the call it runs the retry
// task (a session restore) and, only when that succeeded, the call once more. Every outcome is a
// Response: a failing call, a call function that throws or gives no task, and a retry task that
// throws all end as failed results. Keeps no state between calls. Main thread.

#include "BackendKit/Utility/Responses/Response.h"
#include "engine/async/Task.h"
#include "engine/core/error/Exception.h"

#include <functional>
#include <memory>

namespace Zandori::Omnira::Logger
{
class ILogger;
}

namespace Zandori::Omnira::Core
{

class RpcExecutor
{
public:
    using RetryTask = std::function<Engine::Task<Utility::Responses::Response<>>()>;

    RpcExecutor(RetryTask retryTask, std::shared_ptr<Logger::ILogger> logger);

    Engine::Task<Utility::Responses::Response<>> Execute(std::function<Engine::Task<>()> task);
    template <typename T> Engine::Task<Utility::Responses::Response<T>> Execute(std::function<Engine::Task<T>()> task)
    {
        Engine::Task<Utility::Responses::Response<T>> first = Send<T>(task);
        Utility::Responses::Response<T> response = co_await first;
        if (!response.Failed())
            co_return response;
        Engine::Task<Utility::Responses::Response<>> retrying = RunRetryTask();
        Utility::Responses::Response<> retry = co_await retrying;
        if (retry.Failed())
            co_return Utility::Responses::Response<T>(GetRetryException(response, retry));
        Engine::Task<Utility::Responses::Response<T>> second = Send<T>(task);
        co_return co_await second;
    }

private:
    template <typename T>
    static Engine::Task<Utility::Responses::Response<T>> Send(std::function<Engine::Task<T>()> task)
    {
        std::exception_ptr failure;
        try
        {
            if (!task)
                throw std::bad_function_call();
            Engine::Task<T> running = task();
            if constexpr (std::is_void_v<T>)
            {
                co_await running;
                co_return Utility::Responses::Response<>();
            }
            else
            {
                T result = co_await running;
                co_return Utility::Responses::Response<T>(std::move(result));
            }
        }
        catch (...)
        {
            failure = std::current_exception();
        }
        co_return Utility::Responses::Response<T>(failure);
    }

    // The retry task's outcome; a retry task that throws counts as a failed one.
    Engine::Task<Utility::Responses::Response<>> RunRetryTask();
    std::exception_ptr GetRetryException(const Utility::Responses::IResponse& response,
                                         const Utility::Responses::IResponse& retryTaskResponse);

    RetryTask _retryTask;
    std::shared_ptr<Logger::ILogger> _logger;
};

} // namespace Zandori::Omnira::Core
