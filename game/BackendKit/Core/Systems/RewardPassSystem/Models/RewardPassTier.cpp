/*
 * Builds a tier out of texts that may be missing, so that a finished tier holds four non-blank
 * strings. The constructor hands the optionals to the static check, then moves their contents into
 * plain string fields. The unlocked flag and the rewards are stored as given, so a tier with an
 * empty reward map is valid.
 */
#include "BackendKit/Core/Systems/RewardPassSystem/Models/RewardPassTier.h"

#include "BackendKit/Utility/WhiteSpace.h"
#include "engine/core/error/ArgumentException.h"

namespace Zandori::Omnira::Core::Systems::RewardPassSystem::Models
{

using Utility::WhiteSpace;

RewardPassTier::RewardPassTier(std::optional<std::string> index, std::optional<std::string> id,
                               std::optional<std::string> title, std::optional<std::string> description, bool unlocked,
                               Rewards rewards)
{
    // Throws before any optional is dereferenced below; without it a missing title would be
    // undefined behaviour instead of an ArgumentException.
    Validate(index, id, title, description);
    _index = std::move(*index);
    _id = std::move(*id);
    _title = std::move(*title);
    _description = std::move(*description);
    _unlocked = unlocked;
    _rewards = std::move(rewards);
}

void RewardPassTier::Validate(const std::optional<std::string>& index, const std::optional<std::string>& id,
                              const std::optional<std::string>& title, const std::optional<std::string>& description)
{
    // Tested in parameter order, so a tier with both id and title blank reports "id".
    if (WhiteSpace::IsNullOrWhiteSpace(index))
        throw Engine::ArgumentException("RewardPassTier index cannot be null or empty.", "index");
    if (WhiteSpace::IsNullOrWhiteSpace(id))
        throw Engine::ArgumentException("RewardPassTier id cannot be null or empty.", "id");
    if (WhiteSpace::IsNullOrWhiteSpace(title))
        throw Engine::ArgumentException("RewardPassTier title cannot be null or empty.", "title");
    if (WhiteSpace::IsNullOrWhiteSpace(description))
        throw Engine::ArgumentException("RewardPassTier description cannot be null or empty.", "description");
}

} // namespace Zandori::Omnira::Core::Systems::RewardPassSystem::Models
