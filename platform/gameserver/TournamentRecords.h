#pragma once
// Tournaments as the game server speaks them: a tournament as listed (its times in Unix seconds,
// its metadata a JSON text), a page of tournaments, and a page of a tournament's ranking with the
// records of the owners asked for. Records are leaderboard records, ranks and scores as decimal
// texts. Plain records, grouped here because only the tournament calls use them.

#include "platform/gameserver/LeaderboardRecords.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Platform
{

struct Tournament
{
    std::string Id;
    std::string Title;
    std::string Description;
    int32_t Category = 0;
    int32_t SortOrder = 0;
    // Participants so far.
    int32_t Size = 0;
    int32_t MaxSize = 0;
    int32_t MaxNumScore = 0;
    bool CanEnter = false;
    int64_t NextReset = 0;
    int64_t PrevReset = 0;
    int64_t StartTime = 0;
    int64_t EndTime = 0;
    int32_t Duration = 0;
    std::optional<std::string> Metadata;
};

struct TournamentList
{
    std::vector<Tournament> Tournaments;
    // Empty on the last page.
    std::string Cursor;
};

struct TournamentRecordList
{
    // The ranking from the page's start, best first.
    std::vector<LeaderboardRecord> Records;
    // The records of the owners the call named, wherever they stand.
    std::vector<LeaderboardRecord> OwnerRecords;
    std::string NextCursor;
    std::string PrevCursor;
};

} // namespace Platform
