/*
 * Runs a call, and on failure the retry task followed by the same call again, so a call is sent at
 * most twice. Exceptions are turned into failed responses at each step, which lets the sequence
 * branch on Failed() alone. The template overload in the header follows the same path for calls
 * with a result.
 */
#include "BackendKit/Core/RpcExecutor.h"

#include "BackendKit/Logger/ILogger.h"

namespace Zandori::Omnira::Core
{

using Utility::Responses::IResponse;
using Utility::Responses::Response;

RpcExecutor::RpcExecutor(RetryTask retryTask, std::shared_ptr<Logger::ILogger> logger)
    : _retryTask(std::move(retryTask)), _logger(std::move(logger))
{
}

Engine::Task<Response<>> RpcExecutor::Execute(std::function<Engine::Task<>()> task)
{
    Engine::Task<Response<>> first = Send<void>(task);
    Response<> response = co_await first;
    if (!response.Failed())
        co_return response;
    Engine::Task<Response<>> retrying = RunRetryTask();
    Response<> retry = co_await retrying;
    if (retry.Failed())
        co_return Response<>(GetRetryException(response, retry));
    // The function is invoked anew for a fresh task, so it must be callable twice. This outcome is
    // final, failed or not.
    Engine::Task<Response<>> second = Send<void>(task);
    co_return co_await second;
}

Engine::Task<Response<>> RpcExecutor::RunRetryTask()
{
    std::exception_ptr failure;
    try
    {
        // Thrown inside the try, so an empty retry task ends as a failed response like one that
        // throws.
        if (!_retryTask)
            throw std::bad_function_call();
        Engine::Task<Response<>> running = _retryTask();
        Response<> result = co_await running;
        co_return result;
    }
    catch (...)
    {
        failure = std::current_exception();
    }
    co_return Response<>(failure);
}

// Joins both errors into one text, the retry task's first, logs it and wraps it in a plain
// Engine::Exception. The original exception types are gone from here on; only their text remains.
std::exception_ptr RpcExecutor::GetRetryException(const IResponse& response, const IResponse& retryTaskResponse)
{
    std::string message = "[Retry task exception] \n " + Engine::Exception::FullText(retryTaskResponse.Exception()) +
                          " \n" + "[Task exception] \n " + Engine::Exception::FullText(response.Exception());
    _logger->Error(message);
    return std::make_exception_ptr(Engine::Exception(message));
}

} // namespace Zandori::Omnira::Core
