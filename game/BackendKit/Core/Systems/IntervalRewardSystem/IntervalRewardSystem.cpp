/*
 * Each operation starts the matching call on the API client and gives the pending task to Forward
 * together with a conversion from payload to entity answer. Start, claim and get reply with a
 * single cycle and share AnswerCycle, while a list converts its page cycle by cycle. The
 * conversions capture this object to reach the mapper, so the system must outlive its pending
 * operations.
 */
#include "BackendKit/Core/Systems/IntervalRewardSystem/IntervalRewardSystem.h"

#include "BackendKit/Core/IOmniraSDK.h"
#include "BackendKit/Core/Systems/IntervalRewardSystem/Responses/RewardCycleEntityMapper.h"
#include "BackendKit/Core/Systems/IntervalRewardSystem/RewardApiClient.h"

namespace Zandori::Omnira::Core::Systems::IntervalRewardSystem
{

using Models::IntervalRewardCyclePayload;
using Models::RewardCyclesPayload;
using Utility::Responses::Response;

// The KitSystem base is built first and has to reject a missing kit root, because the body
// dereferences sdk straight away.
IntervalRewardSystem::IntervalRewardSystem(IOmniraSDK* sdk) : KitSystem(sdk, "IntervalRewardSystem")
{
    _rewardClient = std::make_shared<RewardApiClient>(sdk->Client(), sdk->Authenticator(), Logger());
    _rewardMapper = std::make_shared<Responses::RewardCycleEntityMapper>();
}

// Works for an answer type that can be built from one mapped cycle; the conversion receives the
// payload, never the failed response.
template <typename Answer>
IRewardSystem::Result<Answer> IntervalRewardSystem::AnswerCycle(Engine::Task<Response<IntervalRewardCyclePayload>> call)
{
    return Forward<Answer>(std::move(call), [this](const IntervalRewardCyclePayload& cycle)
                           { return Answer(_rewardMapper->MapToEntity(cycle)); });
}

IRewardSystem::Result<Responses::StartRewardCycleResponse>
IntervalRewardSystem::StartAsync(Requests::StartRewardCycleRequest request, Engine::CancellationToken ct)
{
    return AnswerCycle<Responses::StartRewardCycleResponse>(_rewardClient->StartCycleAsync(std::move(request), ct));
}

IRewardSystem::Result<Responses::ClaimRewardsResponse>
IntervalRewardSystem::ClaimAsync(Requests::ClaimRewardsRequest request, Engine::CancellationToken ct)
{
    return AnswerCycle<Responses::ClaimRewardsResponse>(_rewardClient->ClaimRewardAsync(std::move(request), ct));
}

IRewardSystem::Result<Responses::GetRewardCycleResponse>
IntervalRewardSystem::GetAsync(Requests::GetRewardCycleRequest request, Engine::CancellationToken ct)
{
    return AnswerCycle<Responses::GetRewardCycleResponse>(_rewardClient->GetRewardCycleAsync(std::move(request), ct));
}

IRewardSystem::Result<Responses::ListRewardCyclesResponse>
IntervalRewardSystem::ListAsync(Requests::ListRewardCyclesRequest request, Engine::CancellationToken ct)
{
    using Answer = Responses::ListRewardCyclesResponse;
    Engine::Task<Response<RewardCyclesPayload>> listing = _rewardClient->ListRewardCyclesAsync(std::move(request), ct);
    auto answer = [this](const RewardCyclesPayload& page)
    {
        std::vector<Models::RewardCycleEntity> cycles;
        // A page without a cycle list is walked as an empty one and gives an answer with no
        // cycles. A cycle that the mapper rejects throws out of the loop, so no partial page is
        // returned.
        for (const IntervalRewardCyclePayload& cycle :
             page.IntervalRewardCycles.value_or(std::vector<IntervalRewardCyclePayload>{}))
            cycles.push_back(_rewardMapper->MapToEntity(cycle));
        return Answer(std::move(cycles), NextCursor(page.NextCursor));
    };
    return Forward<Answer>(std::move(listing), std::move(answer));
}

} // namespace Zandori::Omnira::Core::Systems::IntervalRewardSystem
