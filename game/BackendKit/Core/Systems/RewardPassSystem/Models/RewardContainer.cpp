/*
 * Pairs a claimed flag with a shared, read-only reward. The constructor refuses a null pointer,
 * which the Reward() accessor relies on, as it dereferences without a check of its own.
 */
#include "BackendKit/Core/Systems/RewardPassSystem/Models/RewardContainer.h"

#include "engine/core/error/ArgumentException.h"

namespace Zandori::Omnira::Core::Systems::RewardPassSystem::Models
{

RewardContainer::RewardContainer(bool claimed, std::shared_ptr<const Models::Reward> reward)
{
    Validate(reward);
    _claimed = claimed;
    _reward = std::move(reward);
}

void RewardContainer::Validate(const std::shared_ptr<const Models::Reward>& reward)
{
    if (!reward)
        throw Engine::ArgumentException("RewardPassReward reward cannot be null.", "reward");
}

} // namespace Zandori::Omnira::Core::Systems::RewardPassSystem::Models
