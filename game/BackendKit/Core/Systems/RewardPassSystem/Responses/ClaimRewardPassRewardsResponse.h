#pragma once
// What a reward pass claim gave: the pass as the server returned it after the claim, and each
// claimed reward on its own. The server has applied the claim by the time this exists, so a
// pass that breaks a rule leaves the pass absent while the claimed rewards the reply carries are
// still here. Immutable value; any thread.

#include "BackendKit/Core/Systems/RewardPassSystem/Models/RewardPassEntity.h"

#include <cstdint>
#include <exception>
#include <optional>
#include <vector>

namespace Zandori::Omnira::Core::Systems::RewardPassSystem::Responses
{

struct ClaimedReward
{
    int32_t TierId = 0;
    int32_t RewardId = 0;
    Models::Reward Reward;
};

class ClaimRewardPassRewardsResponse
{
public:
    ClaimRewardPassRewardsResponse() = default;
    ClaimRewardPassRewardsResponse(std::optional<Models::RewardPassEntity> entity, std::vector<ClaimedReward> claimed)
        : _entity(std::move(entity)), _claimed(std::move(claimed))
    {
    }
    explicit ClaimRewardPassRewardsResponse(std::exception_ptr exception) : _exception(std::move(exception)) {}

    const std::optional<Models::RewardPassEntity>& Entity() const { return _entity; }
    // The claimed rewards found in the reply, in the order the request named them.
    const std::vector<ClaimedReward>& ClaimedRewards() const { return _claimed; }
    const std::exception_ptr& Exception() const { return _exception; }
    bool Failed() const { return _exception != nullptr; }

private:
    std::optional<Models::RewardPassEntity> _entity;
    std::vector<ClaimedReward> _claimed;
    std::exception_ptr _exception;
};

} // namespace Zandori::Omnira::Core::Systems::RewardPassSystem::Responses
