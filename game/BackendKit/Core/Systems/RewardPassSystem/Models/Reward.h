#pragma once
// What one reward of a reward pass tier gives: item and currency amounts (either may be absent,
// not both), energies and the energy and reward modifiers, kept as the server sent them.
// Immutable once built; shared by reference. Any thread.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Zandori::Omnira::Core::Systems::RewardPassSystem::Models
{

struct EnergyModifier
{
    std::optional<std::string> Id;
    std::optional<std::string> Operator;
    int64_t Value = 0;
    uint64_t DurationSec = 0;
    int64_t Weight = 0;
};

struct RewardModifier
{
    std::optional<std::string> Id;
    std::optional<std::string> Type;
    std::optional<std::string> Operator;
    int64_t Value = 0;
    uint64_t DurationSec = 0;
};

class Reward
{
public:
    using Amounts = std::map<std::string, int32_t>;

    // Throws Engine::ArgumentException when both items and currencies are absent.
    Reward(std::optional<Amounts> items, std::optional<Amounts> currencies, std::optional<Amounts> energies = {},
           std::optional<std::vector<EnergyModifier>> energyModifiers = {},
           std::optional<std::vector<RewardModifier>> rewardModifiers = {});

    static void Validate(const std::optional<Amounts>& items, const std::optional<Amounts>& currencies);

    const std::optional<Amounts>& Items() const { return _items; }
    const std::optional<Amounts>& Currencies() const { return _currencies; }
    const Amounts& Energies() const { return _energies; }
    const std::vector<EnergyModifier>& EnergyModifiers() const { return _energyModifiers; }
    const std::vector<RewardModifier>& RewardModifiers() const { return _rewardModifiers; }

private:
    std::optional<Amounts> _items;
    std::optional<Amounts> _currencies;
    Amounts _energies;
    std::vector<EnergyModifier> _energyModifiers;
    std::vector<RewardModifier> _rewardModifiers;
};

} // namespace Zandori::Omnira::Core::Systems::RewardPassSystem::Models
