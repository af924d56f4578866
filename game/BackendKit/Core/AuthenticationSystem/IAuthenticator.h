#pragma once
// The kit's public face for the game-server session: session checks before a server call (a
// lenient one that logs and gives none, a strict one that throws InvalidSessionException), the
// restore policy, login, logout and account reads. Main thread.

#include "BackendKit/Core/ISessionHandler.h"

namespace Zandori::Omnira::Core::AuthenticationSystem
{

class IAuthenticator
{
public:
    using SessionPtr = ISessionHandler::SessionPtr;
    using AccountPtr = ISessionHandler::AccountPtr;
    using SessionVariables = ISessionHandler::SessionVariables;

    virtual ~IAuthenticator() = default;
    virtual const AccountPtr& Account() const = 0;
    virtual Engine::Task<Utility::Responses::Response<>> SetSessionAsync(SessionPtr session) = 0;
    virtual SessionPtr GetSession() = 0;
    virtual SessionPtr TryGetSession() = 0;
    virtual Utility::Responses::Response<> SetSessionVariables(const SessionVariables* sessionVariables) = 0;
    // maxRetries below 1 means 5; a zero pause means 10 s.
    virtual Engine::Task<Utility::Responses::Response<>>
    RestoreSessionAsync(int maxRetries = 0,
                        std::chrono::milliseconds retryCooldown = std::chrono::milliseconds::zero()) = 0;
    virtual Engine::Task<Utility::Responses::Response<>> AuthenticateAsync() = 0;
    virtual Engine::Task<Utility::Responses::Response<SessionPtr>> LoginAsync() = 0;
    virtual Engine::Task<Utility::Responses::Response<>> LogoutAsync() = 0;
    virtual Engine::Task<Utility::Responses::Response<>> RefreshAccountAsync() = 0;
    virtual Engine::Task<Utility::Responses::Response<AccountPtr>>
    GetFreshAccountAsync(SessionPtr session, Engine::CancellationToken ct = {}) = 0;
};

} // namespace Zandori::Omnira::Core::AuthenticationSystem
