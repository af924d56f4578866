#include "BackendKit/Core/Systems/IntervalRewardSystem/Models/RewardCycleEntry.h"

#include "BackendKit/Core/Systems/PromotionSystem/RewardMapper.h"
#include "engine/core/error/ArgumentNullException.h"

namespace Zandori::Omnira::Core::Systems::IntervalRewardSystem::Models
{

RewardCycleEntry::RewardCycleEntry(std::optional<std::string> index,
                                   std::optional<Models::RewardContainer> rewardContainer)
{
    Validate(index, rewardContainer);
    _index = std::move(*index);
    _rewardContainer = std::move(rewardContainer);
}

void RewardCycleEntry::Validate(const std::optional<std::string>& index,
                                const std::optional<Models::RewardContainer>& rewardContainer)
{
    if (!index || index->empty())
        throw Engine::ArgumentException("Reward index cannot be null or empty.", "index");
    std::optional<int32_t> number = PromotionSystem::RewardMapper::ParseInt32(*index);
    if (!number || *number < 0)
        throw Engine::ArgumentException("Reward index must be a non-negative integer represented as a string.",
                                        "index");
    if (!rewardContainer)
        throw Engine::ArgumentNullException("rewardContainer", "Reward cannot be null.");
}

} // namespace Zandori::Omnira::Core::Systems::IntervalRewardSystem::Models
