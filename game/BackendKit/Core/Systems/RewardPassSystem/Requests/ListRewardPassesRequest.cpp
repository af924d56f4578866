/*
 * Checks the page size, stores the paging options and writes them as JSON with all three keys
 * present.
 */
#include "BackendKit/Core/Systems/RewardPassSystem/Requests/ListRewardPassesRequest.h"

#include "engine/core/error/ArgumentException.h"

namespace Zandori::Omnira::Core::Systems::RewardPassSystem::Requests
{

ListRewardPassesRequest::ListRewardPassesRequest(int32_t limit, std::optional<std::string> cursor, bool includeInactive)
{
    Validate(limit);
    _limit = limit;
    _cursor = std::move(cursor);
    _includeInactive = includeInactive;
}

void ListRewardPassesRequest::Validate(int32_t limit)
{
    // Zero is refused along with negatives; 1 is the smallest page.
    if (limit < 1)
        throw Engine::ArgumentException("Limit cannot be a negative number.", "limit");
}

nlohmann::ordered_json ToJson(const ListRewardPassesRequest& request)
{
    // The cursor starts as null, so a first page sends the key instead of leaving it out. Since
    // ordered_json keeps insertion order, the assignment below replaces the value in place,
    // between the other two keys.
    nlohmann::ordered_json json = {
        {"limit", request.Limit()}, {"cursor", nullptr}, {"include_inactive", request.IncludeInactive()}};
    if (request.Cursor())
        json["cursor"] = *request.Cursor();
    return json;
}

} // namespace Zandori::Omnira::Core::Systems::RewardPassSystem::Requests
