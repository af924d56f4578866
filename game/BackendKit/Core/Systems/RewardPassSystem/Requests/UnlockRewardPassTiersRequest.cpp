/*
 * Checks and stores a pass id with the tiers to unlock, and writes both as JSON. The constructor
 * validates before it moves, so a built request has a non-empty id and at least one tier.
 */
#include "BackendKit/Core/Systems/RewardPassSystem/Requests/UnlockRewardPassTiersRequest.h"

#include "engine/core/error/ArgumentException.h"

namespace Zandori::Omnira::Core::Systems::RewardPassSystem::Requests
{

UnlockRewardPassTiersRequest::UnlockRewardPassTiersRequest(std::optional<std::string> passId,
                                                           std::optional<std::vector<int32_t>> tiers)
{
    // Both dereferences below rely on this having thrown for a missing value.
    Validate(passId, tiers);
    _passId = std::move(*passId);
    _tiers = std::move(*tiers);
}

void UnlockRewardPassTiersRequest::Validate(const std::optional<std::string>& passId,
                                            const std::optional<std::vector<int32_t>>& tiers)
{
    if (!passId || passId->empty())
        throw Engine::ArgumentException("RewardPass Id cannot be null or empty.");
    // Only the list itself is tested; the indexes in it are passed on unchanged, in order and with
    // duplicates kept.
    if (!tiers || tiers->empty())
        throw Engine::ArgumentException("Tiers cannot be null or empty.");
}

nlohmann::ordered_json ToJson(const UnlockRewardPassTiersRequest& request)
{
    // The integer vector becomes a JSON array, so tiers 1 and 2 are sent as "tiers":[1,2].
    return {{"pass_id", request.PassId()}, {"tiers", request.Tiers()}};
}

} // namespace Zandori::Omnira::Core::Systems::RewardPassSystem::Requests
