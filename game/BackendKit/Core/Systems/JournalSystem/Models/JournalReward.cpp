/*
 * Holds reward amounts after checking that there is something to give and that each entry is
 * usable. The joint check runs first, then each map that is present is checked entry by entry,
 * currencies before items.
 */
#include "BackendKit/Core/Systems/JournalSystem/Models/JournalReward.h"

#include "BackendKit/Utility/WhiteSpace.h"
#include "engine/core/error/ArgumentException.h"

namespace Zandori::Omnira::Core::Systems::JournalSystem::Models
{

JournalReward::JournalReward(std::optional<Amounts> currencies, std::optional<Amounts> items)
{
    Validat(currencies, items);
    _currencies = std::move(currencies);
    _items = std::move(items);
}

void JournalReward::Validat(const std::optional<Amounts>& currencies, const std::optional<Amounts>& items)
{
    // An empty map counts the same as an absent one: no currencies with items {} throws, while one
    // currency entry with items {} passes.
    if ((!currencies || currencies->empty()) && (!items || items->empty()))
        throw Engine::ArgumentException("Reward must contain at least one currency or item.");
    if (currencies)
        ValidateDictionary(*currencies, "Currencies");
    if (items)
        ValidateDictionary(*items, "Items");
}

// Accepts an empty map, since the loop then has nothing to test. An amount of 0 is refused just
// like -1; `dictName` only serves the error text.
void JournalReward::ValidateDictionary(const Amounts& dict, const std::string& dictName)
{
    for (const auto& [key, amount] : dict)
    {
        if (Utility::WhiteSpace::IsNullOrWhiteSpace(key))
            throw Engine::ArgumentException(dictName + " contains an empty or whitespace key.");
        if (amount <= 0)
            throw Engine::ArgumentException(dictName + " contains a non-positive value for key '" + key + "'.");
    }
}

} // namespace Zandori::Omnira::Core::Systems::JournalSystem::Models
