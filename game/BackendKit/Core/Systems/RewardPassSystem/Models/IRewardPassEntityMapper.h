#pragma once
// Turns a reward pass as the server sent it into a validated entity. Implementations keep
// nothing between calls. Any thread.

#include "BackendKit/Core/Systems/RewardPassSystem/Models/RewardPassEntity.h"
#include "BackendKit/Core/Systems/RewardPassSystem/Models/RewardPassPayload.h"

namespace Zandori::Omnira::Core::Systems::RewardPassSystem::Models
{

class IRewardPassEntityMapper
{
public:
    virtual ~IRewardPassEntityMapper() = default;
    // Throws Engine::ArgumentException for the first broken rule; no partial entity.
    virtual RewardPassEntity MapToEntity(const RewardPassPayload& payload) const = 0;
    // One reward on its own, as MapToEntity maps it inside a tier.
    virtual Reward MapReward(const RewardPayload& payload) const = 0;
};

} // namespace Zandori::Omnira::Core::Systems::RewardPassSystem::Models
