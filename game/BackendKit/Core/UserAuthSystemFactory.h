#pragma once
// Builds the kit's authentication and user chain: auth handler, session handler, authenticator,
// RPC handler and user handler, each given the one before it. Stateless.

#include "BackendKit/Core/KitPlatform.h"

#include <memory>
#include <utility>

namespace Engine
{
class CancellationTokenSource;
}
namespace Platform
{
class IGameServerClient;
}
namespace Zandori::Omnira::Authentication::Providers
{
class IAuthProvider;
}
namespace Zandori::Omnira::Logger
{
class ILogger;
}
namespace Zandori::Omnira::Core::AuthenticationSystem
{
class IAuthenticator;
}

namespace Zandori::Omnira::User
{
class IUserHandler;

class UserAuthSystemFactory
{
public:
    using Chain = std::pair<std::shared_ptr<IUserHandler>, std::shared_ptr<Core::AuthenticationSystem::IAuthenticator>>;

    Chain Create(std::shared_ptr<Logger::ILogger> logger, std::shared_ptr<Platform::IGameServerClient> client,
                 std::shared_ptr<Authentication::Providers::IAuthProvider> authProvider,
                 std::shared_ptr<Engine::CancellationTokenSource> cts, Core::KitPlatform platform);
};

} // namespace Zandori::Omnira::User
