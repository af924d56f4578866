#pragma once
// The promotion RPC "omnira/user/promo_code" through the kit's RPC handler (one session restore
// and resend after a failure): tests the session first (nothing is sent without one) and turns
// a failed call, a session error and a cancellation into failed results with the promotion
// texts. Logs nothing itself; the handler and the authenticator do. Owned by the promotion
// system; main thread.

#include "BackendKit/Core/Systems/PromotionSystem/IPromotionApiClient.h"

#include <memory>
#include <string>

namespace Platform
{
class IGameServerClient;
}
namespace Zandori::Omnira::Logger
{
class ILogger;
}
namespace Zandori::Omnira::Core
{
class IRpcHandler;
}
namespace Zandori::Omnira::Core::AuthenticationSystem
{
class IAuthenticator;
}

namespace Zandori::Omnira::Core::Systems::PromotionSystem
{

class PromotionApiClient final : public IPromotionApiClient, public std::enable_shared_from_this<PromotionApiClient>
{
public:
    static constexpr const char* ClassId = "PromotionApiClient";
    static constexpr const char* PROMOTION_RPC_ID = "omnira/user/promo_code";

    // Throws Engine::ArgumentNullException naming the first missing argument.
    PromotionApiClient(std::shared_ptr<Logger::ILogger> logger, std::shared_ptr<Platform::IGameServerClient> client,
                       std::shared_ptr<AuthenticationSystem::IAuthenticator> authenticator);

    Engine::Task<Utility::Responses::Response<Models::PromotionRewardPayload>>
    RedeemCodeAsync(Requests::RedeemPromotionCodeRequest request, Engine::CancellationToken ct = {}) override;
    Engine::Task<Utility::Responses::Response<>> UpdateCreatorCodeAsync(Requests::UpdateCreatorCodeRequest request,
                                                                        Engine::CancellationToken ct = {}) override;

    static std::exception_ptr CreateSystemException(const std::string& methodName, const std::exception_ptr& exception);

private:
    std::shared_ptr<Logger::ILogger> _logger;
    std::shared_ptr<Platform::IGameServerClient> _client;
    std::shared_ptr<AuthenticationSystem::IAuthenticator> _authenticator;
    std::shared_ptr<IRpcHandler> _rpcHandler;
};

} // namespace Zandori::Omnira::Core::Systems::PromotionSystem
