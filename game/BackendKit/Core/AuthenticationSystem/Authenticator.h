#pragma once
// Wraps the session handler with the default restore policy (5 attempts, 10 s apart), the
// session checks and the login and logout failure lines. Holds no session of its own: every
// question is answered by the session handler when it is asked. Main thread.

#include "BackendKit/Core/AuthenticationSystem/IAuthenticator.h"

#include <memory>

namespace Zandori::Omnira::Logger
{
class ILogger;
}

namespace Zandori::Omnira::Core::AuthenticationSystem
{

class Authenticator final : public IAuthenticator, public std::enable_shared_from_this<Authenticator>
{
public:
    static constexpr const char* SystemId = "Authenticator";
    static constexpr int DefaultMaxRetries = 5;
    static constexpr std::chrono::milliseconds DefaultRetryCooldown{10000};

    Authenticator(std::shared_ptr<ISessionHandler> sessionHandler, std::shared_ptr<Logger::ILogger> logger);

    const AccountPtr& Account() const override;
    Engine::Task<Utility::Responses::Response<>> SetSessionAsync(SessionPtr session) override;
    SessionPtr GetSession() override;
    SessionPtr TryGetSession() override;
    Utility::Responses::Response<> SetSessionVariables(const SessionVariables* sessionVariables) override;
    Engine::Task<Utility::Responses::Response<>>
    RestoreSessionAsync(int maxRetries = 0,
                        std::chrono::milliseconds retryCooldown = std::chrono::milliseconds::zero()) override;
    Engine::Task<Utility::Responses::Response<>> AuthenticateAsync() override;
    Engine::Task<Utility::Responses::Response<SessionPtr>> LoginAsync() override;
    Engine::Task<Utility::Responses::Response<>> LogoutAsync() override;
    Engine::Task<Utility::Responses::Response<>> RefreshAccountAsync() override;
    Engine::Task<Utility::Responses::Response<AccountPtr>>
    GetFreshAccountAsync(SessionPtr session, Engine::CancellationToken ct = {}) override;

private:
    std::shared_ptr<Logger::ILogger> _logger;
    std::shared_ptr<ISessionHandler> _sessionHandler;
};

} // namespace Zandori::Omnira::Core::AuthenticationSystem
