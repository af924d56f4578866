/*
 * Builds a leaderboard record entity after checking its texts and counts, stopping at the first
 * broken rule. Optional texts come in, and once checked, the required ones are stored as plain
 * strings, so readers of the entity need no null test for them.
 */
#include "BackendKit/Core/Systems/LeaderboardSystem/Models/LeaderboardRecordEntity.h"

#include "BackendKit/Utility/WhiteSpace.h"
#include "engine/core/error/ArgumentOutOfRangeException.h"

namespace Zandori::Omnira::Core::Systems::LeaderboardSystem::Models
{

namespace
{
// Covers both an absent text and one made only of white space. The message is the only thing that
// tells the caller which field failed.
void NotBlank(const LeaderboardRecordEntity::Text& text, const char* message)
{
    if (Utility::WhiteSpace::IsNullOrWhiteSpace(text))
        throw Engine::ArgumentException(message);
}
} // namespace

// Most parameters share the Text type, so two swapped arguments still compile; keep the order in
// step with the callers and with Validate.
LeaderboardRecordEntity::LeaderboardRecordEntity(Text leaderboardId, Text createTime, Text expiryTime,
                                                 int32_t maxNumScore, Text metadata, int32_t numScore, Text ownerId,
                                                 Text rank, Text score, Text subscore, Text updateTime, Text username)
{
    // Every text dereferenced below is checked here first. Metadata is left out of the call, and
    // is therefore moved as an optional that may be empty or blank.
    Validate(leaderboardId, createTime, expiryTime, maxNumScore, numScore, ownerId, rank, score, subscore, updateTime,
             username);
    _leaderboardId = std::move(*leaderboardId);
    _createTime = std::move(*createTime);
    _expiryTime = std::move(*expiryTime);
    _maxNumScore = maxNumScore;
    _metadata = std::move(metadata);
    _numScore = numScore;
    _ownerId = std::move(*ownerId);
    _rank = std::move(*rank);
    _score = std::move(*score);
    _subscore = std::move(*subscore);
    _updateTime = std::move(*updateTime);
    _username = std::move(*username);
}

void LeaderboardRecordEntity::Validate(const Text& leaderboardId, const Text& createTime, const Text& expiryTime,
                                       int32_t maxNumScore, int32_t numScore, const Text& ownerId, const Text& rank,
                                       const Text& score, const Text& subscore, const Text& updateTime,
                                       const Text& username)
{
    // The order of the checks decides which error is reported: with maxNumScore -1 and a blank
    // rank, the caller sees the maxNumScore error.
    NotBlank(leaderboardId, "Leaderboard Id cannot be null or whitespace.");
    NotBlank(createTime, "Leaderboard createTime cannot be null or whitespace.");
    NotBlank(expiryTime, "Leaderboard expiryTime cannot be null or whitespace.");
    // Zero is accepted for both counts, and they are not compared with each other, so numScore 5
    // with maxNumScore 3 passes.
    if (maxNumScore < 0)
        throw Engine::ArgumentOutOfRangeException("maxNumScore", "Leaderboard maxNumScore cannot be negative.");
    if (numScore < 0)
        throw Engine::ArgumentOutOfRangeException("numScore", "Leaderboard numScore cannot be negative.");
    NotBlank(ownerId, "Leaderboard ownerId cannot be null or whitespace.");
    // Rank, score and subscore are tested only for being blank; a text that is not a number
    // passes.
    NotBlank(rank, "Leaderboard rank cannot be null or whitespace.");
    NotBlank(score, "Leaderboard score cannot be null or whitespace.");
    NotBlank(subscore, "Leaderboard subscore cannot be null or whitespace.");
    NotBlank(updateTime, "Leaderboard updateTime cannot be null or whitespace.");
    NotBlank(username, "Leaderboard username cannot be null or whitespace.");
}

} // namespace Zandori::Omnira::Core::Systems::LeaderboardSystem::Models
