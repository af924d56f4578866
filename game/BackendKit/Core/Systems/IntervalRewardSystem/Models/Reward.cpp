/*
 * Checks a slot's amounts before storing them, borrowing the key and amount rules from the
 * journal's reward.
 */
#include "BackendKit/Core/Systems/IntervalRewardSystem/Models/Reward.h"

#include "BackendKit/Core/Systems/JournalSystem/Models/JournalReward.h"
#include "engine/core/error/ArgumentException.h"

namespace Zandori::Omnira::Core::Systems::IntervalRewardSystem::Models
{

Reward::Reward(std::optional<Amounts> currencies, std::optional<Amounts> items)
{
    // Either side with entries is enough. Empty currencies with items {"gem": 2} pass through the
    // last branch, where only the items are checked; two empty maps are refused just like two
    // absent ones.
    if (currencies && !currencies->empty())
    {
        ValidateDictionary(*currencies, "Currencies");
        if (items)
            ValidateDictionary(*items, "Items");
    }
    else if (!items || items->empty())
        throw Engine::ArgumentException("Reward must contain at least one currency or item.");
    else
        ValidateDictionary(*items, "Items");
    _currencies = std::move(currencies);
    _items = std::move(items);
}

void Reward::ValidateDictionary(const Amounts& dict, const std::string& dictName)
{
    // The same key and amount rules as a journal's reward.
    JournalSystem::Models::JournalReward::ValidateDictionary(dict, dictName);
}

} // namespace Zandori::Omnira::Core::Systems::IntervalRewardSystem::Models
