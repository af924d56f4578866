#include "BackendKit/Core/Systems/IntervalRewardSystem/Responses/RewardCycleEntityMapper.h"

#include "engine/core/error/ArgumentNullException.h"

namespace Zandori::Omnira::Core::Systems::IntervalRewardSystem::Responses
{

using namespace Models;

RewardCycleEntity RewardCycleEntityMapper::MapToEntity(const IntervalRewardCyclePayload& payload) const
{
    bool empty = !payload.Id && !payload.Title && !payload.Description && !payload.Type && !payload.Rewards &&
                 !payload.Metadata && payload.NextReward == 0 && payload.StartTime == 0 && payload.EndTime == 0 &&
                 payload.StartedAt == 0 && payload.EndAt == 0;
    if (empty)
        throw Engine::ArgumentNullException("rewardPayload", "RewardCyclePayload cannot be null or default.");
    if (!payload.Rewards)
        throw Engine::ArgumentNullException("Rewards", "Rewards ContainerPayload cannot be null or default.");
    RewardCycleEntity::Containers containers;
    for (const auto& [index, slot] : *payload.Rewards)
        containers.emplace(index, MapRewardContainerPayload(slot));
    return RewardCycleEntity(payload.Id, payload.Title, payload.Description, payload.Type, payload.NextReward,
                             payload.StartTime, payload.EndTime, std::move(containers), payload.StartedAt,
                             payload.EndAt, payload.Metadata);
}

RewardContainer RewardCycleEntityMapper::MapRewardContainerPayload(const RewardContainerPayload& payload)
{
    auto reward = std::make_shared<const Reward>(MapRewardPayload(payload.Reward));
    return RewardContainer(payload.State, std::move(reward));
}

Reward RewardCycleEntityMapper::MapRewardPayload(const IntervalRewardPayload& payload)
{
    return Reward(payload.Currencies, payload.Items);
}

} // namespace Zandori::Omnira::Core::Systems::IntervalRewardSystem::Responses
