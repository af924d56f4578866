/*
 * Wires five components into one chain and hands back only its two ends as interface pointers. The
 * order is fixed by the constructor arguments, since each later object takes one or more built
 * before it.
 */
#include "BackendKit/Core/UserAuthSystemFactory.h"

#include "BackendKit/Authentication/AuthHandler.h"
#include "BackendKit/Core/AuthenticationSystem/Authenticator.h"
#include "BackendKit/Core/RpcHandler.h"
#include "BackendKit/Core/SessionHandler.h"
#include "BackendKit/User/UserHandler.h"

namespace Zandori::Omnira::User
{

UserAuthSystemFactory::Chain
UserAuthSystemFactory::Create(std::shared_ptr<Logger::ILogger> logger,
                              std::shared_ptr<Platform::IGameServerClient> client,
                              std::shared_ptr<Authentication::Providers::IAuthProvider> authProvider,
                              std::shared_ptr<Engine::CancellationTokenSource> cts, Core::KitPlatform platform)
{
    auto authHandler = std::make_shared<Authentication::AuthHandler>(client, authProvider, platform);
    // One session handler goes to both the authenticator and the user handler, so the two work on
    // the same session; a second instance would split that state.
    auto sessionHandler = std::make_shared<Core::SessionHandler>(cts, authHandler, client, logger, platform);
    auto authenticator = std::make_shared<Core::AuthenticationSystem::Authenticator>(sessionHandler, logger);
    auto rpcHandler = std::make_shared<Core::RpcHandler>(logger, client, authenticator);
    auto userHandler = std::make_shared<UserHandler>(logger, rpcHandler, sessionHandler);
    // The concrete pointers convert to the interface types of Chain here.
    return {userHandler, authenticator};
}

} // namespace Zandori::Omnira::User
