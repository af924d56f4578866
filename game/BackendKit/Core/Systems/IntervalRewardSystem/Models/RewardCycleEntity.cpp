/*
 * Turns the loose values of a cycle into an entity that holds only checked ones. The constructor
 * passes everything except the metadata to Validate, which throws at the first broken rule, and
 * only then unwraps the optionals and builds the entries.
 */
#include "BackendKit/Core/Systems/IntervalRewardSystem/Models/RewardCycleEntity.h"

#include "engine/core/error/ArgumentNullException.h"
#include "engine/core/error/ArgumentOutOfRangeException.h"
#include "engine/core/string/Utf16.h"

namespace Zandori::Omnira::Core::Systems::IntervalRewardSystem::Models
{

namespace
{
// Absent and zero-length texts are treated alike; a text made only of spaces is not empty here.
bool Empty(const std::optional<std::string>& text)
{
    return !text || text->empty();
}
void NotNegative(int64_t value, const char* name, const char* message)
{
    if (value < 0)
        throw Engine::ArgumentOutOfRangeException(name, message);
}
} // namespace

RewardCycleEntity::RewardCycleEntity(std::optional<std::string> id, std::optional<std::string> title,
                                     std::optional<std::string> description, std::optional<std::string> type,
                                     int64_t nextReward, int64_t startTime, int64_t endTime,
                                     std::optional<Containers> rewardCycleEntries, int64_t startedAt, int64_t endAt,
                                     std::optional<nlohmann::json> metadata)
{
    // Has to come first, since the lines below dereference the optionals and the entry map without
    // testing them.
    Validate(id, title, description, type, nextReward, startTime, endTime, startedAt, endAt, rewardCycleEntries);
    _id = std::move(*id);
    _title = std::move(*title);
    _description = std::move(*description);
    _type = std::move(*type);
    _nextReward = nextReward;
    _startTime = startTime;
    _endTime = endTime;
    _startedAt = startedAt;
    _endAt = endAt;
    _metadata = std::move(metadata);
    // The key is also handed to the entry, so an entry knows its own index outside the map.
    for (auto& [index, container] : *rewardCycleEntries)
        _entries.emplace(index, RewardCycleEntry(index, container));
}

// The order of the checks decides which error a cycle with several faults reports: texts first,
// then times, then the entries.
void RewardCycleEntity::Validate(const std::optional<std::string>& id, const std::optional<std::string>& title,
                                 const std::optional<std::string>& description, const std::optional<std::string>& type,
                                 int64_t nextReward, int64_t startTime, int64_t endTime, int64_t startedAt,
                                 int64_t endAt, const std::optional<Containers>& rewardCycleEntries)
{
    if (Empty(id))
        throw Engine::ArgumentException("Reward id cannot be null or empty.", "id");
    if (Empty(title))
        throw Engine::ArgumentException("Reward title cannot be null or empty.", "title");
    // Length is counted in UTF-16 units, not in bytes of the stored text. Exactly 100 passes and
    // 101 fails; a character outside the basic plane, such as most emoji, counts as two.
    if (Engine::Utf16::Length(*title) > 100)
        throw Engine::ArgumentException("Reward title cannot exceed 100 characters.", "title");
    if (Empty(description))
        throw Engine::ArgumentException("Reward description cannot be null or empty.", "description");
    if (Engine::Utf16::Length(*description) > 500)
        throw Engine::ArgumentException("Reward description cannot exceed 500 characters.", "description");
    if (Empty(type))
        throw Engine::ArgumentException("Reward type cannot be null or empty.", "type");
    NotNegative(nextReward, "nextReward", "Next reward timestamp cannot be negative.");
    NotNegative(startTime, "startTime", "Start time timestamp cannot be negative.");
    NotNegative(endTime, "endTime", "End time timestamp cannot be negative.");
    // Equal times are allowed: start 100 with end 100 passes, end 99 fails. Zero passes the sign
    // checks as well, so a cycle whose times are all 0 is valid. The startedAt and endAt pair is
    // checked for sign only, not for order.
    if (endTime < startTime)
        throw Engine::ArgumentException("End time timestamp cannot be less than start time timestamp.", "endTime");
    NotNegative(startedAt, "startedAt", "Started at timestamp cannot be negative.");
    NotNegative(endAt, "endAt", "End at timestamp cannot be negative.");
    // Only a missing map is refused; an empty one yields a cycle without entries.
    if (!rewardCycleEntries)
        throw Engine::ArgumentNullException("rewardCycleEntries", "Reward cycle entries cannot be null.");
}

} // namespace Zandori::Omnira::Core::Systems::IntervalRewardSystem::Models
