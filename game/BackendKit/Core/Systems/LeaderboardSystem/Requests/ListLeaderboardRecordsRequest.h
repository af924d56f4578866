#pragma once
// The records of one leaderboard to ask for: the board's id (not blank) and how many records
// (at least 1). Sent as {"limit","id"}. Immutable value.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace Zandori::Omnira::Core::Systems::LeaderboardSystem::Requests
{

class ListLeaderboardRecordsRequest
{
public:
    // Throws Engine::ArgumentException ("leaderboardId") or ArgumentOutOfRangeException ("limit").
    ListLeaderboardRecordsRequest(std::optional<std::string> leaderboardId, int32_t limit);

    static void Validate(const std::optional<std::string>& leaderboardId, int32_t limit);

    int32_t Limit() const { return _limit; }
    const std::string& LeaderboardId() const { return _leaderboardId; }

private:
    int32_t _limit;
    std::string _leaderboardId;
};

nlohmann::ordered_json ToJson(const ListLeaderboardRecordsRequest& request);

} // namespace Zandori::Omnira::Core::Systems::LeaderboardSystem::Requests
