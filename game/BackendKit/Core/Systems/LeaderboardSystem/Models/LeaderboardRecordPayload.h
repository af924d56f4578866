#pragma once
// One leaderboard record as the server sends it (rank, scores and times stay texts) and the
// record list reply. Absent members keep their empty value; a member of the wrong JSON type
// throws Engine::FormatException. Value types; any thread.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Zandori::Omnira::Core::Systems::LeaderboardSystem::Models
{

struct LeaderboardRecordPayload
{
    std::optional<std::string> LeaderboardId;
    std::optional<std::string> CreateTime;
    std::optional<std::string> ExpiryTime;
    int32_t MaxNumScore = 0;
    std::optional<std::string> Metadata;
    int32_t NumScore = 0;
    std::optional<std::string> OwnerId;
    std::optional<std::string> Rank;
    std::optional<std::string> Score;
    std::optional<std::string> Subscore;
    std::optional<std::string> UpdateTime;
    std::optional<std::string> Username;

    static LeaderboardRecordPayload FromJson(const nlohmann::json& json);
};

struct LeaderboardRecordsPayload
{
    std::optional<std::vector<LeaderboardRecordPayload>> Records;

    static LeaderboardRecordsPayload FromJson(const nlohmann::json& json);
};

} // namespace Zandori::Omnira::Core::Systems::LeaderboardSystem::Models
