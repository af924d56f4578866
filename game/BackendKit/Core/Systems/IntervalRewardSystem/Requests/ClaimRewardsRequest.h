#pragma once
// Reward slots of a cycle to claim: the cycle id (not empty) and the slot indexes (none
// negative; an empty list passes). Sent as {"Id","Rewards"}. Immutable value.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Zandori::Omnira::Core::Systems::IntervalRewardSystem::Requests
{

class ClaimRewardsRequest
{
public:
    // Throws Engine::ArgumentException ("id"), ArgumentNullException or ArgumentOutOfRangeException ("rewards").
    ClaimRewardsRequest(std::optional<std::string> id, std::optional<std::vector<int32_t>> rewards);

    static void Validate(const std::optional<std::string>& id, const std::optional<std::vector<int32_t>>& rewards);

    const std::string& Id() const { return _id; }
    const std::vector<int32_t>& Rewards() const { return _rewards; }

private:
    std::string _id;
    std::vector<int32_t> _rewards;
};

nlohmann::ordered_json ToJson(const ClaimRewardsRequest& request);

} // namespace Zandori::Omnira::Core::Systems::IntervalRewardSystem::Requests
