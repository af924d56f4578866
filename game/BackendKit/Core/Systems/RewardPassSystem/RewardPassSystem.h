#pragma once
// The kit system for reward passes: forwards each operation to its API client and maps the
// passes. A claim the server applied always yields its rewards: when the returned pass breaks a
// rule, the claimed rewards are mapped on their own and the pass is left out with a warning.
// Built by the kit root's registry; keeps nothing between calls. Main thread.

#include "BackendKit/Core/KitSystem.h"
#include "BackendKit/Core/Systems/RewardPassSystem/IRewardPassSystem.h"
#include "BackendKit/Core/Systems/RewardPassSystem/Models/RewardPassPayload.h"

#include <memory>

namespace Zandori::Omnira::Core::Systems::RewardPassSystem
{

class IRewardPassApiClient;
class RewardPassEntityMapper;

class RewardPassSystem : public IRewardPassSystem, public KitSystem
{
public:
    struct SystemConstants
    {
        static constexpr const char* OMNIRA_KEY = "omnira_client";
        static constexpr const char* LIST = "omnira_client_rewardpass_list_rpc";
        static constexpr const char* CLAIM = "omnira_client_rewardpass_claim_rpc";
        static constexpr const char* GET = "omnira_client_rewardpass_get_rpc";
        static constexpr const char* UNLOCK = "omnira_client_rewardpass_unlock_tiers_rpc";
        static constexpr const char* SET_PROGRESS = "omnira_client_rewardpass_set_progress_rpc";
    };

    // Throws Engine::ArgumentNullException ("sdk") for a missing kit root.
    explicit RewardPassSystem(IOmniraSDK* sdk);

    Result<Responses::ListRewardPassesResponse> ListAsync(Requests::ListRewardPassesRequest request,
                                                          Engine::CancellationToken ct = {}) override;
    Result<Responses::ClaimRewardPassRewardsResponse> ClaimAsync(Requests::ClaimRewardPassRewardsRequest request,
                                                                 Engine::CancellationToken ct = {}) override;
    Result<Responses::GetRewardPassResponse> GetAsync(Requests::GetRewardPassRequest request,
                                                      Engine::CancellationToken ct = {}) override;
    Result<Responses::UnlockRewardPassTierResponse> UnlockAsync(Requests::UnlockRewardPassTiersRequest request,
                                                                Engine::CancellationToken ct = {}) override;
    Result<void> SetProgressAsync(Requests::SetRewardPassProgressRequest request,
                                  Engine::CancellationToken ct = {}) override;

private:
    // A pass the client gave back, mapped into the operation's answer.
    template <typename Answer>
    Result<Answer> AnswerPass(Engine::Task<Utility::Responses::Response<Models::RewardPassPayload>> call);

    std::shared_ptr<IRewardPassApiClient> _rewardPassApiClient;
    std::shared_ptr<RewardPassEntityMapper> _mapper;
};

} // namespace Zandori::Omnira::Core::Systems::RewardPassSystem
