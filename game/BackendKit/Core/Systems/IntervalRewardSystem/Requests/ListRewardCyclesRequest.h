#pragma once
// One page of the user's reward cycles to ask for: the page size (at least 1, 10 by default),
// the cursor (empty for the first page) and whether inactive cycles are included. Sent as
// {"Limit","Cursor","IncludeInactive"}. Immutable value.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace Zandori::Omnira::Core::Systems::IntervalRewardSystem::Requests
{

class ListRewardCyclesRequest
{
public:
    // Throws Engine::ArgumentException ("limit") for a limit below 1.
    explicit ListRewardCyclesRequest(int32_t limit = 10, std::string cursor = "", bool includeInactive = false);

    static void Validate(int32_t limit);

    int32_t Limit() const { return _limit; }
    const std::string& Cursor() const { return _cursor; }
    bool IncludeInactive() const { return _includeInactive; }

private:
    int32_t _limit;
    std::string _cursor;
    bool _includeInactive;
};

nlohmann::ordered_json ToJson(const ListRewardCyclesRequest& request);

} // namespace Zandori::Omnira::Core::Systems::IntervalRewardSystem::Requests
