/*
 * Checks and stores a claim for rewards in one or more tiers, then turns it into the JSON body to
 * send. Each tier entry checks itself when built, so the request only has to check its pass id and
 * that the tier list is not empty. Serialising therefore needs no tests of its own.
 */
#include "BackendKit/Core/Systems/RewardPassSystem/Requests/ClaimRewardPassRewardsRequest.h"

#include "engine/core/error/ArgumentOutOfRangeException.h"

namespace Zandori::Omnira::Core::Systems::RewardPassSystem::Requests
{

RewardTier::RewardTier(int32_t tierId, std::optional<std::vector<int32_t>> rewardIds)
{
    // Guards the dereference of rewardIds below, which needs a value to be present.
    Validate(tierId, rewardIds);
    _tierId = tierId;
    _rewardIds = std::move(*rewardIds);
}

void RewardTier::Validate(int32_t tierId, const std::optional<std::vector<int32_t>>& rewardIds)
{
    // Tier 0 is accepted; only values below it throw.
    if (tierId < 0)
        throw Engine::ArgumentOutOfRangeException("tierId", "Tier key id cannot be negative.");
    if (!rewardIds || rewardIds->empty())
        throw Engine::ArgumentException("Reward key values for id cannot be null or empty.", "rewardIds");
}

ClaimRewardPassRewardsRequest::ClaimRewardPassRewardsRequest(std::optional<std::string> passId,
                                                             std::optional<std::vector<RewardTier>> tiers)
{
    Validate(passId, tiers);
    _passId = std::move(*passId);
    _tiers = std::move(*tiers);
}

void ClaimRewardPassRewardsRequest::Validate(const std::optional<std::string>& passId,
                                             const std::optional<std::vector<RewardTier>>& tiers)
{
    // Tests for emptiness only, so an id made of spaces passes here, unlike in
    // GetRewardPassRequest.
    if (!passId || passId->empty())
        throw Engine::ArgumentException("RewardPass Id cannot be null or empty.", "PassId");
    if (!tiers || tiers->empty())
        throw Engine::ArgumentException("Tiers cannot be null or empty.", "Tiers");
}

nlohmann::ordered_json ToJson(const ClaimRewardPassRewardsRequest& request)
{
    nlohmann::ordered_json tiers = nlohmann::ordered_json::array();
    // Tiers keep the caller's order, and two entries for the same tier are not merged. Tier 2 with
    // rewards 0 and 1 becomes {"tier_id":2,"rewards":[0,1]}.
    for (const RewardTier& tier : request.Tiers())
        tiers.push_back({{"tier_id", tier.TierId()}, {"rewards", tier.RewardIds()}});
    return {{"pass_id", request.PassId()}, {"tiers", std::move(tiers)}};
}

} // namespace Zandori::Omnira::Core::Systems::RewardPassSystem::Requests
