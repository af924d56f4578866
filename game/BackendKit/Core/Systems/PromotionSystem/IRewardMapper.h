#pragma once
// Turns a redemption's reward object into item, currency and further category maps. Main thread.

#include "BackendKit/Core/Systems/PromotionSystem/Models/RewardEntity.h"

#include <nlohmann/json.hpp>

#include <optional>

namespace Zandori::Omnira::Core::Systems::PromotionSystem
{

struct MappedRewards
{
    Models::RewardEntity::Amounts Items;
    Models::RewardEntity::Amounts Currencies;
    Models::RewardEntity::Categories GenericReward;
};

class IRewardMapper
{
public:
    virtual ~IRewardMapper() = default;
    // None of the three maps is ever absent; unusable entries are skipped with a warning.
    virtual MappedRewards MapRewardsWithGeneric(const std::optional<nlohmann::ordered_json>& rewardPayload) = 0;
    // Takes out, each with a warning, the entries and categories the reward entity refuses.
    virtual void RemoveInvalidEntries(MappedRewards& rewards) = 0;
};

} // namespace Zandori::Omnira::Core::Systems::PromotionSystem
