#pragma once
// The backend kit's root: given the game-server client, an auth provider, a logger, a
// cancellation source and the game id, it builds the authentication and user chain, keeps the
// registry of optional systems (created on request, keyed by class name, disposed in creation
// order) and forwards session variables. Unlike the kit's operations, it throws: argument errors
// from the constructor and CreateSystem, an invalid-operation error from SetSessionVariables.
// Built once by the host and kept for the whole run; main thread. Its handlers and systems keep
// themselves alive through their calls, so a root dropped mid-request lets those calls end.

#include "BackendKit/Core/IOmniraSDK.h"
#include "BackendKit/Core/SystemInitializer.h"
#include "BackendKit/Logger/ILogger.h"
// The errors CreateSystem and SetSessionVariables throw.
#include "engine/core/error/ArgumentException.h"
#include "engine/core/error/ArgumentNullException.h"
#include "engine/core/error/InvalidOperationException.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Zandori::Omnira::Core
{

class OmniraSDK final : public IOmniraSDK
{
public:
    static constexpr const char* SystemIdText = "OmniraSDK";

    OmniraSDK(std::shared_ptr<::Platform::IGameServerClient> client,
              std::shared_ptr<Authentication::Providers::IAuthProvider> authProvider,
              std::shared_ptr<Logger::ILogger> logger, std::shared_ptr<Engine::CancellationTokenSource> cts,
              std::optional<std::string> gameId, KitPlatform platform);

    const std::shared_ptr<User::IUserHandler>& UserHandler() const override { return _userHandler; }
    const std::shared_ptr<::Platform::IGameServerClient>& Client() const override { return _client; }
    const std::shared_ptr<AuthenticationSystem::IAuthenticator>& Authenticator() const override
    {
        return _authenticator;
    }
    const std::shared_ptr<Authentication::Providers::IAuthProvider>& AuthProvider() const override
    {
        return _authProvider;
    }
    const std::shared_ptr<Logger::ILogger>& Logger() const override { return _logger; }
    const std::shared_ptr<Engine::CancellationTokenSource>& CTS() const override { return _cts; }
    const std::string& GameId() const override { return _gameId; }
    const KitPlatform& Environment() const override { return _platform; }
    std::string SystemId() const { return SystemIdText; }

    using IOmniraSDK::CreateSystem;
    using IOmniraSDK::TryGetSystem;
    std::shared_ptr<IOmniraSystem> CreateSystem(const SystemType& type,
                                                const SystemParameters& systemParameters) override;
    std::shared_ptr<IOmniraSystem> TryGetSystem(const SystemType& type) override;

    void SetSessionVariables(const ::Platform::GameServerSession::Variables* sessionVariables) override;
    void Initialize();
    // Disposes the systems in creation order and empties the registry; a throwing Dispose stops it.
    void Dispose();

private:
    std::shared_ptr<IOmniraSystem> Find(const std::string& key) const;
    void RegisterSystem(std::shared_ptr<IOmniraSystem> system);

    std::shared_ptr<::Platform::IGameServerClient> _client;
    std::shared_ptr<Authentication::Providers::IAuthProvider> _authProvider;
    std::shared_ptr<Logger::ILogger> _logger;
    std::shared_ptr<AuthenticationSystem::IAuthenticator> _authenticator;
    std::shared_ptr<Engine::CancellationTokenSource> _cts;
    std::string _gameId;
    std::vector<std::pair<std::string, std::shared_ptr<IOmniraSystem>>> _systems;
    std::shared_ptr<User::IUserHandler> _userHandler;
    SystemInitializer _systemInitializer;
    KitPlatform _platform;
};

} // namespace Zandori::Omnira::Core
