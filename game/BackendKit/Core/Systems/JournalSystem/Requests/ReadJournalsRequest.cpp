/*
 * Validates the ids to read, stores them as plain strings and writes them out as JSON.
 */
#include "BackendKit/Core/Systems/JournalSystem/Requests/ReadJournalsRequest.h"

#include "BackendKit/Core/Systems/JournalSystem/Requests/JournalIds.h"

namespace Zandori::Omnira::Core::Systems::JournalSystem::Requests
{

ReadJournalsRequest::ReadJournalsRequest(std::optional<Ids> ids)
{
    // Must run first, because the next line unwraps the list and its elements unchecked.
    Validate(ids);
    _ids = JournalIds::Texts(*ids);
}

// Wraps the single id in a one-element list, so the same rules reject it when absent or empty.
ReadJournalsRequest::ReadJournalsRequest(std::optional<std::string> id) : ReadJournalsRequest(Ids{std::move(id)}) {}

void ReadJournalsRequest::Validate(const std::optional<Ids>& ids)
{
    JournalIds::Validate(ids);
}

nlohmann::ordered_json ToJson(const ReadJournalsRequest& request)
{
    return {{"Ids", request.IdList()}};
}

} // namespace Zandori::Omnira::Core::Systems::JournalSystem::Requests
