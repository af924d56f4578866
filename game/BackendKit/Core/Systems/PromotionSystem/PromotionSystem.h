#pragma once
// The kit system for promotion codes: forwards redemptions and creator-code updates to its API
// client and maps the reward. A code the server has redeemed always yields its reward: entries
// the reward rules refuse are dropped with a warning rather than failing the redemption. Built
// by the kit root's registry; keeps nothing between calls. Main thread.

#include "BackendKit/Core/KitSystem.h"
#include "BackendKit/Core/Systems/PromotionSystem/IPromotionSystem.h"

#include <memory>
#include <string>

namespace Zandori::Omnira::Core::Systems::PromotionSystem
{

class IPromotionApiClient;
class IRewardMapper;

class PromotionSystem : public IPromotionSystem, public KitSystem
{
public:
    static constexpr const char* OMNIRA_KEY = "omnira";
    static constexpr const char* PROMOTION_RPC_ID = "omnira/user/promo_code";

    // Throws Engine::ArgumentNullException for a missing sdk ("sdk") or kit logger ("Logger").
    explicit PromotionSystem(IOmniraSDK* sdk);

    Engine::Task<Utility::Responses::Response<Responses::RedeemPromotionCodeResponse>>
    RedeemPromotionCodeAsync(Requests::RedeemPromotionCodeRequest request, Engine::CancellationToken ct = {}) override;
    Engine::Task<Utility::Responses::Response<>> UpdateCreatorCodeAsync(Requests::UpdateCreatorCodeRequest request,
                                                                        Engine::CancellationToken ct = {}) override;

private:
    std::shared_ptr<IPromotionApiClient> _promotionApiClient;
    std::shared_ptr<IRewardMapper> _rewardMapper;
};

} // namespace Zandori::Omnira::Core::Systems::PromotionSystem
