/*
 * Builds a requirement from an optional id and a level, checking both before either is stored.
 */
#include "BackendKit/Core/Systems/RewardPassSystem/Models/RewardPassRequirement.h"

#include "BackendKit/Utility/WhiteSpace.h"
#include "engine/core/error/ArgumentOutOfRangeException.h"

namespace Zandori::Omnira::Core::Systems::RewardPassSystem::Models
{

RewardPassRequirement::RewardPassRequirement(std::optional<std::string> id, int32_t level)
{
    // Has to run before the move: dereferencing an empty optional is undefined, and this check
    // throws for a missing id first.
    Validate(id, level);
    _id = std::move(*id);
    _level = level;
}

void RewardPassRequirement::Validate(const std::optional<std::string>& id, int32_t level)
{
    if (Utility::WhiteSpace::IsNullOrWhiteSpace(id))
        throw Engine::ArgumentException("RewardPassRequirement id cannot be null or empty.", "id");
    // Level 1 passes and 0 throws; the id is tested earlier, so a blank id with level 0 reports
    // the id.
    if (level < 1)
        throw Engine::ArgumentOutOfRangeException("level",
                                                  "RewardPassRequirement level must be at least or greater than 1.");
}

} // namespace Zandori::Omnira::Core::Systems::RewardPassSystem::Models
