/*
 * Checks the board id and score, then takes over the values of one score submission.
 */
#include "BackendKit/Core/Systems/LeaderboardSystem/Requests/SubmitLeaderboardRecordRequest.h"

#include "BackendKit/Utility/WhiteSpace.h"
#include "engine/core/error/ArgumentOutOfRangeException.h"

namespace Zandori::Omnira::Core::Systems::LeaderboardSystem::Requests
{

SubmitLeaderboardRecordRequest::SubmitLeaderboardRecordRequest(std::optional<std::string> leaderboardId, int64_t score,
                                                               int64_t subscore, std::optional<std::string> metadata,
                                                               Platform::LeaderboardOperator apiOperator)
{
    // Must run before the next line, which dereferences the optional id: without a value that
    // would be undefined behaviour. The subscore, metadata and operator are stored unchecked.
    Validate(leaderboardId, score);
    _leaderboardId = std::move(*leaderboardId);
    _score = score;
    _subScore = subscore;
    _metadata = std::move(metadata);
    _apiOperator = apiOperator;
}

void SubmitLeaderboardRecordRequest::Validate(const std::optional<std::string>& leaderboardId, int64_t score)
{
    // The id is tested first, so a missing id with a score of -1 is reported as an id error.
    if (Utility::WhiteSpace::IsNullOrWhiteSpace(leaderboardId))
        throw Engine::ArgumentException("Leaderboard ID cannot be null or empty.");
    // Zero is a valid score; -1 is the first value refused.
    if (score < 0)
        throw Engine::ArgumentOutOfRangeException("", "Leaderboard record score cannot be negative.");
}

} // namespace Zandori::Omnira::Core::Systems::LeaderboardSystem::Requests
