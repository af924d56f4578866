/*
 * Builds a leaderboard entity only from values that pass Validate, which throws at the first
 * broken rule. Validate is static and public, so the same rules can be tested without building an
 * entity.
 */
#include "BackendKit/Core/Systems/LeaderboardSystem/Models/LeaderboardEntity.h"

#include "BackendKit/Utility/WhiteSpace.h"
#include "engine/core/error/ArgumentOutOfRangeException.h"

namespace Zandori::Omnira::Core::Systems::LeaderboardSystem::Models
{

LeaderboardEntity::LeaderboardEntity(std::optional<std::string> id, int32_t sortOrder, int32_t op,
                                     std::optional<nlohmann::json> metadata, int64_t previousReset, int64_t nextReset,
                                     int64_t endTime, int64_t startTime)
{
    // Must come before the moves: it proves that id holds a value, and dereferencing an empty
    // optional would be undefined. The operator number and metadata are not passed because no rule
    // covers them.
    Validate(id, sortOrder, previousReset, nextReset, endTime, startTime);
    _id = std::move(*id);
    _sortOrder = sortOrder;
    _operator = op;
    _metadata = std::move(metadata);
    _previousReset = previousReset;
    _nextReset = nextReset;
    _endTime = endTime;
    _startTime = startTime;
}

void LeaderboardEntity::Validate(const std::optional<std::string>& id, int32_t sortOrder, int64_t previousReset,
                                 int64_t nextReset, int64_t endTime, int64_t startTime)
{
    if (Utility::WhiteSpace::IsNullOrWhiteSpace(id))
        throw Engine::ArgumentException("Leaderboard ID cannot be null or empty.");
    // Zero is refused too, and zero is what a payload holds when the server sent no sort_order, so
    // such a board can't become an entity.
    if (sortOrder != 1 && sortOrder != -1)
        throw Engine::ArgumentOutOfRangeException(
            "sortOrder", "Leaderboard sort order must be either 1 (ascending) or -1 (descending).");
    // Zero passes all four time checks. The two resets are also compared with each other: previous
    // 100 with next 200 passes, previous 100 with next 0 throws. Start and end are not compared.
    if (previousReset < 0)
        throw Engine::ArgumentOutOfRangeException("previousReset",
                                                  "Leaderboard previous reset time cannot be negative.");
    if (nextReset < 0)
        throw Engine::ArgumentOutOfRangeException("nextReset", "Leaderboard next reset time cannot be negative.");
    if (endTime < 0)
        throw Engine::ArgumentOutOfRangeException("endTime", "Leaderboard end time cannot be negative.");
    if (startTime < 0)
        throw Engine::ArgumentOutOfRangeException("startTime", "Leaderboard start time cannot be negative.");
    // Equal reset times are a board that never resets (both 0), which is a valid board.
    if (previousReset > nextReset)
        throw Engine::ArgumentException("LeaderboardPprevious reset time must be less than next reset time.");
}

} // namespace Zandori::Omnira::Core::Systems::LeaderboardSystem::Models
