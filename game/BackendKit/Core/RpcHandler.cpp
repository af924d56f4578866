/*
 * Sends RPCs with the authenticator's current session and reports the outcome as a response. Both
 * request methods go through Execute, which hands the executor a function that runs RpcAsync once
 * per attempt. Afterwards they check for cancellation, then either return the result or log the
 * failure once, however many attempts were made. The converting variant also turns the reply into
 * the caller's type.
 */
#include "BackendKit/Core/RpcHandler.h"

#include "BackendKit/Core/AuthenticationSystem/IAuthenticator.h"
#include "BackendKit/Logger/ILogger.h"
#include "engine/async/OperationCanceledException.h"
#include "platform/gameserver/IGameServerClient.h"

namespace Zandori::Omnira::Core
{

using Utility::Responses::Response;

// The lambda reads _authenticator through this when a retry runs, not while the handler is being
// built. The logger is copied, not moved, because the executor needs it too.
RpcHandler::RpcHandler(std::shared_ptr<Logger::ILogger> logger, std::shared_ptr<Platform::IGameServerClient> client,
                       std::shared_ptr<AuthenticationSystem::IAuthenticator> authenticator)
    : _logger(logger), _client(std::move(client)), _authenticator(std::move(authenticator)),
      _rpcExecutor([this]() { return _authenticator->RestoreSessionAsync(0, std::chrono::milliseconds::zero()); },
                   logger)
{
}

Engine::Task<Platform::RpcResult> RpcHandler::RpcAsync(std::string endpoint, std::optional<RpcPayload> payload,
                                                       Engine::CancellationToken ct)
{
    auto keepAlive = weak_from_this().lock(); // lives until the call ends
    std::optional<std::string> json;
    if (payload)
        json = payload->ToJsonText();
    // Fetched inside each attempt, so the second one picks up the session that the restore between
    // them produced.
    Platform::IGameServerClient::SessionPtr session = _authenticator->TryGetSession();
    Engine::Task<Platform::RpcResult> call = _client->RpcAsync(session, endpoint, json, std::nullopt, ct);
    Platform::RpcResult result = co_await call;
    co_return result;
}

Engine::Task<Response<Platform::RpcResult>>
RpcHandler::Execute(const std::string& endpoint, const std::optional<RpcPayload>& payload, Engine::CancellationToken ct)
{
    // Captures copies of the endpoint, payload and token, because the function outlives this
    // plain, non-coroutine method and may run twice.
    std::function<Engine::Task<Platform::RpcResult>()> attempt = [this, endpoint, payload, ct]()
    { return RpcAsync(endpoint, payload, ct); };
    return _rpcExecutor.Execute<Platform::RpcResult>(std::move(attempt));
}

Engine::Task<Response<>> RpcHandler::SendRequest(std::string endpoint, std::optional<RpcPayload> payload,
                                                 Engine::CancellationToken ct)
{
    auto keepAlive = weak_from_this().lock(); // lives until the call ends
    std::exception_ptr failure;
    try
    {
        Engine::Task<Response<Platform::RpcResult>> executing = Execute(endpoint, payload, ct);
        Response<Platform::RpcResult> result = co_await executing;
        // The executor turns a cancellation into a failed response like any other error. This
        // check raises it again as a cancellation, and it must stand before the logging so that a
        // cancelled call leaves no error line.
        ct.ThrowIfCancellationRequested();
        if (result.Failed())
            LogError(endpoint, payload, result.Exception());
        // A successful result has no exception to pass on, so this one line serves both outcomes.
        // The reply's payload is dropped.
        co_return Response<>(result.Exception());
    }
    catch (const Engine::OperationCanceledException&)
    {
        // Without this handler the one below would catch the cancellation and return it as a
        // logged failure.
        throw;
    }
    catch (...)
    {
        failure = std::current_exception();
    }
    LogError(endpoint, payload, failure);
    co_return Response<>(failure);
}

Engine::Task<Response<std::any>> RpcHandler::SendConvertedRequest(std::string endpoint,
                                                                  std::optional<RpcPayload> payload,
                                                                  Engine::CancellationToken ct, Converter convert)
{
    auto keepAlive = weak_from_this().lock(); // lives until the call ends
    std::exception_ptr failure;
    try
    {
        Engine::Task<Response<Platform::RpcResult>> executing = Execute(endpoint, payload, ct);
        Response<Platform::RpcResult> result = co_await executing;
        ct.ThrowIfCancellationRequested();
        // The conversion runs outside the executor, so a reply that cannot be converted is not
        // sent again and restores no session. The error lands in the general handler below and
        // comes back as a failed response.
        if (!result.Failed())
            co_return Response<std::any>(convert(result.Payload().Payload));
        // Leaves the try without returning, so a failed call and a thrown error share the logging
        // and the return at the end.
        failure = result.Exception();
    }
    catch (const Engine::OperationCanceledException&)
    {
        throw;
    }
    catch (...)
    {
        failure = std::current_exception();
    }
    LogError(endpoint, payload, failure);
    co_return Response<std::any>(failure);
}

void RpcHandler::LogError(const std::string& endpoint, const std::optional<RpcPayload>& payload,
                          const std::exception_ptr& exception)
{
    std::string line = "RPC Failed (" + endpoint + ")";
    // An absent payload leaves its part out, and the exception text follows the endpoint directly.
    // A present one is written from its Text member, not through the ToJsonText used for sending.
    if (payload)
        line += ", payload:\n" + payload->Text;
    line += "\nException:\n" + Engine::Exception::FullText(exception);
    _logger->Error(line);
}

} // namespace Zandori::Omnira::Core
