#pragma once
// The interval reward RPCs through the kit's RPC handler, with the session test first and the
// interval reward failure texts. Before a start or a claim it reads the cycle and refuses
// locally when the step is not due by the server's clock in that reply; a lookup that fails
// refuses too, and a reply without the server's clock leaves the decision to the server. The
// device clock is never consulted. Logs nothing itself. Owned by the interval reward system;
// main thread.

#include "BackendKit/Core/GameServerApiClient.h"
#include "BackendKit/Core/Systems/IntervalRewardSystem/IRewardApiClient.h"

namespace Zandori::Omnira::Core::Systems::IntervalRewardSystem
{

class RewardApiClient final : public IRewardApiClient, public GameServerApiClient
{
public:
    static constexpr const char* ClassId = "RewardApiClient";
    static constexpr const char* START_RPC_ID = "omnira_client_interval_reward_set_start_rpc";
    static constexpr const char* CLAIM_RPC_ID = "omnira_client_interval_reward_claim_rpc";
    static constexpr const char* GET_RPC_ID = "omnira_client_interval_reward_get_rpc";
    static constexpr const char* LIST_RPC_ID = "omnira_client_interval_reward_list_rpc";

    // Throws Engine::ArgumentNullException naming the first missing argument.
    RewardApiClient(std::shared_ptr<Platform::IGameServerClient> client,
                    std::shared_ptr<AuthenticationSystem::IAuthenticator> authenticator,
                    std::shared_ptr<Logger::ILogger> logger);

    Result<Models::IntervalRewardCyclePayload> StartCycleAsync(Requests::StartRewardCycleRequest request,
                                                               Engine::CancellationToken ct = {}) override;
    Result<Models::IntervalRewardCyclePayload> ClaimRewardAsync(Requests::ClaimRewardsRequest request,
                                                                Engine::CancellationToken ct = {}) override;
    Result<Models::IntervalRewardCyclePayload> GetRewardCycleAsync(Requests::GetRewardCycleRequest request,
                                                                   Engine::CancellationToken ct = {}) override;
    Result<Models::RewardCyclesPayload> ListRewardCyclesAsync(Requests::ListRewardCyclesRequest request,
                                                              Engine::CancellationToken ct = {}) override;

private:
    // Whether the step may go on, or the failure to return: the lookup's, or `refusal` when the
    // server's clock in the reply says the step is not due.
    enum class Step
    {
        Start,
        Claim
    };
    Engine::Task<std::exception_ptr> Check(Step step, std::string id, const char* method, Engine::CancellationToken ct);
    // The step's RPC, sent only when Check lets it go on.
    Result<Models::IntervalRewardCyclePayload> CheckedRpc(Step step, std::string id, const char* method,
                                                          const char* failureFormat, const char* rpcId,
                                                          RpcPayload payload, Engine::CancellationToken ct);
};

} // namespace Zandori::Omnira::Core::Systems::IntervalRewardSystem
