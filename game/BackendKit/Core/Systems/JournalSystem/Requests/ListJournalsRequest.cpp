/*
 * Checks the paging values before storing them and writes the request as JSON; the cursor is taken
 * as given, without a check.
 */
#include "BackendKit/Core/Systems/JournalSystem/Requests/ListJournalsRequest.h"

#include "engine/core/error/ArgumentOutOfRangeException.h"

namespace Zandori::Omnira::Core::Systems::JournalSystem::Requests
{

ListJournalsRequest::ListJournalsRequest(int32_t limit, int64_t startTime, std::optional<std::string> cursor)
{
    Validate(limit, startTime);
    _limit = limit;
    _cursor = std::move(cursor);
    _startTime = startTime;
}

void ListJournalsRequest::Validate(int32_t limit, int64_t startTime)
{
    if (limit < 1)
        throw Engine::ArgumentOutOfRangeException("limit", "Limit must be greater than zero.");
    if (startTime < 0)
        throw Engine::ArgumentOutOfRangeException("startTime", "Start time must be a non-negative value.");
}

nlohmann::ordered_json ToJson(const ListJournalsRequest& request)
{
    // Cursor is set to null first so that its key is sent even without a cursor and keeps its
    // place in the ordered object. Limit 20 from start 0 gives
    // {"Limit":20,"Cursor":null,"StartTime":0}; a cursor then replaces the null.
    nlohmann::ordered_json json = {{"Limit", request.Limit()}, {"Cursor", nullptr}, {"StartTime", request.StartTime()}};
    if (request.Cursor())
        json["Cursor"] = *request.Cursor();
    return json;
}

} // namespace Zandori::Omnira::Core::Systems::JournalSystem::Requests
