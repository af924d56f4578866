/*
 * Converts a pass payload from the server into the checked entity model. Mapping runs from the
 * pass down through its tiers, reward containers and rewards, with requirements flattened on the
 * side. Two kinds of gap are tolerated with a logged warning: a reward without items and
 * currencies, and a null requirement group. Other broken rules throw, from here or from the model
 * constructors, and abandon the whole pass.
 */
#include "BackendKit/Core/Systems/RewardPassSystem/RewardPassEntityMapper.h"

#include "BackendKit/Logger/ILogger.h"
#include "engine/core/error/ArgumentException.h"

namespace Zandori::Omnira::Core::Systems::RewardPassSystem
{

using namespace Models;

RewardPassEntityMapper::RewardPassEntityMapper(std::shared_ptr<Logger::ILogger> logger) : _logger(std::move(logger)) {}

RewardPassEntity RewardPassEntityMapper::MapToEntity(const RewardPassPayload& payload) const
{
    // True only when every member still has its default, as after parsing an empty object. One
    // non-default member, such as a Progress of 1, moves the payload on to the next test.
    bool empty = !payload.Id && !payload.Title && !payload.Description && !payload.Requirements && !payload.Tiers &&
                 !payload.Metadata && payload.StartTime == 0 && payload.EndTime == 0 && payload.Progress == 0;
    if (empty)
        throw Engine::ArgumentException("Reward pass payload is default/empty.", "payload");
    // The two mapping helpers dereference these optionals without testing them, so they must only
    // run after this check. Empty maps pass; only absent ones throw.
    if (!payload.Tiers || !payload.Requirements)
        throw Engine::ArgumentException("Reward pass payload must contain tiers and requirements.", "payload");
    RewardPassEntity::Tiers tiers = MapRewardPassTiers(payload);
    RewardPassEntity::Requirements requirements = MapRequirements(payload);
    return RewardPassEntity(payload.Id, payload.Title, payload.Description, payload.StartTime, payload.EndTime,
                            payload.Progress, std::move(requirements), std::move(tiers), payload.Metadata);
}

// Needs payload.Tiers to be present. A tier with a blank text makes the RewardPassTier constructor
// throw, which ends the mapping of the pass.
RewardPassEntity::Tiers RewardPassEntityMapper::MapRewardPassTiers(const RewardPassPayload& payload) const
{
    RewardPassEntity::Tiers tiers;
    for (const auto& [tierKey, tier] : *payload.Tiers)
    {
        RewardPassTier::Rewards rewards;
        // A tier sent without rewards is kept with none rather than failing the whole pass.
        if (tier.Rewards)
            for (const auto& [rewardKey, container] : *tier.Rewards)
            {
                // Items or currencies must be present, so a reward holding only energies or
                // modifiers is skipped as well. The tier itself is kept, even if all its rewards
                // are skipped.
                if (!container.Reward.Items && !container.Reward.Currencies)
                {
                    _logger->Warning("Reward " + rewardKey + " in Tier " + tierKey +
                                     " has no items or currencies defined. Skipping reward.");
                    continue;
                }
                rewards.emplace(rewardKey, MapRewardPassContainer(container));
            }
        // The map key is also passed as the tier's index, so the two always agree.
        tiers.emplace(
            tierKey, RewardPassTier(tierKey, tier.Id, tier.Title, tier.Description, tier.Unlocked, std::move(rewards)));
    }
    return tiers;
}

// Merges the groups into one map by requirement id; the group keys survive only in the warning.
// Needs payload.Requirements to be present.
RewardPassEntity::Requirements RewardPassEntityMapper::MapRequirements(const RewardPassPayload& payload) const
{
    RewardPassEntity::Requirements requirements;
    for (const auto& [groupKey, group] : *payload.Requirements)
    {
        if (!group)
        {
            _logger->Warning("Requirement " + groupKey + " has no inner requirements defined. Skipping requirement.");
            continue;
        }
        for (const auto& [id, level] : *group)
        {
            // Built before the lookup so that each entry is validated: a level of 0 throws even
            // when another group holds a higher level for the same id.
            RewardPassRequirement requirement(id, level);
            // emplace leaves an existing entry alone, so the highest level has to be put in by
            // hand. If one group asks for level 3 of an id and a later one for 5, added is false,
            // 5 > 3 holds and the entry becomes 5; in the reverse order 5 stays.
            auto [it, added] = requirements.emplace(id, requirement);
            if (!added && level > it->second.Level())
                it->second = requirement;
        }
    }
    return requirements;
}

// Containers coming from MapRewardPassTiers have items or currencies, so they pass both the test
// here and the one in MapReward.
RewardContainer RewardPassEntityMapper::MapRewardPassContainer(const RewardContainerPayload& payload) const
{
    const RewardPayload& reward = payload.Reward;
    bool empty =
        !reward.Items && !reward.Currencies && !reward.Energies && !reward.EnergyModifiers && !reward.RewardModifiers;
    if (!payload.Claimed && empty)
        throw Engine::ArgumentException("RewardPayload is null.", "payload");
    // The reward is held through a shared pointer to const, so copies of the container can share
    // one reward that none of them can change through it.
    return RewardContainer(payload.Claimed, std::make_shared<const Reward>(MapReward(reward)));
}

Reward RewardPassEntityMapper::MapReward(const RewardPayload& payload) const
{
    // Tests for presence, not content: a reward whose Items is an empty map is accepted.
    if (!payload.Items && !payload.Currencies && !payload.Energies && !payload.EnergyModifiers &&
        !payload.RewardModifiers)
        throw Engine::ArgumentException("RewardPayload is null.", "payload");
    std::vector<EnergyModifier> energyModifiers;
    // value_or returns a copy, which the range-for keeps alive for the whole loop; an absent list
    // runs it zero times.
    for (const EnergyModifierPayload& modifier : payload.EnergyModifiers.value_or(std::vector<EnergyModifierPayload>{}))
        energyModifiers.push_back(
            {modifier.Id, modifier.Operator, modifier.Value, modifier.DurationSec, modifier.Weight});
    std::vector<RewardModifier> rewardModifiers;
    for (const RewardModifierPayload& modifier : payload.RewardModifiers.value_or(std::vector<RewardModifierPayload>{}))
        rewardModifiers.push_back(
            {modifier.Id, modifier.Type, modifier.Operator, modifier.Value, modifier.DurationSec});
    // Absent items and currencies become empty maps, while energies are passed on as an optional,
    // so their absence stays visible to the constructor.
    return Reward(payload.Items.value_or(Reward::Amounts{}), payload.Currencies.value_or(Reward::Amounts{}),
                  payload.Energies, std::move(energyModifiers), std::move(rewardModifiers));
}

} // namespace Zandori::Omnira::Core::Systems::RewardPassSystem
