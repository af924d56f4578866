#pragma once
// What owners call on the reward pass system: list the user's passes (every page), claim tier
// rewards, read a pass, unlock tiers and set progress. Server failures come back as failed
// results; a pass reply that breaks a rule fails the awaited operation with its argument error,
// except a claim, whose rewards are returned whatever the pass holds. Main thread.

#include "BackendKit/Core/Systems/RewardPassSystem/Requests/ClaimRewardPassRewardsRequest.h"
#include "BackendKit/Core/Systems/RewardPassSystem/Requests/GetRewardPassRequest.h"
#include "BackendKit/Core/Systems/RewardPassSystem/Requests/ListRewardPassesRequest.h"
#include "BackendKit/Core/Systems/RewardPassSystem/Requests/SetRewardPassProgressRequest.h"
#include "BackendKit/Core/Systems/RewardPassSystem/Requests/UnlockRewardPassTiersRequest.h"
#include "BackendKit/Core/Systems/RewardPassSystem/Responses/ClaimRewardPassRewardsResponse.h"
#include "BackendKit/Core/Systems/RewardPassSystem/Responses/RewardPassResponses.h"
#include "BackendKit/Utility/Responses/Response.h"
#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"

namespace Zandori::Omnira::Core::Systems::RewardPassSystem
{

class IRewardPassSystem
{
public:
    template <typename T> using Result = Engine::Task<Utility::Responses::Response<T>>;

    virtual ~IRewardPassSystem() = default;
    virtual Result<Responses::ListRewardPassesResponse> ListAsync(Requests::ListRewardPassesRequest request,
                                                                  Engine::CancellationToken ct = {}) = 0;
    virtual Result<Responses::ClaimRewardPassRewardsResponse>
    ClaimAsync(Requests::ClaimRewardPassRewardsRequest request, Engine::CancellationToken ct = {}) = 0;
    virtual Result<Responses::GetRewardPassResponse> GetAsync(Requests::GetRewardPassRequest request,
                                                              Engine::CancellationToken ct = {}) = 0;
    virtual Result<Responses::UnlockRewardPassTierResponse> UnlockAsync(Requests::UnlockRewardPassTiersRequest request,
                                                                        Engine::CancellationToken ct = {}) = 0;
    virtual Result<void> SetProgressAsync(Requests::SetRewardPassProgressRequest request,
                                          Engine::CancellationToken ct = {}) = 0;
};

} // namespace Zandori::Omnira::Core::Systems::RewardPassSystem
