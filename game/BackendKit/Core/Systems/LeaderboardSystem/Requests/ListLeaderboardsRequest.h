#pragma once
// One page of leaderboards to ask for: the page size (at least 1) and the cursor of the page
// (none for the first). Sent as {"limit","cursor"}. Immutable value.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace Zandori::Omnira::Core::Systems::LeaderboardSystem::Requests
{

class ListLeaderboardsRequest
{
public:
    // Throws Engine::ArgumentException (no parameter name) for a limit below 1.
    explicit ListLeaderboardsRequest(int32_t limit, std::optional<std::string> cursor = {});

    static void Validate(int32_t limit);

    int32_t Limit() const { return _limit; }
    const std::optional<std::string>& Cursor() const { return _cursor; }

private:
    int32_t _limit;
    std::optional<std::string> _cursor;
};

nlohmann::ordered_json ToJson(const ListLeaderboardsRequest& request);

} // namespace Zandori::Omnira::Core::Systems::LeaderboardSystem::Requests
