#pragma once
// One reward of a reward pass tier and whether the user has claimed it. Immutable once built;
// shared by reference. Any thread.

#include "BackendKit/Core/Systems/RewardPassSystem/Models/Reward.h"

#include <memory>

namespace Zandori::Omnira::Core::Systems::RewardPassSystem::Models
{

class RewardContainer
{
public:
    // Throws Engine::ArgumentException ("reward") when the reward is absent.
    RewardContainer(bool claimed, std::shared_ptr<const Models::Reward> reward);

    static void Validate(const std::shared_ptr<const Models::Reward>& reward);

    bool Claimed() const { return _claimed; }
    const Models::Reward& Reward() const { return *_reward; }

private:
    bool _claimed;
    std::shared_ptr<const Models::Reward> _reward;
};

} // namespace Zandori::Omnira::Core::Systems::RewardPassSystem::Models
