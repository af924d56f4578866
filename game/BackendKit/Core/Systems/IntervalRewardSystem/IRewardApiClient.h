#pragma once
// The interval reward procedures of the game server as the interval reward system calls them.
// Server failures, a missing session, cancellation and a local refusal come back as failed
// results. Main thread.

#include "BackendKit/Core/Systems/IntervalRewardSystem/Models/RewardCyclesPayload.h"
#include "BackendKit/Core/Systems/IntervalRewardSystem/Requests/ClaimRewardsRequest.h"
#include "BackendKit/Core/Systems/IntervalRewardSystem/Requests/CycleIdRequests.h"
#include "BackendKit/Core/Systems/IntervalRewardSystem/Requests/ListRewardCyclesRequest.h"
#include "BackendKit/Utility/Responses/Response.h"
#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"

namespace Zandori::Omnira::Core::Systems::IntervalRewardSystem
{

class IRewardApiClient
{
public:
    template <typename T> using Result = Engine::Task<Utility::Responses::Response<T>>;

    virtual ~IRewardApiClient() = default;
    virtual Result<Models::IntervalRewardCyclePayload> StartCycleAsync(Requests::StartRewardCycleRequest request,
                                                                       Engine::CancellationToken ct = {}) = 0;
    virtual Result<Models::IntervalRewardCyclePayload> ClaimRewardAsync(Requests::ClaimRewardsRequest request,
                                                                        Engine::CancellationToken ct = {}) = 0;
    virtual Result<Models::IntervalRewardCyclePayload> GetRewardCycleAsync(Requests::GetRewardCycleRequest request,
                                                                           Engine::CancellationToken ct = {}) = 0;
    virtual Result<Models::RewardCyclesPayload> ListRewardCyclesAsync(Requests::ListRewardCyclesRequest request,
                                                                      Engine::CancellationToken ct = {}) = 0;
};

} // namespace Zandori::Omnira::Core::Systems::IntervalRewardSystem
