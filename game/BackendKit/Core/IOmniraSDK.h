#pragma once
// The kit root as its systems and the host see it: the shared objects, the system registry and
// the session variables. Creating and finding systems take a key of the kit's type registry; the
// templates are thin typed wrappers over those virtuals. Main thread.

#include "BackendKit/Core/IOmniraSystem.h"
#include "BackendKit/Core/KitPlatform.h"
#include "BackendKit/Core/SystemType.h"
#include "platform/gameserver/GameServerSession.h"

#include <any>
#include <memory>
#include <string>
#include <type_traits>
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
    using SystemParameters = SystemType::Parameters;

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
    // Creates, registers and returns a new system of `type` (not initialised); throws
    // Engine::ArgumentException for a type already registered or wrong parameters, and
    // Engine::InvalidOperationException for other construction failures.
    virtual std::shared_ptr<IOmniraSystem> CreateSystem(const SystemType& type,
                                                        const SystemParameters& systemParameters) = 0;
    // The registered system of `type`, or none (with a warning line).
    virtual std::shared_ptr<IOmniraSystem> TryGetSystem(const SystemType& type) = 0;
    virtual void SetSessionVariables(const ::Platform::GameServerSession::Variables* sessionVariables) = 0;

    template <typename TSystem>
    requires std::is_base_of_v<IOmniraSystem, TSystem> std::shared_ptr<TSystem>
    CreateSystem(const SystemParameters& systemParameters = {})
    {
        return std::static_pointer_cast<TSystem>(CreateSystem(SystemType::Of<TSystem>(), systemParameters));
    }
    template <typename TSystem> std::shared_ptr<TSystem> TryGetSystem()
    {
        return std::dynamic_pointer_cast<TSystem>(TryGetSystem(SystemType::Of<TSystem>()));
    }
};

} // namespace Zandori::Omnira::Core
