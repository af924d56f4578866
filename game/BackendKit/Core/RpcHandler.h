#pragma once
// RPCs through the game-server client with the kit authenticator's session, run by its own
// executor whose retry is a default session restore (up to 5 attempts, 10 s apart). Writes one
// "RPC Failed (" error line per failed call; a cancelled call ends cancelled and writes
// nothing. Lives as long as its owner; calls may overlap. Main thread.

#include "BackendKit/Core/IRpcHandler.h"
#include "BackendKit/Core/RpcExecutor.h"

#include <memory>

namespace Platform
{
class IGameServerClient;
struct RpcResult;
} // namespace Platform

namespace Zandori::Omnira::Logger
{
class ILogger;
}

namespace Zandori::Omnira::Core::AuthenticationSystem
{
class IAuthenticator;
}

namespace Zandori::Omnira::Core
{

class RpcHandler final : public IRpcHandler, public std::enable_shared_from_this<RpcHandler>
{
public:
    RpcHandler(std::shared_ptr<Logger::ILogger> logger, std::shared_ptr<Platform::IGameServerClient> client,
               std::shared_ptr<AuthenticationSystem::IAuthenticator> authenticator);

    using IRpcHandler::SendRequest;
    Engine::Task<Utility::Responses::Response<>> SendRequest(std::string endpoint, std::optional<RpcPayload> payload,
                                                             Engine::CancellationToken ct) override;

protected:
    Engine::Task<Utility::Responses::Response<std::any>> SendConvertedRequest(std::string endpoint,
                                                                              std::optional<RpcPayload> payload,
                                                                              Engine::CancellationToken ct,
                                                                              Converter convert) override;

private:
    Engine::Task<Platform::RpcResult> RpcAsync(std::string endpoint, std::optional<RpcPayload> payload,
                                               Engine::CancellationToken ct);
    Engine::Task<Utility::Responses::Response<Platform::RpcResult>>
    Execute(const std::string& endpoint, const std::optional<RpcPayload>& payload, Engine::CancellationToken ct);
    void LogError(const std::string& endpoint, const std::optional<RpcPayload>& payload,
                  const std::exception_ptr& exception);

    std::shared_ptr<Logger::ILogger> _logger;
    std::shared_ptr<Platform::IGameServerClient> _client;
    std::shared_ptr<AuthenticationSystem::IAuthenticator> _authenticator;
    RpcExecutor _rpcExecutor;
};

} // namespace Zandori::Omnira::Core
