#include "BackendKit/Core/Systems/PromotionSystem/PromotionSystem.h"

#include "BackendKit/Core/IOmniraSDK.h"
#include "BackendKit/Core/Systems/PromotionSystem/PromotionApiClient.h"
#include "BackendKit/Core/Systems/PromotionSystem/RewardMapper.h"
#include "BackendKit/Logger/ILogger.h"
#include "engine/core/error/ArgumentNullException.h"

#include <fmt/format.h>

namespace Zandori::Omnira::Core::Systems::PromotionSystem
{

using Utility::Responses::Response;

PromotionSystem::PromotionSystem(IOmniraSDK* sdk)
{
    if (sdk == nullptr)
        throw Engine::ArgumentNullException("sdk");
    _sdk = sdk;
    _logger = sdk->Logger();
    if (!_logger)
        throw Engine::ArgumentNullException("Logger");
    _promotionApiClient = std::make_shared<PromotionApiClient>(_logger, sdk->Client(), sdk->Authenticator());
    _rewardMapper = std::make_shared<RewardMapper>(_logger);
}

void PromotionSystem::Initialize()
{
    _logger->Info(fmt::format("[{}] Initialized.", SystemId()));
}

void PromotionSystem::Dispose()
{
    _logger->Info(fmt::format("[{}] Disposing: No managed resources that need explicit disposal here.", SystemId()));
}

Engine::Task<Response<Responses::RedeemPromotionCodeResponse>>
PromotionSystem::RedeemPromotionCodeAsync(Requests::RedeemPromotionCodeRequest request, Engine::CancellationToken ct)
{
    auto keepAlive = shared_from_this(); // lives until the call ends
    using Answer = Responses::RedeemPromotionCodeResponse;
    Engine::Task<Response<Models::PromotionRewardPayload>> redeeming =
        _promotionApiClient->RedeemCodeAsync(std::move(request), ct);
    Response<Models::PromotionRewardPayload> redeemed = co_await redeeming;
    if (redeemed.Failed())
        co_return Response<Answer>(redeemed.Exception());
    MappedRewards rewards = _rewardMapper->MapRewardsWithGeneric(redeemed.Payload().RewardPayload);
    // The server has used the code up by now: a reward that breaks a rule loses only the entries
    // that break it, never the whole reward.
    try
    {
        Models::RewardEntity::Validate(rewards.Items, rewards.Currencies, rewards.GenericReward);
    }
    catch (const Engine::ArgumentException&)
    {
        _rewardMapper->RemoveInvalidEntries(rewards);
    }
    Models::RewardEntity entity(std::move(rewards.Items), std::move(rewards.Currencies),
                                std::move(rewards.GenericReward));
    co_return Response<Answer>(Answer(std::move(entity)));
}

Engine::Task<Response<>> PromotionSystem::UpdateCreatorCodeAsync(Requests::UpdateCreatorCodeRequest request,
                                                                 Engine::CancellationToken ct)
{
    auto keepAlive = shared_from_this(); // lives until the call ends
    Engine::Task<Response<>> updating = _promotionApiClient->UpdateCreatorCodeAsync(std::move(request), ct);
    co_return co_await updating;
}

} // namespace Zandori::Omnira::Core::Systems::PromotionSystem
