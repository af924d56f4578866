#pragma once
// Logs in on the game server through the kit's provider (a Google login for the games-service
// provider, else a device login by the device's identifier), by an explicit device id, or by
// rebuilding the stored session and refreshing it. Keeps the tokens in the owner-only token
// store and the "last login was by the provider" flag in the preferences; never logs a token.
// Failures come back inside the results; error lines go to the engine's log. Main thread.

#include "BackendKit/Authentication/IAuthHandler.h"
#include "BackendKit/Core/KitPlatform.h"

#include <map>
#include <memory>

namespace Zandori::Omnira::Authentication::Providers
{
class IAuthProvider;
}

namespace Zandori::Omnira::Authentication
{

class AuthHandler final : public IAuthHandler, public std::enable_shared_from_this<AuthHandler>
{
public:
    static constexpr const char* LAST_SESSION_KEY = "last_session";

    AuthHandler(std::shared_ptr<Platform::IGameServerClient> client,
                std::shared_ptr<Providers::IAuthProvider> authProvider, Core::KitPlatform platform);

    Engine::Task<Utility::Responses::Response<SessionPtr>> RestoreAsync(std::string deviceId) override;
    Engine::Task<Utility::Responses::Response<>> LogoutAsync(SessionPtr session) override;
    Engine::Task<Utility::Responses::Response<SessionPtr>> LoginAsync() override;
    Utility::Responses::Response<> SetSessionVariables(const SessionVariables* sessionVariables) override;

private:
    // A new session, or none when the server rejected the refresh token (401 or 404).
    Engine::Task<SessionPtr> AttemptRefreshAsync(SessionPtr session);
    Engine::Task<Utility::Responses::Response<SessionPtr>> Login(std::shared_ptr<Providers::IAuthProvider> provider,
                                                                 SessionVariables sessionVariables);
    Engine::Task<Utility::Responses::Response<SessionPtr>> AuthenticateDeviceAsync(std::string deviceId);
    void UpdateTokens(const Platform::GameServerSession& session);
    SessionVariables GetSessionVariables();

    bool ProviderAuth() const;
    void SetProviderAuth(bool value);
    std::string AuthToken() const;
    std::string RefreshToken() const;

    std::map<std::string, SessionVariables> _sessionVariables;
    std::shared_ptr<Platform::IGameServerClient> _client;
    std::shared_ptr<Providers::IAuthProvider> _authProvider;
    Core::KitPlatform _platform;
};

} // namespace Zandori::Omnira::Authentication
