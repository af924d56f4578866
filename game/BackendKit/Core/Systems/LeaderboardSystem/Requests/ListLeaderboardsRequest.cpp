/*
 * Stores a checked page limit with an optional cursor and turns the pair into an ordered JSON
 * body.
 */
#include "BackendKit/Core/Systems/LeaderboardSystem/Requests/ListLeaderboardsRequest.h"

#include "engine/core/error/ArgumentException.h"

namespace Zandori::Omnira::Core::Systems::LeaderboardSystem::Requests
{

ListLeaderboardsRequest::ListLeaderboardsRequest(int32_t limit, std::optional<std::string> cursor)
{
    // The check comes before any assignment, so a limit of 0 throws and no request object comes
    // into being.
    Validate(limit);
    _limit = limit;
    _cursor = std::move(cursor);
}

void ListLeaderboardsRequest::Validate(int32_t limit)
{
    if (limit < 1)
        throw Engine::ArgumentException("Leaderboard request limit value must be greater than zero.");
}

nlohmann::ordered_json ToJson(const ListLeaderboardsRequest& request)
{
    // The cursor key is written even when there is no cursor: limit 20 alone gives
    // {"limit":20,"cursor":null}, with limit kept first by ordered_json.
    nlohmann::ordered_json json = {{"limit", request.Limit()}, {"cursor", nullptr}};
    if (request.Cursor())
        json["cursor"] = *request.Cursor();
    return json;
}

} // namespace Zandori::Omnira::Core::Systems::LeaderboardSystem::Requests
