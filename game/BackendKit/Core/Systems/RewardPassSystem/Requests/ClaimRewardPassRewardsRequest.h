#pragma once
// Rewards of a reward pass to claim: the pass id (not empty) and, per tier index, the reward
// keys to claim. Sent as {"pass_id","tiers":[{"tier_id","rewards":[...]}]}. Immutable values.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Zandori::Omnira::Core::Systems::RewardPassSystem::Requests
{

// One tier's share of a claim: the tier index (not negative) and its reward keys (not empty).
class RewardTier
{
public:
    // Throws Engine::ArgumentOutOfRangeException ("tierId") or ArgumentException ("rewardIds").
    RewardTier(int32_t tierId, std::optional<std::vector<int32_t>> rewardIds);

    static void Validate(int32_t tierId, const std::optional<std::vector<int32_t>>& rewardIds);

    int32_t TierId() const { return _tierId; }
    const std::vector<int32_t>& RewardIds() const { return _rewardIds; }

private:
    int32_t _tierId;
    std::vector<int32_t> _rewardIds;
};

class ClaimRewardPassRewardsRequest
{
public:
    // Throws Engine::ArgumentException ("PassId", "Tiers") for an empty id or tier list.
    ClaimRewardPassRewardsRequest(std::optional<std::string> passId, std::optional<std::vector<RewardTier>> tiers);

    static void Validate(const std::optional<std::string>& passId, const std::optional<std::vector<RewardTier>>& tiers);

    const std::string& PassId() const { return _passId; }
    const std::vector<RewardTier>& Tiers() const { return _tiers; }

private:
    std::string _passId;
    std::vector<RewardTier> _tiers;
};

nlohmann::ordered_json ToJson(const ClaimRewardPassRewardsRequest& request);

} // namespace Zandori::Omnira::Core::Systems::RewardPassSystem::Requests
