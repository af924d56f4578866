#pragma once
// Turns one reward cycle as the server sent it into a validated entity. Implementations keep no
// state. Any thread.

#include "BackendKit/Core/Systems/IntervalRewardSystem/Models/IntervalRewardCyclePayload.h"
#include "BackendKit/Core/Systems/IntervalRewardSystem/Models/RewardCycleEntity.h"

namespace Zandori::Omnira::Core::Systems::IntervalRewardSystem::Responses
{

class IRewardCycleEntityMapper
{
public:
    virtual ~IRewardCycleEntityMapper() = default;
    // Throws Engine::ArgumentException (or its out-of-range and missing kinds) for the first broken rule.
    virtual Models::RewardCycleEntity MapToEntity(const Models::IntervalRewardCyclePayload& payload) const = 0;
};

} // namespace Zandori::Omnira::Core::Systems::IntervalRewardSystem::Responses
