#pragma once
// The kit system for promotion codes: forwards redemptions and creator-code updates to its API
// client and maps the reward. A code the server has redeemed always yields its reward: entries
// the reward rules refuse are dropped with a warning rather than failing the redemption. Built
// by the kit root's registry; keeps nothing between calls. Main thread.

#include "BackendKit/Core/IOmniraSystem.h"
#include "BackendKit/Core/Systems/PromotionSystem/IPromotionSystem.h"

#include <memory>
#include <string>

namespace Zandori::Omnira::Logger
{
class ILogger;
}
namespace Zandori::Omnira::Core
{
class IOmniraSDK;
}

namespace Zandori::Omnira::Core::Systems::PromotionSystem
{

class IPromotionApiClient;
class IRewardMapper;

class PromotionSystem : public IPromotionSystem,
                        public IOmniraSystem,
                        public std::enable_shared_from_this<PromotionSystem>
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

    std::string SystemId() const override { return "PromotionSystem"; }
    void Initialize() override;
    void Dispose() override;

private:
    IOmniraSDK* _sdk;
    std::shared_ptr<Logger::ILogger> _logger;
    std::shared_ptr<IPromotionApiClient> _promotionApiClient;
    std::shared_ptr<IRewardMapper> _rewardMapper;
};

} // namespace Zandori::Omnira::Core::Systems::PromotionSystem
