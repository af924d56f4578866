#pragma once
// One page of the user's reward passes to ask for: the page size (at least 1), the cursor of the
// page (none for the first) and whether inactive passes are included. Sent as
// {"limit","cursor","include_inactive"}. Immutable value.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace Zandori::Omnira::Core::Systems::RewardPassSystem::Requests
{

class ListRewardPassesRequest
{
public:
    // Throws Engine::ArgumentException ("limit") for a limit below 1.
    ListRewardPassesRequest(int32_t limit, std::optional<std::string> cursor = {}, bool includeInactive = false);

    static void Validate(int32_t limit);

    int32_t Limit() const { return _limit; }
    const std::optional<std::string>& Cursor() const { return _cursor; }
    bool IncludeInactive() const { return _includeInactive; }

private:
    int32_t _limit;
    std::optional<std::string> _cursor;
    bool _includeInactive;
};

nlohmann::ordered_json ToJson(const ListRewardPassesRequest& request);

} // namespace Zandori::Omnira::Core::Systems::RewardPassSystem::Requests
