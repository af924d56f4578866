#pragma once
// The kit's session handler over an auth handler and the game-server client. The restore series
// waits in real time on the runtime's clock between attempts, cancellable through the kit
// root's source; Dispose cancels and disposes that source. Overlapping operations interleave at
// their awaits and the last writer of Session and Account wins. Main thread.

#include "BackendKit/Core/ISessionHandler.h"
#include "BackendKit/Core/KitPlatform.h"

#include <memory>

namespace Engine
{
class CancellationTokenSource;
}

namespace Zandori::Omnira::Authentication
{
class IAuthHandler;
}
namespace Zandori::Omnira::Logger
{
class ILogger;
}

namespace Zandori::Omnira::Core
{

class SessionHandler : public ISessionHandler, public std::enable_shared_from_this<SessionHandler>
{
public:
    SessionHandler(std::shared_ptr<Engine::CancellationTokenSource> cancellationTokenSource,
                   std::shared_ptr<Authentication::IAuthHandler> authHandler,
                   std::shared_ptr<Platform::IGameServerClient> client, std::shared_ptr<Logger::ILogger> logger,
                   KitPlatform platform);

    bool Initialized() const override { return _initialized; }
    const SessionPtr& Session() const override { return _session; }
    const AccountPtr& Account() const override { return _account; }

    Engine::Task<Utility::Responses::Response<>> SetSessionAsync(SessionPtr session) override;
    Utility::Responses::Response<> SetSessionVariables(const SessionVariables* sessionVariables) override;
    void SetRetryConfiguration(int maxRetries, std::chrono::milliseconds retryCooldown) override;
    Engine::Task<Utility::Responses::Response<SessionPtr>> LoginAsync() override;
    Engine::Task<Utility::Responses::Response<>> LogoutAsync() override;
    Engine::Task<Utility::Responses::Response<>> RefreshAccountAsync() override;
    Engine::Task<Utility::Responses::Response<AccountPtr>>
    GetFreshAccountAsync(SessionPtr session, Engine::CancellationToken ct = {}) override;
    Engine::Task<Utility::Responses::Response<>> RestoreSessionAsync() override;
    Engine::Task<Utility::Responses::Response<>> AttemptRestoreSessionAsync() override;
    void Dispose() override;

private:
    // The stored device id; the device's identifier is stored on first use.
    std::string DeviceId();
    // Throws Engine::ObjectDisposedException once the source is disposed.
    Engine::CancellationToken CancellationToken() const;

    bool _initialized = false;
    SessionPtr _session;
    AccountPtr _account;
    std::shared_ptr<Engine::CancellationTokenSource> _cancellationTokenSource;
    std::shared_ptr<Authentication::IAuthHandler> _authHandler;
    std::shared_ptr<Platform::IGameServerClient> _client;
    std::shared_ptr<Logger::ILogger> _logger;
    KitPlatform _platform;
    int _maxRetries = 0;
    std::chrono::milliseconds _retryCooldown{0};
};

} // namespace Zandori::Omnira::Core
