#pragma once
// The kit system for interval rewards: forwards starts, claims, reads and list pages to its API
// client and maps the cycles. Built by the kit root's registry; keeps nothing between calls.
// Main thread.

#include "BackendKit/Core/KitSystem.h"
#include "BackendKit/Core/Systems/IntervalRewardSystem/IRewardSystem.h"
#include "BackendKit/Core/Systems/IntervalRewardSystem/Models/IntervalRewardCyclePayload.h"

#include <memory>

namespace Zandori::Omnira::Core::Systems::IntervalRewardSystem
{

class IRewardApiClient;
namespace Responses
{
class IRewardCycleEntityMapper;
}

class IntervalRewardSystem : public IRewardSystem, public KitSystem
{
public:
    struct SystemConstants
    {
        static constexpr const char* OMNIRA_KEY = "omnira_client";
        static constexpr const char* START_RPC_ID = "omnira_client_interval_reward_set_start_rpc";
        static constexpr const char* CLAIM_RPC_ID = "omnira_client_interval_reward_claim_rpc";
        static constexpr const char* GET_RPC_ID = "omnira_client_interval_reward_get_rpc";
        static constexpr const char* LIST_RPC_ID = "omnira_client_interval_reward_list_rpc";
    };

    // Throws Engine::ArgumentNullException ("sdk") for a missing kit root.
    explicit IntervalRewardSystem(IOmniraSDK* sdk);

    Result<Responses::StartRewardCycleResponse> StartAsync(Requests::StartRewardCycleRequest request,
                                                           Engine::CancellationToken ct = {}) override;
    Result<Responses::ClaimRewardsResponse> ClaimAsync(Requests::ClaimRewardsRequest request,
                                                       Engine::CancellationToken ct = {}) override;
    Result<Responses::GetRewardCycleResponse> GetAsync(Requests::GetRewardCycleRequest request,
                                                       Engine::CancellationToken ct = {}) override;
    Result<Responses::ListRewardCyclesResponse> ListAsync(Requests::ListRewardCyclesRequest request,
                                                          Engine::CancellationToken ct = {}) override;

private:
    // A cycle the client gave back, mapped into the operation's answer.
    template <typename Answer>
    Result<Answer> AnswerCycle(Engine::Task<Utility::Responses::Response<Models::IntervalRewardCyclePayload>> call);

    std::shared_ptr<IRewardApiClient> _rewardClient;
    std::shared_ptr<const Responses::IRewardCycleEntityMapper> _rewardMapper;
};

} // namespace Zandori::Omnira::Core::Systems::IntervalRewardSystem
