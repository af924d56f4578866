/*
 * Validates the ids to claim, stores them as plain strings and writes them out as JSON.
 */
#include "BackendKit/Core/Systems/JournalSystem/Requests/ClaimJournalsRequest.h"

#include "BackendKit/Core/Systems/JournalSystem/Requests/JournalIds.h"

namespace Zandori::Omnira::Core::Systems::JournalSystem::Requests
{

ClaimJournalsRequest::ClaimJournalsRequest(std::optional<Ids> ids)
{
    // Guards both the dereference of `ids` and the unchecked reads in Texts.
    Validate(ids);
    _ids = JournalIds::Texts(*ids);
}

// An absent id becomes a list of one absent element, so it fails the element test and not the
// empty-list test.
ClaimJournalsRequest::ClaimJournalsRequest(std::optional<std::string> id) : ClaimJournalsRequest(Ids{std::move(id)}) {}

void ClaimJournalsRequest::Validate(const std::optional<Ids>& ids)
{
    JournalIds::Validate(ids);
}

nlohmann::ordered_json ToJson(const ClaimJournalsRequest& request)
{
    return {{"Ids", request.IdList()}};
}

} // namespace Zandori::Omnira::Core::Systems::JournalSystem::Requests
