#pragma once
// One numbered slot of a reward cycle: its index (a non-negative integer text, kept as
// received) and its reward container. Immutable once built. Any thread.

#include "BackendKit/Core/Systems/IntervalRewardSystem/Models/RewardContainer.h"

#include <optional>
#include <string>

namespace Zandori::Omnira::Core::Systems::IntervalRewardSystem::Models
{

class RewardCycleEntry
{
public:
    // Throws Engine::ArgumentException ("index") for a bad index.
    RewardCycleEntry(std::optional<std::string> index, std::optional<Models::RewardContainer> rewardContainer);

    static void Validate(const std::optional<std::string>& index,
                         const std::optional<Models::RewardContainer>& rewardContainer);

    const std::string& Index() const { return _index; }
    const Models::RewardContainer& RewardContainer() const { return *_rewardContainer; }

private:
    std::string _index;
    std::optional<Models::RewardContainer> _rewardContainer;
};

} // namespace Zandori::Omnira::Core::Systems::IntervalRewardSystem::Models
