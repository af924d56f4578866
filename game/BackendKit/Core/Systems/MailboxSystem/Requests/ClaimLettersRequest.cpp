/*
 * Checks the ids of a claim, stores them as plain strings and writes them out as JSON.
 */
#include "BackendKit/Core/Systems/MailboxSystem/Requests/ClaimLettersRequest.h"

#include "engine/core/error/ArgumentException.h"

namespace Zandori::Omnira::Core::Systems::MailboxSystem::Requests
{

ClaimLettersRequest::ClaimLettersRequest(std::optional<Ids> ids)
{
    // Lets the loop dereference each id unchecked; order and duplicates are kept.
    Validate(ids);
    for (const std::optional<std::string>& id : *ids)
        _ids.push_back(*id);
}

// An absent id becomes a list of one absent entry, so the check inside Validate's loop refuses it.
ClaimLettersRequest::ClaimLettersRequest(std::optional<std::string> id) : ClaimLettersRequest(Ids{std::move(id)}) {}

void ClaimLettersRequest::Validate(const std::optional<Ids>& ids)
{
    if (!ids || ids->empty())
        throw Engine::ArgumentException("Ids list cannot be null or empty.", "ids");
    for (const std::optional<std::string>& id : *ids)
        if (!id || id->empty())
            throw Engine::ArgumentException("Id cannot contain null or empty value.", "ids");
}

nlohmann::ordered_json ToJson(const ClaimLettersRequest& request)
{
    // The inner pair makes this an object, not an array: ids a and b give {"Ids":["a","b"]}.
    return {{"Ids", request.IdList()}};
}

} // namespace Zandori::Omnira::Core::Systems::MailboxSystem::Requests
