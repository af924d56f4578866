#pragma once
// Leaderboard records as the game server speaks them: how a written score combines with the
// one stored, and a record as the server stored it (scores are decimal texts on the wire, so
// 64-bit values arrive whole). Plain records, grouped here because only the record write uses
// them.

#include <optional>
#include <string>

namespace Platform
{

enum class LeaderboardOperator
{
    NoOverride = 0,
    Best = 1,
    Set = 2,
    Increment = 3,
    Decrement = 4,
};

struct LeaderboardRecord
{
    std::string LeaderboardId;
    std::string OwnerId;
    std::string Username;
    std::string Score;
    std::string Subscore;
    // The place in the ranking, 1 the first; empty where the server ranks nothing.
    std::string Rank;
    std::optional<std::string> Metadata;
};

} // namespace Platform
