/*
 * Wires the kit together and keeps its optional systems in a list searched by class name. The
 * constructor checks its inputs, stores them and has a factory build the user handler and
 * authenticator from them. Systems are then created on request, entered under their name and found
 * by it until Dispose empties the list. Session variables pass through to the authenticator, whose
 * failed result becomes an exception here.
 */
#include "BackendKit/Core/OmniraSDK.h"

#include "BackendKit/Core/AuthenticationSystem/IAuthenticator.h"
#include "BackendKit/Core/UserAuthSystemFactory.h"
#include "engine/core/error/ArgumentException.h"
#include "engine/core/error/ArgumentNullException.h"
#include "engine/core/error/InvalidOperationException.h"

#include <fmt/format.h>

namespace Zandori::Omnira::Core
{

OmniraSDK::OmniraSDK(std::shared_ptr<::Platform::IGameServerClient> client,
                     std::shared_ptr<Authentication::Providers::IAuthProvider> authProvider,
                     std::shared_ptr<Logger::ILogger> logger, std::shared_ptr<Engine::CancellationTokenSource> cts,
                     std::optional<std::string> gameId, KitPlatform platform)
    : _platform(platform)
{
    // All five checks come before the first move, so a missing argument throws before anything is
    // stored or built. An empty but present game id passes, since only an absent one is refused.
    if (!client)
        throw Engine::ArgumentNullException("client");
    if (!authProvider)
        throw Engine::ArgumentNullException("authProvider");
    if (!logger)
        throw Engine::ArgumentNullException("logger");
    if (!cts)
        throw Engine::ArgumentNullException("cts");
    if (!gameId)
        throw Engine::ArgumentNullException("gameId");
    _client = std::move(client);
    _authProvider = std::move(authProvider);
    _logger = std::move(logger);
    _cts = std::move(cts);
    _gameId = std::move(*gameId);
    // Runs after the members above are filled, because the factory is given those members and not
    // the constructor's arguments, which have been moved from by now.
    auto [userHandler, authenticator] =
        User::UserAuthSystemFactory().Create(_logger, _client, _authProvider, _cts, _platform);
    _userHandler = std::move(userHandler);
    _authenticator = std::move(authenticator);
}

// A linear search by exact name; null means not registered and is not logged here, so callers
// choose between throwing and warning.
std::shared_ptr<IOmniraSystem> OmniraSDK::Find(const std::string& key) const
{
    for (const auto& [name, system] : _systems)
        if (name == key)
            return system;
    return nullptr;
}

void OmniraSDK::RegisterSystem(std::shared_ptr<IOmniraSystem> system)
{
    if (!system)
        throw Engine::ArgumentNullException("system");
    // Through this reference typeid gives the object's run-time class, not IOmniraSystem, so each
    // system gets its own key even though the pointer has the base type.
    const IOmniraSystem& actual = *system;
    std::string key = Engine::UnqualifiedTypeName(typeid(actual));
    if (Find(key) != nullptr)
        throw Engine::ArgumentException(fmt::format("[{}]", SystemId()) + " Failed to Register system.System of type " +
                                        key + " already registered.");
    _systems.emplace_back(key, std::move(system));
    _logger->Info(fmt::format("[{}]", SystemId()) + " System '" + key + "' added.");
}

std::shared_ptr<IOmniraSystem> OmniraSDK::CreateSystem(const SystemType& type, const SystemParameters& systemParameters)
{
    const std::string& key = type.Name();
    // Tested before building, so a duplicate request constructs nothing. RegisterSystem tests
    // again with the key taken from the finished object.
    if (Find(key) != nullptr)
        throw Engine::ArgumentException(fmt::format("[{}]", SystemId()) + " System of type " + key +
                                        " is already registered.Use TryGetSystem<" + key + ">() to retrieve it.");
    std::shared_ptr<IOmniraSystem> system = _systemInitializer.Create(type, this, &systemParameters);
    // The pointer is copied in, so the registry and the caller share ownership. Neither step calls
    // the system's Initialize.
    RegisterSystem(system);
    return system;
}

std::shared_ptr<IOmniraSystem> OmniraSDK::TryGetSystem(const SystemType& type)
{
    if (auto system = Find(type.Name()))
        return system;
    _logger->Warning(fmt::format("[{}]", SystemId()) + " System of type " + type.Name() + " not found.");
    return nullptr;
}

void OmniraSDK::SetSessionVariables(const ::Platform::GameServerSession::Variables* sessionVariables)
{
    Utility::Responses::Response<> result = _authenticator->SetSessionVariables(sessionVariables);
    if (result.Failed())
        throw Engine::InvalidOperationException(fmt::format("[{}]", SystemId()) + " Failed to set session variables: " +
                                                Engine::Exception::MessageOf(result.Exception()));
}

void OmniraSDK::Initialize()
{
    _logger->Info(fmt::format("[{}]", SystemId()) + " Initialized.");
}

void OmniraSDK::Dispose()
{
    for (auto& [name, system] : _systems)
        system->Dispose();
    // Reached only when every Dispose returned. It drops the registry's references, so a system
    // someone else still holds lives on, disposed, but is no longer found.
    _systems.clear();
    _logger->Info(fmt::format("[{}]", SystemId()) + " OmniraSDK Disposed.");
}

} // namespace Zandori::Omnira::Core
