#include "BackendKit/Core/Systems/RewardPassSystem/RewardPassSystem.h"

#include "BackendKit/Core/IOmniraSDK.h"
#include "BackendKit/Core/Systems/PromotionSystem/RewardMapper.h"
#include "BackendKit/Core/Systems/RewardPassSystem/RewardPassApiClient.h"
#include "BackendKit/Core/Systems/RewardPassSystem/RewardPassEntityMapper.h"
#include "BackendKit/Logger/ILogger.h"
#include "engine/core/error/ArgumentNullException.h"

#include <fmt/format.h>

namespace Zandori::Omnira::Core::Systems::RewardPassSystem
{

using Models::RewardPassEntity;
using Models::RewardPassPayload;
using Utility::Responses::Response;

RewardPassSystem::RewardPassSystem(IOmniraSDK* sdk)
{
    if (sdk == nullptr)
        throw Engine::ArgumentNullException("sdk");
    _sdk = sdk;
    _logger = sdk->Logger();
    _rewardPassApiClient = std::make_shared<RewardPassApiClient>(sdk->Client(), sdk->Authenticator(), _logger);
    _mapper = std::make_shared<RewardPassEntityMapper>(_logger);
}

void RewardPassSystem::Initialize()
{
    _logger->Info(fmt::format("[{}] Initialized.", SystemId()));
}

void RewardPassSystem::Dispose()
{
    _logger->Info(fmt::format("[{}] Disposing: No managed resources that need explicit disposal here.", SystemId()));
}

IRewardPassSystem::Result<Responses::ListRewardPassesResponse>
RewardPassSystem::ListAsync(Requests::ListRewardPassesRequest request, Engine::CancellationToken ct)
{
    auto keepAlive = shared_from_this(); // lives until the call ends
    using Answer = Responses::ListRewardPassesResponse;
    Engine::Task<Response<std::vector<RewardPassPayload>>> listing =
        _rewardPassApiClient->ListRewardPassesAsync(std::move(request), ct);
    Response<std::vector<RewardPassPayload>> listed = co_await listing;
    if (listed.Failed())
        co_return Response<Answer>(listed.Exception());
    std::vector<RewardPassEntity> passes;
    for (const RewardPassPayload& pass : listed.Payload())
        passes.push_back(_mapper->MapToEntity(pass));
    co_return Response<Answer>(Answer(std::move(passes)));
}

IRewardPassSystem::Result<Responses::ClaimRewardPassRewardsResponse>
RewardPassSystem::ClaimAsync(Requests::ClaimRewardPassRewardsRequest request, Engine::CancellationToken ct)
{
    auto keepAlive = shared_from_this(); // lives until the call ends
    using Answer = Responses::ClaimRewardPassRewardsResponse;
    std::vector<Requests::RewardTier> asked = request.Tiers();
    Engine::Task<Response<RewardPassPayload>> claiming =
        _rewardPassApiClient->ClaimRewardPassRewardAsync(std::move(request), ct);
    Response<RewardPassPayload> claimed = co_await claiming;
    if (claimed.Failed())
        co_return Response<Answer>(claimed.Exception());
    const RewardPassPayload& pass = claimed.Payload();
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
        _logger->Warning(fmt::format("[{}] The claimed pass could not be read; its claimed rewards are kept: {}",
                                     SystemId(), error.what()));
    }
    co_return Response<Answer>(Answer(std::move(entity), std::move(rewards)));
}

IRewardPassSystem::Result<Responses::GetRewardPassResponse>
RewardPassSystem::GetAsync(Requests::GetRewardPassRequest request, Engine::CancellationToken ct)
{
    auto keepAlive = shared_from_this(); // lives until the call ends
    using Answer = Responses::GetRewardPassResponse;
    Engine::Task<Response<RewardPassPayload>> getting =
        _rewardPassApiClient->GetRewardPassAsync(std::move(request), ct);
    Response<RewardPassPayload> got = co_await getting;
    if (got.Failed())
        co_return Response<Answer>(got.Exception());
    co_return Response<Answer>(Answer(_mapper->MapToEntity(got.Payload())));
}

IRewardPassSystem::Result<Responses::UnlockRewardPassTierResponse>
RewardPassSystem::UnlockAsync(Requests::UnlockRewardPassTiersRequest request, Engine::CancellationToken ct)
{
    auto keepAlive = shared_from_this(); // lives until the call ends
    using Answer = Responses::UnlockRewardPassTierResponse;
    Engine::Task<Response<RewardPassPayload>> unlocking =
        _rewardPassApiClient->UnlockRewardPassTierAsync(std::move(request), ct);
    Response<RewardPassPayload> unlocked = co_await unlocking;
    if (unlocked.Failed())
        co_return Response<Answer>(unlocked.Exception());
    co_return Response<Answer>(Answer(_mapper->MapToEntity(unlocked.Payload())));
}

IRewardPassSystem::Result<void> RewardPassSystem::SetProgressAsync(Requests::SetRewardPassProgressRequest request,
                                                                   Engine::CancellationToken ct)
{
    auto keepAlive = shared_from_this(); // lives until the call ends
    Engine::Task<Response<>> setting = _rewardPassApiClient->SetProgressAsync(std::move(request), ct);
    co_return co_await setting;
}

} // namespace Zandori::Omnira::Core::Systems::RewardPassSystem
