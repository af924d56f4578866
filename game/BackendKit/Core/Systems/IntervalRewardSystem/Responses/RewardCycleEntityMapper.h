#pragma once
// Maps reward cycles from the server into entities: slot by slot the reward and its state, then
// the cycle, then the slot indexes; the first broken rule ends the mapping with its argument
// error. Logs and skips nothing. Owned by the interval reward system; stateless, any thread.

#include "BackendKit/Core/Systems/IntervalRewardSystem/Responses/IRewardCycleEntityMapper.h"

namespace Zandori::Omnira::Core::Systems::IntervalRewardSystem::Responses
{

class RewardCycleEntityMapper final : public IRewardCycleEntityMapper
{
public:
    Models::RewardCycleEntity MapToEntity(const Models::IntervalRewardCyclePayload& payload) const override;
    static Models::RewardContainer MapRewardContainerPayload(const Models::RewardContainerPayload& payload);
    static Models::Reward MapRewardPayload(const Models::IntervalRewardPayload& payload);
};

} // namespace Zandori::Omnira::Core::Systems::IntervalRewardSystem::Responses
