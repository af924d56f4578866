#pragma once
// One reward cycle as the server sends it (the reply of start, claim and get, and the element of
// a list page), with its reward slots, and the server's own clock at the reply ("server_time",
// Unix seconds; none when the server sent none) for the start and claim checks. Absent members
// keep their empty value; a member of the wrong JSON type, or a number outside its integer
// type, throws Engine::FormatException. Value types; any thread.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace Zandori::Omnira::Core::Systems::IntervalRewardSystem::Models
{

using AmountMap = std::map<std::string, int32_t>;

struct IntervalRewardPayload
{
    std::optional<AmountMap> Currencies;
    std::optional<AmountMap> Items;
};

struct RewardContainerPayload
{
    std::optional<std::string> State;
    IntervalRewardPayload Reward;
};

struct IntervalRewardCyclePayload
{
    std::optional<std::string> Id;
    std::optional<std::string> Title;
    std::optional<std::string> Description;
    std::optional<std::string> Type;
    int64_t NextReward = 0;
    int64_t StartTime = 0;
    int64_t EndTime = 0;
    int64_t StartedAt = 0;
    int64_t EndAt = 0;
    std::optional<std::map<std::string, RewardContainerPayload>> Rewards;
    std::optional<nlohmann::json> Metadata;
    std::optional<int64_t> ServerTime;

    static IntervalRewardCyclePayload FromJson(const nlohmann::json& json);
};

} // namespace Zandori::Omnira::Core::Systems::IntervalRewardSystem::Models
