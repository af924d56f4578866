/*
 * Holds the rules for a redeemed reward and applies them on construction. Validate throws at the
 * first broken rule and leans on EntryProblem and IsValidCategoryName, which report without
 * throwing and so also suit a caller that filters entries one by one.
 */
#include "BackendKit/Core/Systems/PromotionSystem/Models/RewardEntity.h"

#include "BackendKit/Utility/WhiteSpace.h"
#include "engine/core/error/ArgumentException.h"

namespace Zandori::Omnira::Core::Systems::PromotionSystem::Models
{

RewardEntity::RewardEntity(std::optional<Amounts> items, std::optional<Amounts> currencies,
                           std::optional<Categories> genericReward)
{
    // Runs before the moves, so a refused reward leaves the fields untouched. A map that is absent
    // stays empty in the entity.
    Validate(items, currencies, genericReward);
    if (items)
        _items = std::move(*items);
    if (currencies)
        _currencies = std::move(*currencies);
    if (genericReward)
        _genericReward = std::move(*genericReward);
}

std::optional<std::string> RewardEntity::EntryProblem(const std::string& kind, const std::string& key, int32_t value)
{
    if (Utility::WhiteSpace::IsNullOrWhiteSpace(key))
        return kind + " keys cannot be null or empty.";
    if (value <= 0)
        return kind + " values must be greater than zero.";
    // Both limits are inclusive: 1 and 10000 pass, 0 and 10001 are refused.
    if (value > 10000)
        return kind + " values must be less than or equal to 10,000.";
    return std::nullopt;
}

bool RewardEntity::IsValidCategoryName(const std::string& name)
{
    if (name.empty())
        return false;
    // The unsigned type matters, as isalnum is undefined for negative char values. The 0x80 test
    // keeps out bytes of multi-byte UTF-8 characters, whatever the locale counts as a letter.
    for (unsigned char c : name)
        if (!(std::isalnum(c) || c == '_') || c >= 0x80)
            return false;
    return true;
}

void RewardEntity::Validate(const std::optional<Amounts>& items, const std::optional<Amounts>& currencies,
                            const std::optional<Categories>& genericReward)
{
    // Only absence counts here: a map that is present but empty satisfies the rule, and the loops
    // below find nothing to refuse in it.
    if (!items && !currencies && !genericReward)
        throw Engine::ArgumentException("At least one of reward categories must be provided in response payload.");
    auto check = [](const std::optional<Amounts>& amounts, const std::string& kind)
    {
        if (!amounts)
            return;
        for (const auto& [key, value] : *amounts)
            if (std::optional<std::string> problem = EntryProblem(kind, key, value))
                throw Engine::ArgumentException(*problem);
    };
    check(items, "Item");
    check(currencies, "Currency");
    if (!genericReward)
        return;
    for (const auto& [category, amounts] : *genericReward)
    {
        if (!IsValidCategoryName(category))
            throw Engine::ArgumentException(
                "GenericReward category keys must be alphanumeric or underscore and not empty.");
        check(amounts, "GenericReward");
    }
}

} // namespace Zandori::Omnira::Core::Systems::PromotionSystem::Models
