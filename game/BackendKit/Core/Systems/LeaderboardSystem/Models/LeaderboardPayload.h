#pragma once
// One leaderboard as the server sends it (the element of a list page) and the page itself with
// the next page's cursor. Absent members keep their empty value; a member of the wrong JSON
// type, or a number outside its integer type, throws Engine::FormatException. Value types;
// any thread.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Zandori::Omnira::Core::Systems::LeaderboardSystem::Models
{

struct LeaderboardPayload
{
    std::optional<std::string> Id;
    int32_t SortOrder = 0;
    int32_t Operator = 0;
    std::optional<nlohmann::json> Metadata;
    int64_t PreviousReset = 0;
    int64_t NextReset = 0;
    int64_t EndTime = 0;
    int64_t StartTime = 0;

    static LeaderboardPayload FromJson(const nlohmann::json& json);
};

struct ListLeaderboardsPayload
{
    std::optional<std::vector<LeaderboardPayload>> Data;
    std::optional<std::string> NextCursor;

    static ListLeaderboardsPayload FromJson(const nlohmann::json& json);
};

} // namespace Zandori::Omnira::Core::Systems::LeaderboardSystem::Models
