#pragma once
// One reward pass as the server sends it (the reply of get, claim and unlock, and the element
// of a list page), with the tier, reward and modifier records it holds. Absent members keep
// their empty value (none, 0, false); a member of the wrong JSON type, or an amount outside its
// integer type, throws Engine::FormatException rather than being wrapped. Value type; any thread.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Zandori::Omnira::Core::Systems::RewardPassSystem::Models
{

using AmountMap = std::map<std::string, int32_t>;

struct EnergyModifierPayload
{
    std::optional<std::string> Id;
    std::optional<std::string> Operator;
    int64_t Value = 0;
    uint64_t DurationSec = 0;
    int64_t Weight = 0;
};

struct RewardModifierPayload
{
    std::optional<std::string> Id;
    std::optional<std::string> Type;
    std::optional<std::string> Operator;
    int64_t Value = 0;
    uint64_t DurationSec = 0;
};

struct RewardPayload
{
    std::optional<AmountMap> Items;
    std::optional<AmountMap> Currencies;
    std::optional<AmountMap> Energies;
    std::optional<std::vector<EnergyModifierPayload>> EnergyModifiers;
    std::optional<std::vector<RewardModifierPayload>> RewardModifiers;
};

struct RewardContainerPayload
{
    bool Claimed = false;
    RewardPayload Reward;
};

struct RewardPassTierPayload
{
    std::optional<std::string> Id;
    std::optional<std::string> Title;
    std::optional<std::string> Description;
    bool Unlocked = false;
    std::optional<std::map<std::string, RewardContainerPayload>> Rewards;
};

struct RewardPassPayload
{
    std::optional<std::string> Id;
    std::optional<std::string> Title;
    std::optional<std::string> Description;
    int64_t StartTime = 0;
    int64_t EndTime = 0;
    int32_t Progress = 0;
    // Group key to (requirement id to level); a group sent as null stays as none.
    std::optional<std::map<std::string, std::optional<AmountMap>>> Requirements;
    std::optional<std::map<std::string, RewardPassTierPayload>> Tiers;
    std::optional<nlohmann::json> Metadata;

    static RewardPassPayload FromJson(const nlohmann::json& json);
};

} // namespace Zandori::Omnira::Core::Systems::RewardPassSystem::Models
