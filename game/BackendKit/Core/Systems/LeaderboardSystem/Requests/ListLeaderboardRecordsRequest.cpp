/*
 * Holds a checked request for one board's records and writes it as the JSON body of the call.
 */
#include "BackendKit/Core/Systems/LeaderboardSystem/Requests/ListLeaderboardRecordsRequest.h"

#include "BackendKit/Utility/WhiteSpace.h"
#include "engine/core/error/ArgumentOutOfRangeException.h"

namespace Zandori::Omnira::Core::Systems::LeaderboardSystem::Requests
{

ListLeaderboardRecordsRequest::ListLeaderboardRecordsRequest(std::optional<std::string> leaderboardId, int32_t limit)
{
    // Runs before the id is dereferenced, since an empty optional must not be. With a blank id and
    // a bad limit, the id error wins.
    Validate(leaderboardId, limit);
    _limit = limit;
    _leaderboardId = std::move(*leaderboardId);
}

void ListLeaderboardRecordsRequest::Validate(const std::optional<std::string>& leaderboardId, int32_t limit)
{
    if (Utility::WhiteSpace::IsNullOrWhiteSpace(leaderboardId))
        throw Engine::ArgumentException("Leaderboard ID cannot be null or empty.", "leaderboardId");
    if (limit <= 0)
        throw Engine::ArgumentOutOfRangeException("limit", "Limit must be a positive integer.");
}

nlohmann::ordered_json ToJson(const ListLeaderboardRecordsRequest& request)
{
    // ordered_json keeps the members in the order written: id "weekly" with limit 10 gives
    // {"limit":10,"id":"weekly"}.
    return {{"limit", request.Limit()}, {"id", request.LeaderboardId()}};
}

} // namespace Zandori::Omnira::Core::Systems::LeaderboardSystem::Requests
