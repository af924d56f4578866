#pragma once
// The promotion RPC "omnira/user/promo_code" through the kit's RPC handler (one session restore
// and resend after a failure): tests the session first (nothing is sent without one) and turns
// a failed call, a session error and a cancellation into failed results with the promotion
// texts. Logs nothing itself; the handler and the authenticator do. Owned by the promotion
// system; main thread.

#include "BackendKit/Core/GameServerApiClient.h"
#include "BackendKit/Core/Systems/PromotionSystem/IPromotionApiClient.h"

namespace Zandori::Omnira::Core::Systems::PromotionSystem
{

class PromotionApiClient final : public IPromotionApiClient, public GameServerApiClient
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
};

} // namespace Zandori::Omnira::Core::Systems::PromotionSystem
