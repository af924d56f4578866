/*
 * Parses the reply to the record list call, one record payload for each element of the records
 * array. Absent texts stay unset here and are refused only later, when an entity is built from
 * them.
 */
#include "BackendKit/Core/Systems/LeaderboardSystem/Models/LeaderboardRecordPayload.h"

#include "BackendKit/Utility/Json/JsonMembers.h"

namespace Zandori::Omnira::Core::Systems::LeaderboardSystem::Models
{

using Utility::Json::JsonMembers;

LeaderboardRecordPayload LeaderboardRecordPayload::FromJson(const nlohmann::json& json)
{
    JsonMembers::RequireObject(json, "A leaderboard record");
    LeaderboardRecordPayload record;
    record.LeaderboardId = JsonMembers::Text(json, "leaderboard_id");
    record.CreateTime = JsonMembers::Text(json, "create_time");
    record.ExpiryTime = JsonMembers::Text(json, "expiry_time");
    record.MaxNumScore = JsonMembers::Int32(json, "max_num_score");
    // Metadata is read as text here, unlike a leaderboard's metadata, which is kept as raw JSON.
    // An object in this place is therefore a wrong type and fails the parse.
    record.Metadata = JsonMembers::Text(json, "metadata");
    record.NumScore = JsonMembers::Int32(json, "num_score");
    record.OwnerId = JsonMembers::Text(json, "owner_id");
    record.Rank = JsonMembers::Text(json, "rank");
    record.Score = JsonMembers::Text(json, "score");
    record.Subscore = JsonMembers::Text(json, "subscore");
    record.UpdateTime = JsonMembers::Text(json, "update_time");
    record.Username = JsonMembers::Text(json, "username");
    return record;
}

LeaderboardRecordsPayload LeaderboardRecordsPayload::FromJson(const nlohmann::json& json)
{
    JsonMembers::RequireObject(json, "A leaderboard record list");
    LeaderboardRecordsPayload page;
    if (const nlohmann::json* records = JsonMembers::Array(json, "records"))
    {
        page.Records.emplace();
        // Nothing catches an exception from a single record, so one malformed element fails the
        // whole list. No cursor is read from this reply.
        for (const nlohmann::json& record : *records)
            page.Records->push_back(LeaderboardRecordPayload::FromJson(record));
    }
    return page;
}

} // namespace Zandori::Omnira::Core::Systems::LeaderboardSystem::Models
