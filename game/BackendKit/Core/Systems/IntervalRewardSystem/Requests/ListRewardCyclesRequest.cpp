#include "BackendKit/Core/Systems/IntervalRewardSystem/Requests/ListRewardCyclesRequest.h"

#include "engine/core/error/ArgumentException.h"

namespace Zandori::Omnira::Core::Systems::IntervalRewardSystem::Requests
{

ListRewardCyclesRequest::ListRewardCyclesRequest(int32_t limit, std::string cursor, bool includeInactive)
{
    Validate(limit);
    _limit = limit;
    _cursor = std::move(cursor);
    _includeInactive = includeInactive;
}

void ListRewardCyclesRequest::Validate(int32_t limit)
{
    if (limit <= 0)
        throw Engine::ArgumentException("Limit cannot be a negative number.", "limit");
}

nlohmann::ordered_json ToJson(const ListRewardCyclesRequest& request)
{
    return {{"Limit", request.Limit()}, {"Cursor", request.Cursor()}, {"IncludeInactive", request.IncludeInactive()}};
}

} // namespace Zandori::Omnira::Core::Systems::IntervalRewardSystem::Requests
