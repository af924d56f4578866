/*
 * Parses the leaderboard list reply: the page parser calls the board parser for each element of
 * its data array. Value rules such as the allowed sort orders are not checked here, only the JSON
 * shape.
 */
#include "BackendKit/Core/Systems/LeaderboardSystem/Models/LeaderboardPayload.h"

#include "BackendKit/Utility/Json/JsonMembers.h"

namespace Zandori::Omnira::Core::Systems::LeaderboardSystem::Models
{

using Utility::Json::JsonMembers;

LeaderboardPayload LeaderboardPayload::FromJson(const nlohmann::json& json)
{
    JsonMembers::RequireObject(json, "A leaderboard");
    LeaderboardPayload board;
    board.Id = JsonMembers::Text(json, "id");
    board.SortOrder = JsonMembers::Int32(json, "sort_order");
    board.Operator = JsonMembers::Int32(json, "operator");
    // Metadata is copied as raw JSON, whatever its type. An explicit JSON null is treated like a
    // missing member, so Metadata stays empty instead of holding a null value.
    if (const nlohmann::json* metadata = JsonMembers::Raw(json, "metadata"); metadata && !metadata->is_null())
        board.Metadata = *metadata;
    board.PreviousReset = JsonMembers::Int64(json, "previous_reset");
    board.NextReset = JsonMembers::Int64(json, "next_reset");
    board.EndTime = JsonMembers::Int64(json, "end_time");
    board.StartTime = JsonMembers::Int64(json, "start_time");
    return board;
}

ListLeaderboardsPayload ListLeaderboardsPayload::FromJson(const nlohmann::json& json)
{
    JsonMembers::RequireObject(json, "A leaderboard page");
    ListLeaderboardsPayload page;
    if (const nlohmann::json* data = JsonMembers::Array(json, "data"))
    {
        // Creating the vector before the loop keeps two cases apart: an empty array gives an empty
        // list, no array leaves Data unset.
        page.Data.emplace();
        for (const nlohmann::json& board : *data)
            page.Data->push_back(LeaderboardPayload::FromJson(board));
    }
    page.NextCursor = JsonMembers::Text(json, "next_cursor");
    return page;
}

} // namespace Zandori::Omnira::Core::Systems::LeaderboardSystem::Models
