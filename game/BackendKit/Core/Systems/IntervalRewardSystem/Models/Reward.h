#pragma once
// The amounts of one reward slot of a cycle: currencies and items by key, either may be absent
// but not both without entries; keys are not blank and amounts are positive. Immutable once
// built; shared by reference. Any thread.

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace Zandori::Omnira::Core::Systems::IntervalRewardSystem::Models
{

class Reward
{
public:
    using Amounts = std::map<std::string, int32_t>;

    // Throws Engine::ArgumentException for the first broken rule.
    Reward(std::optional<Amounts> currencies, std::optional<Amounts> items);

    static void ValidateDictionary(const Amounts& dict, const std::string& dictName);

    const std::optional<Amounts>& Currencies() const { return _currencies; }
    const std::optional<Amounts>& Items() const { return _items; }

private:
    std::optional<Amounts> _currencies;
    std::optional<Amounts> _items;
};

} // namespace Zandori::Omnira::Core::Systems::IntervalRewardSystem::Models
