/*
 * Builds a reward pass from optional parts, moving them into plain members once Validate has
 * accepted them all. Validate is static, stops at the first broken rule and names the argument
 * concerned, so the order of its checks decides which error a pass with several faults reports.
 * Tier keys are tested with the promotion system's integer parser but stay text.
 */
#include "BackendKit/Core/Systems/RewardPassSystem/Models/RewardPassEntity.h"

#include "BackendKit/Core/Systems/PromotionSystem/RewardMapper.h"
#include "BackendKit/Utility/WhiteSpace.h"
#include "engine/core/error/ArgumentOutOfRangeException.h"

namespace Zandori::Omnira::Core::Systems::RewardPassSystem::Models
{

using Utility::WhiteSpace;

RewardPassEntity::RewardPassEntity(std::optional<std::string> id, std::optional<std::string> title,
                                   std::optional<std::string> description, int64_t startTime, int64_t endTime,
                                   int32_t progress, std::optional<Requirements> requirements,
                                   std::optional<Tiers> tiers, std::optional<nlohmann::json> metadata)
{
    // Has to run first: the moves below dereference id, title, description, requirements and
    // tiers, and only this call ensures that they are set. Metadata is not checked and may stay
    // absent.
    Validate(id, title, description, startTime, endTime, progress, requirements, tiers);
    _id = std::move(*id);
    _title = std::move(*title);
    _description = std::move(*description);
    _startTime = startTime;
    _endTime = endTime;
    _progress = progress;
    _requirements = std::move(*requirements);
    _tiers = std::move(*tiers);
    _metadata = std::move(metadata);
}

void RewardPassEntity::Validate(const std::optional<std::string>& id, const std::optional<std::string>& title,
                                const std::optional<std::string>& description, int64_t startTime, int64_t endTime,
                                int32_t progress, const std::optional<Requirements>& requirements,
                                const std::optional<Tiers>& tiers)
{
    if (WhiteSpace::IsNullOrWhiteSpace(id))
        throw Engine::ArgumentException("RewardPass id cannot be null or empty.", "id");
    if (WhiteSpace::IsNullOrWhiteSpace(title))
        throw Engine::ArgumentException("RewardPass title cannot be null or empty.", "title");
    if (WhiteSpace::IsNullOrWhiteSpace(description))
        throw Engine::ArgumentException("RewardPass description cannot be null or empty.", "description");
    // Equal times are refused too: start 100 with end 100 fails, end 101 passes.
    if (endTime <= startTime)
        throw Engine::ArgumentException("RewardPass EndTime must be greater than StartTime.", "endTime");
    if (progress < 0)
        throw Engine::ArgumentOutOfRangeException("progress", "RewardPass progress cannot be negative.");
    // At least one requirement also keeps MaxProgress() above zero, so a pass with progress 0 does
    // not count as completed.
    if (!requirements || requirements->empty())
        throw Engine::ArgumentException("RewardPass requirements cannot be null or empty.", "requirements");
    // The parsed number is discarded, so "7", "+7" and " 7 " all pass and remain separate keys,
    // while "7a" or "1.5" is refused. Absent or empty tiers fall through to the check below.
    if (tiers)
        for (const auto& [key, tier] : *tiers)
            if (!PromotionSystem::RewardMapper::ParseInt32(key))
                throw Engine::ArgumentException("RewardPass Tier key must be a valid integer string.", "Key");
    if (!tiers || tiers->empty())
        throw Engine::ArgumentException("RewardPass tiers cannot be null or empty.", "tiers");
}

} // namespace Zandori::Omnira::Core::Systems::RewardPassSystem::Models
