/*
 * Turns a reward payload into item amounts, currency amounts and the remaining categories, then
 * prunes them on request. MapRewardsWithGeneric checks only the shape and number range of the
 * data, and RemoveInvalidEntries afterwards applies the rules of RewardEntity to the result in
 * place. Both log a warning and carry on when they drop something, so one bad entry does not cost
 * the user the others. ParseInt32 keeps no state and is also used by the reward pass entity to
 * check tier keys.
 */
#include "BackendKit/Core/Systems/PromotionSystem/RewardMapper.h"

#include "BackendKit/Logger/ILogger.h"
#include "BackendKit/Utility/WhiteSpace.h"

#include <charconv>

namespace Zandori::Omnira::Core::Systems::PromotionSystem
{

using Models::RewardEntity;

RewardMapper::RewardMapper(std::shared_ptr<Logger::ILogger> logger) : _logger(std::move(logger)) {}

// Trims the text, strips one plus sign and requires the rest to be a number to its last character.
// " +42 " gives 42, while "4 2", "1.5", "" and "2147483648" give nothing.
std::optional<int32_t> RewardMapper::ParseInt32(const std::string& text)
{
    size_t begin = text.find_first_not_of(" \t\r\n\f\v");
    size_t end = text.find_last_not_of(" \t\r\n\f\v");
    if (begin == std::string::npos)
        return std::nullopt;
    std::string_view number(text.data() + begin, end - begin + 1);
    // from_chars does not accept a leading plus, so it is removed here. The minus check then
    // refuses "+-5", which would otherwise be read as -5.
    if (number.starts_with('+'))
    {
        number.remove_prefix(1);
        if (number.starts_with('-'))
            return std::nullopt;
    }
    int32_t value = 0;
    auto [last, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    // The error covers text without digits and values outside 32 bits; the pointer comparison
    // catches trailing characters, as in "12abc", where parsing stops after 12.
    if (error != std::errc() || last != number.data() + number.size())
        return std::nullopt;
    return value;
}

MappedRewards RewardMapper::MapRewardsWithGeneric(const std::optional<nlohmann::ordered_json>& rewardPayload)
{
    MappedRewards mapped;
    // An absent payload is logged and gives empty rewards, whereas an empty JSON object gives the
    // same result without a warning.
    if (!rewardPayload)
    {
        _logger->Warning("RewardMapper Received null reward payload.");
        return mapped;
    }
    RewardEntity::Categories categories;
    for (auto it = rewardPayload->begin(); it != rewardPayload->end(); ++it)
    {
        const std::string& category = it.key();
        if (!it.value().is_object())
        {
            _logger->Warning("RewardMapper Skipping non-object property '" + category + "' in reward payload.");
            continue;
        }
        RewardEntity::Amounts amounts;
        for (auto entry = it.value().begin(); entry != it.value().end(); ++entry)
        {
            const std::string& key = entry.key();
            const nlohmann::ordered_json& value = entry.value();
            std::optional<int32_t> amount;
            if (value.is_null())
            {
                _logger->Warning("RewardMapper Skipping null value for key '" + key + "' in category '" + category +
                                 "'.");
                continue;
            }
            // True for signed and unsigned storage alike, which the range check must tell apart:
            // 18446744073709551615 read as a signed 64-bit value would become -1 and seem to fit.
            // A number such as 5.0 is stored as floating point, so it matches neither branch and
            // is skipped as non-integer.
            if (value.is_number_integer())
            {
                // The code is already redeemed: an amount that does not fit is dropped, not thrown.
                bool fits = value.is_number_unsigned() ? value.get<uint64_t>() <= INT32_MAX
                                                       : std::in_range<int32_t>(value.get<int64_t>());
                if (!fits)
                {
                    _logger->Warning("RewardMapper Skipping out-of-range value for key '" + key + "' in category '" +
                                     category + "'.");
                    continue;
                }
                amount = static_cast<int32_t>(value.get<int64_t>());
            }
            else if (value.is_string())
                amount = ParseInt32(value.get<std::string>());
            if (!amount)
            {
                _logger->Warning("RewardMapper Skipping non-integer value for key '" + key + "' in category '" +
                                 category + "'.");
                continue;
            }
            amounts[key] = *amount;
        }
        // Stored even when every entry was skipped, so a category can be present with no amounts.
        categories[category] = std::move(amounts);
    }
    // Items and currencies get their own fields and are erased here, so that they do not show up a
    // second time in GenericReward.
    if (auto items = categories.find("items"); items != categories.end())
    {
        mapped.Items = std::move(items->second);
        categories.erase(items);
    }
    if (auto currencies = categories.find("currencies"); currencies != categories.end())
    {
        mapped.Currencies = std::move(currencies->second);
        categories.erase(currencies);
    }
    mapped.GenericReward = std::move(categories);
    return mapped;
}

void RewardMapper::RemoveInvalidEntries(MappedRewards& rewards)
{
    // Copies the entries without a problem into a new map and swaps it in at the end, so nothing
    // is erased while the loop runs.
    auto prune = [this](RewardEntity::Amounts& amounts, const std::string& kind, const std::string& category)
    {
        RewardEntity::Amounts kept;
        for (const auto& [key, value] : amounts)
        {
            if (std::optional<std::string> problem = RewardEntity::EntryProblem(kind, key, value))
                _logger->Warning("RewardMapper Dropping reward entry '" + key + "' in category '" + category +
                                 "': " + *problem);
            else
                kept[key] = value;
        }
        amounts = std::move(kept);
    };
    prune(rewards.Items, "Item", "items");
    prune(rewards.Currencies, "Currency", "currencies");
    RewardEntity::Categories kept;
    for (auto& [category, amounts] : rewards.GenericReward)
    {
        // Checked before the entries, so a badly named category goes as a whole with one warning.
        // A well-named category stays even if pruning leaves it empty.
        if (!RewardEntity::IsValidCategoryName(category))
        {
            _logger->Warning("RewardMapper Dropping reward category '" + category +
                             "': GenericReward category keys must be alphanumeric or underscore and not empty.");
            continue;
        }
        prune(amounts, "GenericReward", category);
        kept[category] = std::move(amounts);
    }
    rewards.GenericReward = std::move(kept);
}

} // namespace Zandori::Omnira::Core::Systems::PromotionSystem
