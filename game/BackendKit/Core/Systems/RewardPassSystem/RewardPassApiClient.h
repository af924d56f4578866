#pragma once
// The reward pass RPCs through the kit's RPC handler (one session restore and resend after a
// failure), with the session test first and the reward pass failure texts. The list reads page
// after page, and gives up with a failed result on a repeated cursor or past MaxPages pages, so
// a server that never ends its pages cannot hold the caller forever. Logs nothing itself.
// Owned by the reward pass system; main thread.

#include "BackendKit/Core/GameServerApiClient.h"
#include "BackendKit/Core/Systems/RewardPassSystem/IRewardPassApiClient.h"

namespace Zandori::Omnira::Core::Systems::RewardPassSystem
{

class RewardPassApiClient final : public IRewardPassApiClient, public GameServerApiClient
{
public:
    static constexpr const char* ClassId = "RewardPassApiClient";
    static constexpr const char* LIST_REWARD_PASSES_RPC_ID = "omnira_client_rewardpass_list_rpc";
    static constexpr const char* CLAIM_REWARD_PASS_RPC_ID = "omnira_client_rewardpass_claim_rpc";
    static constexpr const char* GET_REWARD_PASS_RPC_ID = "omnira_client_rewardpass_get_rpc";
    static constexpr const char* UNLOCK_REWARD_PASS_RPC_ID = "omnira_client_rewardpass_unlock_tiers_rpc";
    static constexpr const char* SET_PROGRESS_REWARD_PASS_RPC_ID = "omnira_client_rewardpass_set_progress_rpc";
    // Pages one list may read before it gives up.
    static constexpr int MaxPages = 100;

    // Throws Engine::ArgumentNullException naming the first missing argument.
    RewardPassApiClient(std::shared_ptr<Platform::IGameServerClient> client,
                        std::shared_ptr<AuthenticationSystem::IAuthenticator> authenticator,
                        std::shared_ptr<Logger::ILogger> logger);

    Result<std::vector<Models::RewardPassPayload>> ListRewardPassesAsync(Requests::ListRewardPassesRequest request,
                                                                         Engine::CancellationToken ct = {}) override;
    Result<Models::RewardPassPayload> ClaimRewardPassRewardAsync(Requests::ClaimRewardPassRewardsRequest request,
                                                                 Engine::CancellationToken ct = {}) override;
    Result<Models::RewardPassPayload> GetRewardPassAsync(Requests::GetRewardPassRequest request,
                                                         Engine::CancellationToken ct = {}) override;
    Result<Models::RewardPassPayload> UnlockRewardPassTierAsync(Requests::UnlockRewardPassTiersRequest request,
                                                                Engine::CancellationToken ct = {}) override;
    Result<void> SetProgressAsync(Requests::SetRewardPassProgressRequest request,
                                  Engine::CancellationToken ct = {}) override;
};

} // namespace Zandori::Omnira::Core::Systems::RewardPassSystem
