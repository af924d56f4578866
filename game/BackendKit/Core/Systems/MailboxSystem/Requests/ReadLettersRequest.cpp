/*
 * Checks the ids of the letters to read, stores them as plain strings and writes them out as JSON.
 */
#include "BackendKit/Core/Systems/MailboxSystem/Requests/ReadLettersRequest.h"

#include "engine/core/error/ArgumentException.h"

namespace Zandori::Omnira::Core::Systems::MailboxSystem::Requests
{

ReadLettersRequest::ReadLettersRequest(std::optional<Ids> ids)
{
    // Must run before the loop, which dereferences the list and each entry.
    Validate(ids);
    for (const std::optional<std::string>& id : *ids)
        _ids.push_back(*id);
}

// Shares the list constructor's checks; an absent id arrives there as one absent entry.
ReadLettersRequest::ReadLettersRequest(std::optional<std::string> id) : ReadLettersRequest(Ids{std::move(id)}) {}

void ReadLettersRequest::Validate(const std::optional<Ids>& ids)
{
    if (!ids || ids->empty())
        throw Engine::ArgumentException("Ids cannot be null or empty.", "ids");
    for (const std::optional<std::string>& id : *ids)
        if (!id || id->empty())
            throw Engine::ArgumentException("Ids cannot contain null or empty strings.", "ids");
}

nlohmann::ordered_json ToJson(const ReadLettersRequest& request)
{
    // A single id x is still sent as an array: {"Ids":["x"]}.
    return {{"Ids", request.IdList()}};
}

} // namespace Zandori::Omnira::Core::Systems::MailboxSystem::Requests
