/*
 * Builds a reward after checking that items or currencies are present. Those two keep the
 * difference between absent and empty, while absent energies and modifiers turn into empty
 * collections, so their readers need no presence check.
 */
#include "BackendKit/Core/Systems/RewardPassSystem/Models/Reward.h"

#include "engine/core/error/ArgumentException.h"

namespace Zandori::Omnira::Core::Systems::RewardPassSystem::Models
{

Reward::Reward(std::optional<Amounts> items, std::optional<Amounts> currencies, std::optional<Amounts> energies,
               std::optional<std::vector<EnergyModifier>> energyModifiers,
               std::optional<std::vector<RewardModifier>> rewardModifiers)
{
    Validate(items, currencies);
    _items = std::move(items);
    _currencies = std::move(currencies);
    _energies = energies ? std::move(*energies) : Amounts();
    _energyModifiers = energyModifiers ? std::move(*energyModifiers) : std::vector<EnergyModifier>();
    _rewardModifiers = rewardModifiers ? std::move(*rewardModifiers) : std::vector<RewardModifier>();
}

void Reward::Validate(const std::optional<Amounts>& items, const std::optional<Amounts>& currencies)
{
    // Only presence counts: an items map that is present but empty passes, even with no
    // currencies.
    if (!items && !currencies)
        throw Engine::ArgumentException(
            "Reward passs reward must contain at least one instance of items or currencies.");
}

} // namespace Zandori::Omnira::Core::Systems::RewardPassSystem::Models
