#include "BackendKit/Core/GameServerApiClient.h"

#include "BackendKit/Core/RpcHandler.h"
#include "engine/core/error/ArgumentNullException.h"

namespace Zandori::Omnira::Core
{

GameServerApiClient::GameServerApiClient(const char* classId, std::shared_ptr<Platform::IGameServerClient> client,
                                         std::shared_ptr<AuthenticationSystem::IAuthenticator> authenticator,
                                         std::shared_ptr<Logger::ILogger> logger)
    : _classId(classId)
{
    if (!client)
        throw Engine::ArgumentNullException("client");
    if (!authenticator)
        throw Engine::ArgumentNullException("authenticator");
    if (!logger)
        throw Engine::ArgumentNullException("logger");
    _client = std::move(client);
    _authenticator = std::move(authenticator);
    _rpcHandler = std::make_shared<RpcHandler>(std::move(logger), _client, _authenticator);
}

} // namespace Zandori::Omnira::Core
