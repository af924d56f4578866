#pragma once
// A reward pass as the caller receives it: id, title and description (none blank), start and
// end times as the server sent them (end after start), the user's progress (not negative), the
// requirements by id (their count is the highest progress), the tiers by index text and the
// untouched metadata. Immutable once built; shared by reference. Any thread.

#include "BackendKit/Core/Systems/RewardPassSystem/Models/RewardPassRequirement.h"
#include "BackendKit/Core/Systems/RewardPassSystem/Models/RewardPassTier.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace Zandori::Omnira::Core::Systems::RewardPassSystem::Models
{

class RewardPassEntity
{
public:
    using Requirements = std::map<std::string, RewardPassRequirement>;
    using Tiers = std::map<std::string, RewardPassTier>;

    // Throws Engine::ArgumentException (or its out-of-range kind) for the first broken rule.
    RewardPassEntity(std::optional<std::string> id, std::optional<std::string> title,
                     std::optional<std::string> description, int64_t startTime, int64_t endTime, int32_t progress,
                     std::optional<Requirements> requirements, std::optional<Tiers> tiers,
                     std::optional<nlohmann::json> metadata);

    static void Validate(const std::optional<std::string>& id, const std::optional<std::string>& title,
                         const std::optional<std::string>& description, int64_t startTime, int64_t endTime,
                         int32_t progress, const std::optional<Requirements>& requirements,
                         const std::optional<Tiers>& tiers);

    const std::string& Id() const { return _id; }
    const std::string& Title() const { return _title; }
    const std::string& Description() const { return _description; }
    int64_t StartTime() const { return _startTime; }
    int64_t EndTime() const { return _endTime; }
    int32_t Progress() const { return _progress; }
    const Requirements& RequirementsById() const { return _requirements; }
    const Tiers& TiersByIndex() const { return _tiers; }
    const std::optional<nlohmann::json>& Metadata() const { return _metadata; }
    int32_t MaxProgress() const { return static_cast<int32_t>(_requirements.size()); }
    bool Completed() const { return _progress >= MaxProgress(); }

private:
    std::string _id;
    std::string _title;
    std::string _description;
    int64_t _startTime;
    int64_t _endTime;
    int32_t _progress;
    Requirements _requirements;
    Tiers _tiers;
    std::optional<nlohmann::json> _metadata;
};

} // namespace Zandori::Omnira::Core::Systems::RewardPassSystem::Models
