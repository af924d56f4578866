#pragma once
// A redeemed reward as the kit hands it out: item and currency amounts and further named
// categories, each in the server's order. Every amount is 1 to 10000 under a key that is not
// blank; category names are ASCII letters, digits and "_". Immutable value.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace Zandori::Omnira::Core::Systems::PromotionSystem::Models
{

class RewardEntity
{
public:
    using Amounts = nlohmann::ordered_map<std::string, int32_t>;
    using Categories = nlohmann::ordered_map<std::string, Amounts>;

    RewardEntity() = default;
    // Throws Engine::ArgumentException (message only) for the first rule broken.
    RewardEntity(std::optional<Amounts> items, std::optional<Amounts> currencies,
                 std::optional<Categories> genericReward);

    static void Validate(const std::optional<Amounts>& items, const std::optional<Amounts>& currencies,
                         const std::optional<Categories>& genericReward);
    // The message of the rule an entry breaks, or none; `kind` is "Item", "Currency" or "GenericReward".
    static std::optional<std::string> EntryProblem(const std::string& kind, const std::string& key, int32_t value);
    static bool IsValidCategoryName(const std::string& name);

    const Amounts& Items() const { return _items; }
    const Amounts& Currencies() const { return _currencies; }
    const Categories& GenericReward() const { return _genericReward; }

private:
    Amounts _items;
    Amounts _currencies;
    Categories _genericReward;
};

} // namespace Zandori::Omnira::Core::Systems::PromotionSystem::Models
