#pragma once
// A reward cycle as the caller receives it: id, title (at most 100 UTF-16 units), description
// (at most 500), type, the times the server sent (none negative, end not before start) in Unix
// seconds, the reward slots by index text and the untouched metadata. Immutable once built;
// shared by reference. Any thread.

#include "BackendKit/Core/Systems/IntervalRewardSystem/Models/RewardCycleEntry.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace Zandori::Omnira::Core::Systems::IntervalRewardSystem::Models
{

class RewardCycleEntity
{
public:
    using Containers = std::map<std::string, Models::RewardContainer>;
    using Entries = std::map<std::string, RewardCycleEntry>;

    // Throws Engine::ArgumentException (or its out-of-range and missing kinds) for the first broken rule.
    RewardCycleEntity(std::optional<std::string> id, std::optional<std::string> title,
                      std::optional<std::string> description, std::optional<std::string> type, int64_t nextReward,
                      int64_t startTime, int64_t endTime, std::optional<Containers> rewardCycleEntries,
                      int64_t startedAt, int64_t endAt, std::optional<nlohmann::json> metadata);

    static void Validate(const std::optional<std::string>& id, const std::optional<std::string>& title,
                         const std::optional<std::string>& description, const std::optional<std::string>& type,
                         int64_t nextReward, int64_t startTime, int64_t endTime, int64_t startedAt, int64_t endAt,
                         const std::optional<Containers>& rewardCycleEntries);

    const std::string& Id() const { return _id; }
    const std::string& Title() const { return _title; }
    const std::string& Description() const { return _description; }
    const std::string& Type() const { return _type; }
    int64_t NextReward() const { return _nextReward; }
    int64_t StartTime() const { return _startTime; }
    int64_t EndTime() const { return _endTime; }
    const Entries& RewardCycleEntries() const { return _entries; }
    int64_t StartedAt() const { return _startedAt; }
    int64_t EndAt() const { return _endAt; }
    const std::optional<nlohmann::json>& Metadata() const { return _metadata; }

private:
    std::string _id;
    std::string _title;
    std::string _description;
    std::string _type;
    int64_t _nextReward;
    int64_t _startTime;
    int64_t _endTime;
    Entries _entries;
    int64_t _startedAt;
    int64_t _endAt;
    std::optional<nlohmann::json> _metadata;
};

} // namespace Zandori::Omnira::Core::Systems::IntervalRewardSystem::Models
