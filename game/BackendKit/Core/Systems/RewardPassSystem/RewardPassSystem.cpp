#include "BackendKit/Core/Systems/RewardPassSystem/RewardPassSystem.h"

#include "BackendKit/Core/IOmniraSDK.h"
#include "BackendKit/Core/Systems/PromotionSystem/RewardMapper.h"
#include "BackendKit/Core/Systems/RewardPassSystem/RewardPassApiClient.h"
#include "BackendKit/Core/Systems/RewardPassSystem/RewardPassEntityMapper.h"
#include "BackendKit/Logger/ILogger.h"
#include "engine/core/error/ArgumentException.h"

#include <fmt/format.h>

namespace Zandori::Omnira::Core::Systems::RewardPassSystem
{

using Models::RewardPassEntity;
using Models::RewardPassPayload;
using Utility::Responses::Response;

RewardPassSystem::RewardPassSystem(IOmniraSDK* sdk) : KitSystem(sdk, "RewardPassSystem")
{
    _rewardPassApiClient = std::make_shared<RewardPassApiClient>(sdk->Client(), sdk->Authenticator(), Logger());
    _mapper = std::make_shared<RewardPassEntityMapper>(Logger());
}

template <typename Answer>
IRewardPassSystem::Result<Answer> RewardPassSystem::AnswerPass(Engine::Task<Response<RewardPassPayload>> call)
{
    return Forward<Answer>(std::move(call),
                           [this](const RewardPassPayload& pass) { return Answer(_mapper->MapToEntity(pass)); });
}

IRewardPassSystem::Result<Responses::ListRewardPassesResponse>
RewardPassSystem::ListAsync(Requests::ListRewardPassesRequest request, Engine::CancellationToken ct)
{
    using Answer = Responses::ListRewardPassesResponse;
    Engine::Task<Response<std::vector<RewardPassPayload>>> listing =
        _rewardPassApiClient->ListRewardPassesAsync(std::move(request), ct);
    auto answer = [this](const std::vector<RewardPassPayload>& listed)
    {
        std::vector<RewardPassEntity> passes;
        for (const RewardPassPayload& pass : listed)
            passes.push_back(_mapper->MapToEntity(pass));
        return Answer(std::move(passes));
    };
    return Forward<Answer>(std::move(listing), std::move(answer));
}

IRewardPassSystem::Result<Responses::ClaimRewardPassRewardsResponse>
RewardPassSystem::ClaimAsync(Requests::ClaimRewardPassRewardsRequest request, Engine::CancellationToken ct)
{
    using Answer = Responses::ClaimRewardPassRewardsResponse;
    std::vector<Requests::RewardTier> asked = request.Tiers();
    Engine::Task<Response<RewardPassPayload>> claiming =
        _rewardPassApiClient->ClaimRewardPassRewardAsync(std::move(request), ct);
    auto answer = [this, asked = std::move(asked)](const RewardPassPayload& pass)
    {
        // The server has applied the claim by now, so each claimed reward the reply names is
        // returned even when the rest of the pass cannot be mapped.
        std::vector<Responses::ClaimedReward> rewards;
        for (const Requests::RewardTier& tier : asked)
        {
            if (!pass.Tiers)
                break;
            for (const auto& [tierKey, tierPayload] : *pass.Tiers)
            {
                if (PromotionSystem::RewardMapper::ParseInt32(tierKey) != tier.TierId() || !tierPayload.Rewards)
                    continue;
                for (int32_t rewardId : tier.RewardIds())
                    for (const auto& [rewardKey, container] : *tierPayload.Rewards)
                        if (PromotionSystem::RewardMapper::ParseInt32(rewardKey) == rewardId &&
                            (container.Reward.Items || container.Reward.Currencies))
                            rewards.push_back({tier.TierId(), rewardId, _mapper->MapReward(container.Reward)});
            }
        }
        std::optional<RewardPassEntity> entity;
        try
        {
            entity = _mapper->MapToEntity(pass);
        }
        catch (const Engine::ArgumentException& error)
        {
            Logger()->Warning(fmt::format("[{}] The claimed pass could not be read; its claimed rewards are kept: {}",
                                          SystemId(), error.what()));
        }
        return Answer(std::move(entity), std::move(rewards));
    };
    return Forward<Answer>(std::move(claiming), std::move(answer));
}

IRewardPassSystem::Result<Responses::GetRewardPassResponse>
RewardPassSystem::GetAsync(Requests::GetRewardPassRequest request, Engine::CancellationToken ct)
{
    return AnswerPass<Responses::GetRewardPassResponse>(
        _rewardPassApiClient->GetRewardPassAsync(std::move(request), ct));
}

IRewardPassSystem::Result<Responses::UnlockRewardPassTierResponse>
RewardPassSystem::UnlockAsync(Requests::UnlockRewardPassTiersRequest request, Engine::CancellationToken ct)
{
    return AnswerPass<Responses::UnlockRewardPassTierResponse>(
        _rewardPassApiClient->UnlockRewardPassTierAsync(std::move(request), ct));
}

IRewardPassSystem::Result<void> RewardPassSystem::SetProgressAsync(Requests::SetRewardPassProgressRequest request,
                                                                   Engine::CancellationToken ct)
{
    return Relay(_rewardPassApiClient->SetProgressAsync(std::move(request), ct));
}

} // namespace Zandori::Omnira::Core::Systems::RewardPassSystem
