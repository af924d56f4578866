#pragma once
// Maps reward passes from the server into entities. A reward with neither items nor currencies
// and a requirement group sent as null are left out with a warning; any other broken rule ends
// the mapping with its argument error. A requirement id found in several groups keeps its
// highest level, so the result never depends on the order the groups arrive in. Energies and
// modifiers are carried over. Owned by the reward pass system; keeps nothing between calls.

#include "BackendKit/Core/Systems/RewardPassSystem/Models/IRewardPassEntityMapper.h"

#include <memory>

namespace Zandori::Omnira::Logger
{
class ILogger;
}

namespace Zandori::Omnira::Core::Systems::RewardPassSystem
{

class RewardPassEntityMapper final : public Models::IRewardPassEntityMapper
{
public:
    explicit RewardPassEntityMapper(std::shared_ptr<Logger::ILogger> logger);

    Models::RewardPassEntity MapToEntity(const Models::RewardPassPayload& payload) const override;
    Models::Reward MapReward(const Models::RewardPayload& payload) const override;
    Models::RewardContainer MapRewardPassContainer(const Models::RewardContainerPayload& payload) const;

private:
    Models::RewardPassEntity::Tiers MapRewardPassTiers(const Models::RewardPassPayload& payload) const;
    Models::RewardPassEntity::Requirements MapRequirements(const Models::RewardPassPayload& payload) const;

    std::shared_ptr<Logger::ILogger> _logger;
};

} // namespace Zandori::Omnira::Core::Systems::RewardPassSystem
