#include "BackendKit/Core/Systems/IntervalRewardSystem/Requests/ClaimRewardsRequest.h"

#include "engine/core/error/ArgumentNullException.h"
#include "engine/core/error/ArgumentOutOfRangeException.h"

namespace Zandori::Omnira::Core::Systems::IntervalRewardSystem::Requests
{

ClaimRewardsRequest::ClaimRewardsRequest(std::optional<std::string> id, std::optional<std::vector<int32_t>> rewards)
{
    Validate(id, rewards);
    _id = std::move(*id);
    _rewards = std::move(*rewards);
}

void ClaimRewardsRequest::Validate(const std::optional<std::string>& id,
                                   const std::optional<std::vector<int32_t>>& rewards)
{
    if (!id || id->empty())
        throw Engine::ArgumentException("Reward cycle ID cannot be null or empty.", "id");
    if (!rewards)
        throw Engine::ArgumentNullException("rewards", "Reward index must be a non-negative integer.");
    for (int32_t index : *rewards)
        if (index < 0)
            throw Engine::ArgumentOutOfRangeException("rewards", "Reward index must be a non-negative integer.");
}

nlohmann::ordered_json ToJson(const ClaimRewardsRequest& request)
{
    return {{"Id", request.Id()}, {"Rewards", request.Rewards()}};
}

} // namespace Zandori::Omnira::Core::Systems::IntervalRewardSystem::Requests
