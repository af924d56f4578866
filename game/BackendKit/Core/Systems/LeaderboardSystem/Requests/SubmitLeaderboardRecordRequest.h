#pragma once
// A score to write to one leaderboard for the user: the board's id (not blank), the score (not
// negative), the subscore, the metadata text passed on unread, and how the write combines with
// the stored record. Never written as JSON: its members are the record write's arguments.
// Immutable value.

#include "platform/gameserver/LeaderboardRecords.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Zandori::Omnira::Core::Systems::LeaderboardSystem::Requests
{

class SubmitLeaderboardRecordRequest
{
public:
    // Throws Engine::ArgumentException or ArgumentOutOfRangeException (no parameter name).
    SubmitLeaderboardRecordRequest(
        std::optional<std::string> leaderboardId, int64_t score, int64_t subscore = 0,
        std::optional<std::string> metadata = {},
        Platform::LeaderboardOperator apiOperator = Platform::LeaderboardOperator::NoOverride);

    static void Validate(const std::optional<std::string>& leaderboardId, int64_t score);

    const std::string& LeaderboardId() const { return _leaderboardId; }
    int64_t Score() const { return _score; }
    int64_t SubScore() const { return _subScore; }
    const std::optional<std::string>& Metadata() const { return _metadata; }
    Platform::LeaderboardOperator ApiOperator() const { return _apiOperator; }

private:
    std::string _leaderboardId;
    int64_t _score;
    int64_t _subScore;
    std::optional<std::string> _metadata;
    Platform::LeaderboardOperator _apiOperator;
};

} // namespace Zandori::Omnira::Core::Systems::LeaderboardSystem::Requests
