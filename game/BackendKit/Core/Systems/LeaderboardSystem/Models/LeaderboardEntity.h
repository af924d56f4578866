#pragma once
// A leaderboard as the caller receives it: id (not blank), sort order (1 ascending, -1
// descending), the server's operator number, untouched metadata, and its times (none negative;
// the previous reset not after the next, and equal for a board that never resets). Immutable
// once built; shared by reference. Any thread.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace Zandori::Omnira::Core::Systems::LeaderboardSystem::Models
{

class LeaderboardEntity
{
public:
    // Throws Engine::ArgumentException (or its out-of-range kind) for the first broken rule.
    LeaderboardEntity(std::optional<std::string> id, int32_t sortOrder, int32_t op,
                      std::optional<nlohmann::json> metadata, int64_t previousReset, int64_t nextReset, int64_t endTime,
                      int64_t startTime);

    static void Validate(const std::optional<std::string>& id, int32_t sortOrder, int64_t previousReset,
                         int64_t nextReset, int64_t endTime, int64_t startTime);

    const std::string& Id() const { return _id; }
    int32_t SortOrder() const { return _sortOrder; }
    int32_t Operator() const { return _operator; }
    const std::optional<nlohmann::json>& Metadata() const { return _metadata; }
    int64_t PreviousReset() const { return _previousReset; }
    int64_t NextReset() const { return _nextReset; }
    int64_t EndTime() const { return _endTime; }
    int64_t StartTime() const { return _startTime; }

private:
    std::string _id;
    int32_t _sortOrder;
    int32_t _operator;
    std::optional<nlohmann::json> _metadata;
    int64_t _previousReset;
    int64_t _nextReset;
    int64_t _endTime;
    int64_t _startTime;
};

} // namespace Zandori::Omnira::Core::Systems::LeaderboardSystem::Models
