/*
 * Wraps a map of letters after checking that it is present; an empty map is accepted.
 */
#include "BackendKit/Core/Systems/MailboxSystem/Models/LetterEntity.h"

#include "engine/core/error/ArgumentNullException.h"

namespace Zandori::Omnira::Core::Systems::MailboxSystem::Models
{

LetterEntity::LetterEntity(std::optional<Map> letters)
{
    // Guards the dereference on the next line, which needs a present map.
    Validate(letters);
    _letters = std::move(*letters);
}

void LetterEntity::Validate(const std::optional<Map>& letters)
{
    if (!letters)
        throw Engine::ArgumentNullException("letters", "Letter cannot be null.");
}

} // namespace Zandori::Omnira::Core::Systems::MailboxSystem::Models
