#pragma once
// Links the session's device account to the player's Google account: signs in through the
// games-service provider, links the token, checks that the link holds, then removes the other
// device ids from the account. The device's own id stays linked, so the guest login on this
// device still reaches the same account. Only the games-service provider can link. Writes no
// log lines. Main thread.

#include "BackendKit/Authentication/IAccountLinkingHandler.h"
#include "BackendKit/Core/KitPlatform.h"

#include <memory>

namespace Zandori::Omnira::Logger
{
class ILogger;
}
namespace Zandori::Omnira::Core
{
class ISessionHandler;
}

namespace Zandori::Omnira::Authentication
{

namespace Providers
{
class IAuthProvider;
class PlayGamesAuthProvider;
} // namespace Providers

class AccountLinkingHandler final : public IAccountLinkingHandler,
                                    public std::enable_shared_from_this<AccountLinkingHandler>
{
public:
    AccountLinkingHandler(std::shared_ptr<Logger::ILogger> logger, std::shared_ptr<Platform::IGameServerClient> client,
                          std::shared_ptr<Providers::IAuthProvider> authProvider,
                          std::shared_ptr<Core::ISessionHandler> sessionHandler, Core::KitPlatform platform);

    Engine::Task<Utility::Responses::Response<bool>> IsAccountLinkedAsync(SessionPtr session,
                                                                          Engine::CancellationToken ct) override;
    Engine::Task<Utility::Responses::Response<>> LinkAsync(SessionPtr session, Engine::CancellationToken ct) override;

private:
    Engine::Task<> UnlinkDevicesAsync(SessionPtr session, Engine::CancellationToken ct);
    Engine::Task<Utility::Responses::Response<>>
    HandlePlayGamesLinkingAsync(SessionPtr session, std::shared_ptr<Providers::PlayGamesAuthProvider> provider,
                                Engine::CancellationToken ct);

    std::shared_ptr<Logger::ILogger> _logger;
    std::shared_ptr<Platform::IGameServerClient> _client;
    std::shared_ptr<Providers::IAuthProvider> _authProvider;
    std::shared_ptr<Core::ISessionHandler> _sessionHandler;
    Core::KitPlatform _platform;
};

} // namespace Zandori::Omnira::Authentication
