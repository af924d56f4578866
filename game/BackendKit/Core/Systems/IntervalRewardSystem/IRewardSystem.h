#pragma once
// What owners call on the interval reward system: start a cycle, claim its rewards, read it and
// list a page of cycles with the cursor of the next. Server failures and local refusals come
// back as failed results; a cycle that breaks a rule fails the awaited operation with its
// argument error. Main thread.

#include "BackendKit/Core/Systems/IntervalRewardSystem/Requests/ClaimRewardsRequest.h"
#include "BackendKit/Core/Systems/IntervalRewardSystem/Requests/CycleIdRequests.h"
#include "BackendKit/Core/Systems/IntervalRewardSystem/Requests/ListRewardCyclesRequest.h"
#include "BackendKit/Core/Systems/IntervalRewardSystem/Responses/IntervalRewardResponses.h"
#include "BackendKit/Core/Systems/IntervalRewardSystem/Responses/ListRewardCyclesResponse.h"
#include "BackendKit/Utility/Responses/Response.h"
#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"

namespace Zandori::Omnira::Core::Systems::IntervalRewardSystem
{

class IRewardSystem
{
public:
    template <typename T> using Result = Engine::Task<Utility::Responses::Response<T>>;

    virtual ~IRewardSystem() = default;
    virtual Result<Responses::StartRewardCycleResponse> StartAsync(Requests::StartRewardCycleRequest request,
                                                                   Engine::CancellationToken ct = {}) = 0;
    virtual Result<Responses::ClaimRewardsResponse> ClaimAsync(Requests::ClaimRewardsRequest request,
                                                               Engine::CancellationToken ct = {}) = 0;
    virtual Result<Responses::GetRewardCycleResponse> GetAsync(Requests::GetRewardCycleRequest request,
                                                               Engine::CancellationToken ct = {}) = 0;
    virtual Result<Responses::ListRewardCyclesResponse> ListAsync(Requests::ListRewardCyclesRequest request,
                                                                  Engine::CancellationToken ct = {}) = 0;
};

} // namespace Zandori::Omnira::Core::Systems::IntervalRewardSystem
