#pragma once
// The game's own way to call a game-server RPC by id with the game's current session (read from
// SessionManager at each attempt): the request goes out as JSON, an executor given by the
// builder runs the call with its retry, the reply is converted to the caller's type, each failure
// is one "RPC Failed (" error line, and only cancellation (through the one token given at
// construction) ends a call's task cancelled. Not bound by the composition; its builder owns it.
// Main thread; calls may overlap.

#include "BackendKit/Core/JsonReply.h"
#include "BackendKit/Core/RpcExecutor.h"
#include "BackendKit/Core/RpcPayload.h"
#include "BackendKit/Utility/Responses/Response.h"

#include "engine/async/CancellationToken.h"
#include "engine/async/OperationCanceledException.h"
#include "engine/async/Task.h"
#include "platform/gameserver/RpcResult.h"

#include <memory>
#include <optional>
#include <string>

namespace Platform
{
class IGameServerClient;
}
namespace Zandori::Omnira::Logger
{
class ILogger;
}

namespace Skyvarn::Server::Core
{

class SessionManager;

class RpcService
{
public:
    template <typename T = void> using Response = Zandori::Omnira::Utility::Responses::Response<T>;
    using RpcPayload = Zandori::Omnira::Core::RpcPayload;

    RpcService(std::shared_ptr<Zandori::Omnira::Logger::ILogger> logger,
               std::shared_ptr<Platform::IGameServerClient> client,
               std::shared_ptr<Zandori::Omnira::Core::RpcExecutor> rpcExecutor, SessionManager& sessionManager,
               Engine::CancellationToken cancellationToken);

    // Succeeds exactly when the call did; the reply's text is not read.
    Engine::Task<Response<>> SendRequest(std::string endpoint, std::optional<RpcPayload> payload);

    template <typename T> Engine::Task<Response<T>> SendRequest(std::string endpoint)
    {
        Engine::Task<Response<T>> sending = SendRequest<T>(std::move(endpoint), std::nullopt);
        co_return co_await sending;
    }

    // The reply converted to T after the call succeeded; a reply T cannot read fails the call
    // without a retry.
    template <typename T> Engine::Task<Response<T>> SendRequest(std::string endpoint, std::optional<RpcPayload> payload)
    {
        std::exception_ptr failure;
        try
        {
            Engine::Task<Response<Platform::RpcResult>> executing = Execute(endpoint, payload);
            Response<Platform::RpcResult> result = co_await executing;
            _cancellationToken.ThrowIfCancellationRequested();
            if (!result.Failed())
                co_return Response<T>(Zandori::Omnira::Core::JsonReply<T>::Read(result.Payload().Payload));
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
        co_return Response<T>(failure);
    }

private:
    Engine::Task<Response<Platform::RpcResult>> Execute(const std::string& endpoint,
                                                        const std::optional<RpcPayload>& payload);
    Engine::Task<Platform::RpcResult> RpcAsync(std::string endpoint, std::optional<RpcPayload> payload);
    void LogError(const std::string& endpoint, const std::optional<RpcPayload>& payload,
                  const std::exception_ptr& exception);

    std::shared_ptr<Zandori::Omnira::Logger::ILogger> _logger;
    std::shared_ptr<Platform::IGameServerClient> _client;
    std::shared_ptr<Zandori::Omnira::Core::RpcExecutor> _rpcExecutor;
    // Borrowed: the composition's session manager outlives every RPC service built over it.
    SessionManager* _sessionManager;
    Engine::CancellationToken _cancellationToken;
};

} // namespace Skyvarn::Server::Core
