#pragma once
// The payload records of the journal operations: the journals by id after a read or a claim,
// and one page of the list with the cursor of the next page (none on the last). Immutable
// values; any thread.

#include "BackendKit/Core/Systems/JournalSystem/Models/JournalEntity.h"
#include "BackendKit/Utility/Responses/EntityResponse.h"

#include <map>
#include <optional>
#include <string>

namespace Zandori::Omnira::Core::Systems::JournalSystem::Responses
{

using JournalMap = std::map<std::string, Models::JournalEntity>;
using ReadJournalsResponse = Utility::Responses::EntityResponse<JournalMap>;
using ClaimJournalsResponse = Utility::Responses::EntityResponse<JournalMap>;

class ListJournalsResponse
{
public:
    ListJournalsResponse() = default;
    ListJournalsResponse(JournalMap entities, std::optional<std::string> nextCursor)
        : _entities(std::move(entities)), _nextCursor(std::move(nextCursor))
    {
    }
    explicit ListJournalsResponse(std::exception_ptr exception) : _exception(std::move(exception)) {}

    const std::optional<JournalMap>& Entities() const { return _entities; }
    const std::optional<std::string>& NextCursor() const { return _nextCursor; }
    const std::exception_ptr& Exception() const { return _exception; }
    bool Failed() const { return _exception != nullptr; }

private:
    std::optional<JournalMap> _entities;
    std::optional<std::string> _nextCursor;
    std::exception_ptr _exception;
};

} // namespace Zandori::Omnira::Core::Systems::JournalSystem::Responses
