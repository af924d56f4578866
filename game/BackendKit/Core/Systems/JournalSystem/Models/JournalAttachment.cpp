/*
 * Wraps a reward pointer that is checked for null before it is stored, which lets Reward()
 * dereference it without a test.
 */
#include "BackendKit/Core/Systems/JournalSystem/Models/JournalAttachment.h"

#include "engine/core/error/ArgumentNullException.h"

namespace Zandori::Omnira::Core::Systems::JournalSystem::Models
{

JournalAttachment::JournalAttachment(std::shared_ptr<const JournalReward> reward)
{
    // Has to precede the move, which leaves `reward` null.
    Validate(reward);
    _reward = std::move(reward);
}

void JournalAttachment::Validate(const std::shared_ptr<const JournalReward>& reward)
{
    if (!reward)
        throw Engine::ArgumentNullException("reward", "Journal reward cannot be null.");
}

} // namespace Zandori::Omnira::Core::Systems::JournalSystem::Models
