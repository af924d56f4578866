/*
 * Runs a redemption from request to reward entity: the API client sends the code, the mapper sorts
 * the reply into three maps, and the maps are cleaned until the entity accepts them. Creator-code
 * updates pass straight through to the client.
 */
#include "BackendKit/Core/Systems/PromotionSystem/PromotionSystem.h"

#include "BackendKit/Core/IOmniraSDK.h"
#include "BackendKit/Core/Systems/PromotionSystem/PromotionApiClient.h"
#include "BackendKit/Core/Systems/PromotionSystem/RewardMapper.h"
#include "engine/core/error/ArgumentNullException.h"

namespace Zandori::Omnira::Core::Systems::PromotionSystem
{

using Utility::Responses::Response;

PromotionSystem::PromotionSystem(IOmniraSDK* sdk) : KitSystem(sdk, "PromotionSystem")
{
    // Checked before the client and the mapper are built, since both are given this logger.
    if (!Logger())
        throw Engine::ArgumentNullException("Logger");
    _promotionApiClient = std::make_shared<PromotionApiClient>(Logger(), sdk->Client(), sdk->Authenticator());
    _rewardMapper = std::make_shared<RewardMapper>(Logger());
}

Engine::Task<Response<Responses::RedeemPromotionCodeResponse>>
PromotionSystem::RedeemPromotionCodeAsync(Requests::RedeemPromotionCodeRequest request, Engine::CancellationToken ct)
{
    using Answer = Responses::RedeemPromotionCodeResponse;
    Engine::Task<Response<Models::PromotionRewardPayload>> redeeming =
        _promotionApiClient->RedeemCodeAsync(std::move(request), ct);
    // Uses _rewardMapper through this, so the system must still exist when the reply arrives.
    auto answer = [this](const Models::PromotionRewardPayload& redeemed)
    {
        MappedRewards rewards = _rewardMapper->MapRewardsWithGeneric(redeemed.RewardPayload);
        // The server has used the code up by now: a reward that breaks a rule loses only the
        // entries that break it, never the whole reward.
        try
        {
            // Serves only as a test and works on copies, so rewards is intact if it throws. With
            // items {"gem":5,"coin":0} it throws for coin, the removal drops coin, and gem 5 is
            // kept.
            Models::RewardEntity::Validate(rewards.Items, rewards.Currencies, rewards.GenericReward);
        }
        catch (const Engine::ArgumentException&)
        {
            _rewardMapper->RemoveInvalidEntries(rewards);
        }
        // The constructor validates again, outside the try, so the removal must leave nothing
        // those rules refuse. The three maps are passed as present even when empty, so a reply
        // without a reward gives an empty entity, not an exception.
        Models::RewardEntity entity(std::move(rewards.Items), std::move(rewards.Currencies),
                                    std::move(rewards.GenericReward));
        return Answer(std::move(entity));
    };
    return Forward<Answer>(std::move(redeeming), std::move(answer));
}

Engine::Task<Response<>> PromotionSystem::UpdateCreatorCodeAsync(Requests::UpdateCreatorCodeRequest request,
                                                                 Engine::CancellationToken ct)
{
    return Relay(_promotionApiClient->UpdateCreatorCodeAsync(std::move(request), ct));
}

} // namespace Zandori::Omnira::Core::Systems::PromotionSystem
