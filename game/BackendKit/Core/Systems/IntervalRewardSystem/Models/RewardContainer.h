#pragma once
// One reward slot of a cycle: its state as the server sent it ("locked", "available" or
// "claimed" in any letter case, kept as received) and its reward. Immutable once built; shared
// by reference. Any thread.

#include "BackendKit/Core/Systems/IntervalRewardSystem/Models/Reward.h"

#include <memory>
#include <optional>
#include <string>

namespace Zandori::Omnira::Core::Systems::IntervalRewardSystem::Models
{

class RewardContainer
{
public:
    // Throws Engine::ArgumentException for a missing or unknown state, ArgumentNullException for no reward.
    RewardContainer(std::optional<std::string> state, std::shared_ptr<const Models::Reward> reward);

    static void ValidateState(const std::optional<std::string>& state,
                              const std::shared_ptr<const Models::Reward>& reward);

    const std::string& State() const { return _state; }
    const Models::Reward& Reward() const { return *_reward; }

private:
    std::string _state;
    std::shared_ptr<const Models::Reward> _reward;
};

} // namespace Zandori::Omnira::Core::Systems::IntervalRewardSystem::Models
