#pragma once
// The kit root as its systems and the host see it: the shared objects, the system registry and
// the session variables. Creating and finding systems take the system's class name as its key.
// Main thread.

#include "BackendKit/Core/IOmniraSystem.h"
#include "BackendKit/Core/KitPlatform.h"
#include "platform/gameserver/GameServerSession.h"

#include <any>
#include <memory>
#include <string>
#include <vector>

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
namespace Zandori::Omnira::User
{
class IUserHandler;
}
namespace Zandori::Omnira::Core::AuthenticationSystem
{
class IAuthenticator;
}

namespace Zandori::Omnira::Core
{

class IOmniraSDK
{
public:
    using SystemParameters = std::vector<std::any>;

    virtual ~IOmniraSDK() = default;
    virtual const std::shared_ptr<User::IUserHandler>& UserHandler() const = 0;
    virtual const std::shared_ptr<::Platform::IGameServerClient>& Client() const = 0;
    virtual const std::shared_ptr<AuthenticationSystem::IAuthenticator>& Authenticator() const = 0;
    virtual const std::shared_ptr<Authentication::Providers::IAuthProvider>& AuthProvider() const = 0;
    virtual const std::shared_ptr<Logger::ILogger>& Logger() const = 0;
    virtual const std::shared_ptr<Engine::CancellationTokenSource>& CTS() const = 0;
    virtual const std::string& GameId() const = 0;
    // The engine and device services the kit was given.
    virtual const KitPlatform& Environment() const = 0;
    virtual void SetSessionVariables(const ::Platform::GameServerSession::Variables* sessionVariables) = 0;
};

} // namespace Zandori::Omnira::Core
