#pragma once
// Tiers of a reward pass to unlock: the pass id (not empty) and the tier indexes. Sent as
// {"pass_id","tiers":[...]}. Immutable value.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Zandori::Omnira::Core::Systems::RewardPassSystem::Requests
{

class UnlockRewardPassTiersRequest
{
public:
    // Throws Engine::ArgumentException (no parameter name) for an empty id or tier list.
    UnlockRewardPassTiersRequest(std::optional<std::string> passId, std::optional<std::vector<int32_t>> tiers);

    static void Validate(const std::optional<std::string>& passId, const std::optional<std::vector<int32_t>>& tiers);

    const std::string& PassId() const { return _passId; }
    const std::vector<int32_t>& Tiers() const { return _tiers; }

private:
    std::string _passId;
    std::vector<int32_t> _tiers;
};

nlohmann::ordered_json ToJson(const UnlockRewardPassTiersRequest& request);

} // namespace Zandori::Omnira::Core::Systems::RewardPassSystem::Requests
