#include "BackendKit/Core/Systems/IntervalRewardSystem/IntervalRewardSystem.h"

#include "BackendKit/Core/IOmniraSDK.h"
#include "BackendKit/Core/Systems/IntervalRewardSystem/Responses/RewardCycleEntityMapper.h"
#include "BackendKit/Core/Systems/IntervalRewardSystem/RewardApiClient.h"
#include "BackendKit/Logger/ILogger.h"
#include "engine/core/error/ArgumentNullException.h"

#include <fmt/format.h>

namespace Zandori::Omnira::Core::Systems::IntervalRewardSystem
{

using Models::IntervalRewardCyclePayload;
using Models::RewardCyclesPayload;
using Utility::Responses::Response;

IntervalRewardSystem::IntervalRewardSystem(IOmniraSDK* sdk)
{
    if (sdk == nullptr)
        throw Engine::ArgumentNullException("sdk");
    _sdk = sdk;
    _logger = sdk->Logger();
    _rewardClient = std::make_shared<RewardApiClient>(sdk->Client(), sdk->Authenticator(), _logger);
    _rewardMapper = std::make_shared<Responses::RewardCycleEntityMapper>();
}

void IntervalRewardSystem::Initialize()
{
    _logger->Info(fmt::format("[{}] Initialized.", SystemId()));
}

void IntervalRewardSystem::Dispose()
{
    _logger->Info(fmt::format("[{}] Disposing: No managed resources that need explicit disposal here.", SystemId()));
}

IRewardSystem::Result<Responses::StartRewardCycleResponse>
IntervalRewardSystem::StartAsync(Requests::StartRewardCycleRequest request, Engine::CancellationToken ct)
{
    auto keepAlive = shared_from_this(); // lives until the call ends
    using Answer = Responses::StartRewardCycleResponse;
    Engine::Task<Response<IntervalRewardCyclePayload>> starting =
        _rewardClient->StartCycleAsync(std::move(request), ct);
    Response<IntervalRewardCyclePayload> started = co_await starting;
    if (started.Failed())
        co_return Response<Answer>(started.Exception());
    co_return Response<Answer>(Answer(_rewardMapper->MapToEntity(started.Payload())));
}

IRewardSystem::Result<Responses::ClaimRewardsResponse>
IntervalRewardSystem::ClaimAsync(Requests::ClaimRewardsRequest request, Engine::CancellationToken ct)
{
    auto keepAlive = shared_from_this(); // lives until the call ends
    using Answer = Responses::ClaimRewardsResponse;
    Engine::Task<Response<IntervalRewardCyclePayload>> claiming =
        _rewardClient->ClaimRewardAsync(std::move(request), ct);
    Response<IntervalRewardCyclePayload> claimed = co_await claiming;
    if (claimed.Failed())
        co_return Response<Answer>(claimed.Exception());
    co_return Response<Answer>(Answer(_rewardMapper->MapToEntity(claimed.Payload())));
}

IRewardSystem::Result<Responses::GetRewardCycleResponse>
IntervalRewardSystem::GetAsync(Requests::GetRewardCycleRequest request, Engine::CancellationToken ct)
{
    auto keepAlive = shared_from_this(); // lives until the call ends
    using Answer = Responses::GetRewardCycleResponse;
    Engine::Task<Response<IntervalRewardCyclePayload>> getting =
        _rewardClient->GetRewardCycleAsync(std::move(request), ct);
    Response<IntervalRewardCyclePayload> got = co_await getting;
    if (got.Failed())
        co_return Response<Answer>(got.Exception());
    co_return Response<Answer>(Answer(_rewardMapper->MapToEntity(got.Payload())));
}

IRewardSystem::Result<Responses::ListRewardCyclesResponse>
IntervalRewardSystem::ListAsync(Requests::ListRewardCyclesRequest request, Engine::CancellationToken ct)
{
    auto keepAlive = shared_from_this(); // lives until the call ends
    using Answer = Responses::ListRewardCyclesResponse;
    Engine::Task<Response<RewardCyclesPayload>> listing = _rewardClient->ListRewardCyclesAsync(std::move(request), ct);
    Response<RewardCyclesPayload> listed = co_await listing;
    if (listed.Failed())
        co_return Response<Answer>(listed.Exception());
    std::vector<Models::RewardCycleEntity> cycles;
    for (const IntervalRewardCyclePayload& cycle :
         listed.Payload().IntervalRewardCycles.value_or(std::vector<IntervalRewardCyclePayload>{}))
        cycles.push_back(_rewardMapper->MapToEntity(cycle));
    std::optional<std::string> cursor = listed.Payload().NextCursor;
    if (cursor && cursor->empty())
        cursor.reset();
    co_return Response<Answer>(Answer(std::move(cycles), std::move(cursor)));
}

} // namespace Zandori::Omnira::Core::Systems::IntervalRewardSystem
