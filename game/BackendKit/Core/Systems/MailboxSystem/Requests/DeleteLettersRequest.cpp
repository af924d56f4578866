/*
 * Checks the ids of a deletion and stores them as plain strings, in the order given.
 */
#include "BackendKit/Core/Systems/MailboxSystem/Requests/DeleteLettersRequest.h"

#include "engine/core/error/ArgumentException.h"

namespace Zandori::Omnira::Core::Systems::MailboxSystem::Requests
{

DeleteLettersRequest::DeleteLettersRequest(std::optional<Ids> ids)
{
    // Refuses the whole request for one bad id, before any is dereferenced or stored.
    Validate(ids);
    for (const std::optional<std::string>& id : *ids)
        _ids.push_back(*id);
}

// Wraps the id in a one-entry list, so an absent or empty id meets the same checks.
DeleteLettersRequest::DeleteLettersRequest(std::optional<std::string> id) : DeleteLettersRequest(Ids{std::move(id)}) {}

void DeleteLettersRequest::Validate(const std::optional<Ids>& ids)
{
    if (!ids || ids->empty())
        throw Engine::ArgumentException("Ids list cannot be null or empty.", "ids");
    for (const std::optional<std::string>& id : *ids)
        if (!id || id->empty())
            throw Engine::ArgumentException("Id cannot contain null or empty value.", "ids");
}

} // namespace Zandori::Omnira::Core::Systems::MailboxSystem::Requests
