/*
 * Runs an RPC through the executor and turns its outcome, cancellation apart, into a Response.
 * SendRequest awaits Execute, which hands the executor a callable; each run of that callable
 * enters RpcAsync, which reads the session and calls the client. A failure, whether carried in the
 * executor's response or thrown, is gathered into one exception pointer, then logged and returned.
 */
#include "Server/Services/Server/RpcService.h"

#include "BackendKit/Logger/ILogger.h"
#include "Server/Core/SessionManager.h"

#include "engine/core/error/Exception.h"
#include "platform/gameserver/IGameServerClient.h"

namespace Skyvarn::Server::Core
{

namespace
{
// An exception_ptr can be inspected only by rethrowing it, and it must not be null. The catch-all
// covers thrown values not derived from std::exception.
std::string ExceptionMessageOf(const std::exception_ptr& error)
{
    try
    {
        std::rethrow_exception(error);
    }
    catch (const std::exception& caught)
    {
        return caught.what();
    }
    catch (...)
    {
        return "unknown error";
    }
}
} // namespace

RpcService::RpcService(std::shared_ptr<Zandori::Omnira::Logger::ILogger> logger,
                       std::shared_ptr<Platform::IGameServerClient> client,
                       std::shared_ptr<Zandori::Omnira::Core::RpcExecutor> rpcExecutor, SessionManager& sessionManager,
                       Engine::CancellationToken cancellationToken)
    : _logger(std::move(logger)), _client(std::move(client)), _rpcExecutor(std::move(rpcExecutor)),
      _sessionManager(&sessionManager), _cancellationToken(std::move(cancellationToken))
{
}

Engine::Task<Platform::RpcResult> RpcService::RpcAsync(std::string endpoint, std::optional<RpcPayload> payload)
{
    // Read at each attempt, so a retry after a new login uses the new session.
    Platform::IGameServerClient::SessionPtr session = _sessionManager->Session();
    std::optional<std::string> json;
    // A missing payload goes out as nullopt, not as an empty text.
    if (payload)
        json = payload->ToJsonText();
    Engine::Task<Platform::RpcResult> call =
        _client->RpcAsync(session, endpoint, json, std::nullopt, _cancellationToken);
    Platform::RpcResult result = co_await call;
    co_return result;
}

Engine::Task<RpcService::Response<Platform::RpcResult>> RpcService::Execute(const std::string& endpoint,
                                                                            const std::optional<RpcPayload>& payload)
{
    // Endpoint and payload are captured by value, because the callable may run after the caller's
    // references have gone and more than once. The service itself is captured as a raw pointer, so
    // it must outlive the call.
    std::function<Engine::Task<Platform::RpcResult>()> attempt = [this, endpoint, payload]()
    { return RpcAsync(endpoint, payload); };
    return _rpcExecutor->Execute<Platform::RpcResult>(std::move(attempt));
}

Engine::Task<RpcService::Response<>> RpcService::SendRequest(std::string endpoint, std::optional<RpcPayload> payload)
{
    std::exception_ptr failure;
    try
    {
        Engine::Task<Response<Platform::RpcResult>> executing = Execute(endpoint, payload);
        Response<Platform::RpcResult> result = co_await executing;
        // A cancellation that arrived while the executor ran wins over its result, even a success:
        // the task ends cancelled and nothing is logged here.
        _cancellationToken.ThrowIfCancellationRequested();
        if (!result.Failed())
            co_return Response<>();
        failure = result.Exception();
    }
    catch (const Engine::OperationCanceledException&)
    {
        // Caught ahead of the catch-all, which would otherwise log the cancellation and return it
        // as a failed response.
        throw;
    }
    catch (...)
    {
        failure = std::current_exception();
    }
    LogError(endpoint, payload, failure);
    co_return Response<>(failure);
}

void RpcService::LogError(const std::string& endpoint, const std::optional<RpcPayload>& payload,
                          const std::exception_ptr& exception)
{
    std::string line = "RPC Failed (" + endpoint + ")";
    if (payload)
        line += ", payload:\n" + payload->Text;
    // Unlike the kit's handler, the message alone.
    line += "\nException:\n" + ExceptionMessageOf(exception);
    _logger->Error(line);
}

} // namespace Skyvarn::Server::Core
