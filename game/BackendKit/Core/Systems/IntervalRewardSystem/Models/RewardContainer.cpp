/*
 * Accepts a slot only with a known state and a reward, so the accessors can return references
 * without checking.
 */
#include "BackendKit/Core/Systems/IntervalRewardSystem/Models/RewardContainer.h"

#include "engine/core/error/ArgumentNullException.h"

#include <algorithm>

namespace Zandori::Omnira::Core::Systems::IntervalRewardSystem::Models
{

RewardContainer::RewardContainer(std::optional<std::string> state, std::shared_ptr<const Models::Reward> reward)
{
    // Must run before the moves: the next line dereferences state, which may be empty until this
    // has passed.
    ValidateState(state, reward);
    _state = std::move(*state);
    _reward = std::move(reward);
}

void RewardContainer::ValidateState(const std::optional<std::string>& state,
                                    const std::shared_ptr<const Models::Reward>& reward)
{
    if (!state || state->empty())
        throw Engine::ArgumentException("Reward state cannot be null or empty.", "reward");
    // Only this copy is lowered, and only for A to Z, so "Claimed" matches "claimed" while the
    // stored state and the error text keep the received spelling.
    std::string lower = *state;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    if (lower != "locked" && lower != "available" && lower != "claimed")
        throw Engine::ArgumentException("Invalid reward state: " + *state +
                                        ". Valid states are: locked, available, claimed");
    // Tested last, so a bad state is reported ahead of a missing reward.
    if (!reward)
        throw Engine::ArgumentNullException("reward", "Reward cannot be null.");
}

} // namespace Zandori::Omnira::Core::Systems::IntervalRewardSystem::Models
