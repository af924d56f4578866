#pragma once
// Holds the kit's current game-server session and the player's account and runs the session's
// life cycle: set, login, logout, account reads, one restore and a restore series. Main thread.

#include "BackendKit/Utility/Responses/Response.h"
#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "platform/gameserver/IGameServerClient.h"

#include <chrono>
#include <memory>

namespace Zandori::Omnira::Core
{

class ISessionHandler
{
public:
    using SessionPtr = Platform::IGameServerClient::SessionPtr;
    using AccountPtr = std::shared_ptr<Platform::GameServerAccount>;
    using SessionVariables = Platform::GameServerSession::Variables;

    virtual ~ISessionHandler() = default;

    virtual bool Initialized() const = 0;
    virtual const SessionPtr& Session() const = 0;
    virtual const AccountPtr& Account() const = 0;
    // Raised after a session was set and its account read.
    Engine::Event<> OnSessionChange;
    // Raised once, when the first restore series succeeds.
    Engine::Event<> OnInitialized;

    virtual Engine::Task<Utility::Responses::Response<>> SetSessionAsync(SessionPtr session) = 0;
    virtual Utility::Responses::Response<> SetSessionVariables(const SessionVariables* sessionVariables) = 0;
    virtual void SetRetryConfiguration(int maxRetries, std::chrono::milliseconds retryCooldown) = 0;
    virtual Engine::Task<Utility::Responses::Response<SessionPtr>> LoginAsync() = 0;
    virtual Engine::Task<Utility::Responses::Response<>> LogoutAsync() = 0;
    virtual Engine::Task<Utility::Responses::Response<>> RefreshAccountAsync() = 0;
    virtual Engine::Task<Utility::Responses::Response<AccountPtr>>
    GetFreshAccountAsync(SessionPtr session, Engine::CancellationToken ct = {}) = 0;
    // One restore attempt.
    virtual Engine::Task<Utility::Responses::Response<>> RestoreSessionAsync() = 0;
    // Up to the configured number of attempts with the configured pause in between.
    virtual Engine::Task<Utility::Responses::Response<>> AttemptRestoreSessionAsync() = 0;
    virtual void Dispose() = 0;
};

} // namespace Zandori::Omnira::Core
