#pragma once
// The reward pass procedures of the game server as the reward pass system calls them. Server
// failures, a missing session and cancellation come back as failed results. Main thread.

#include "BackendKit/Core/Systems/RewardPassSystem/Models/RewardPassPayload.h"
#include "BackendKit/Core/Systems/RewardPassSystem/Requests/ClaimRewardPassRewardsRequest.h"
#include "BackendKit/Core/Systems/RewardPassSystem/Requests/GetRewardPassRequest.h"
#include "BackendKit/Core/Systems/RewardPassSystem/Requests/ListRewardPassesRequest.h"
#include "BackendKit/Core/Systems/RewardPassSystem/Requests/SetRewardPassProgressRequest.h"
#include "BackendKit/Core/Systems/RewardPassSystem/Requests/UnlockRewardPassTiersRequest.h"
#include "BackendKit/Utility/Responses/Response.h"
#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"

#include <vector>

namespace Zandori::Omnira::Core::Systems::RewardPassSystem
{

class IRewardPassApiClient
{
public:
    template <typename T> using Result = Engine::Task<Utility::Responses::Response<T>>;

    virtual ~IRewardPassApiClient() = default;
    // Every page, one after another, from the request's cursor on.
    virtual Result<std::vector<Models::RewardPassPayload>>
    ListRewardPassesAsync(Requests::ListRewardPassesRequest request, Engine::CancellationToken ct = {}) = 0;
    virtual Result<Models::RewardPassPayload>
    ClaimRewardPassRewardAsync(Requests::ClaimRewardPassRewardsRequest request, Engine::CancellationToken ct = {}) = 0;
    virtual Result<Models::RewardPassPayload> GetRewardPassAsync(Requests::GetRewardPassRequest request,
                                                                 Engine::CancellationToken ct = {}) = 0;
    virtual Result<Models::RewardPassPayload> UnlockRewardPassTierAsync(Requests::UnlockRewardPassTiersRequest request,
                                                                        Engine::CancellationToken ct = {}) = 0;
    virtual Result<void> SetProgressAsync(Requests::SetRewardPassProgressRequest request,
                                          Engine::CancellationToken ct = {}) = 0;
};

} // namespace Zandori::Omnira::Core::Systems::RewardPassSystem
