#pragma once
// One page of the journal list: the journals by id and the cursor of the next page (none on
// the last). The journal system reports failures in the outer Response and never sets this
// one's exception. Immutable value; any thread.

#include "BackendKit/Core/Systems/JournalSystem/Responses/JournalResponses.h"

#include <exception>
#include <optional>
#include <string>

namespace Zandori::Omnira::Core::Systems::JournalSystem::Responses
{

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
