#pragma once
// One page of leaderboards: the boards in the server's order (duplicates kept) and the cursor
// of the next page. The leaderboard system reports failures in the outer Response and never
// sets this one's exception. Immutable value; any thread.

#include "BackendKit/Core/Systems/LeaderboardSystem/Models/LeaderboardEntity.h"

#include <exception>
#include <optional>
#include <string>
#include <vector>

namespace Zandori::Omnira::Core::Systems::LeaderboardSystem::Responses
{

class ListLeaderboardsResponse
{
public:
    ListLeaderboardsResponse() = default;
    ListLeaderboardsResponse(std::vector<Models::LeaderboardEntity> entities, std::optional<std::string> nextCursor)
        : _entities(std::move(entities)), _nextCursor(std::move(nextCursor))
    {
    }
    explicit ListLeaderboardsResponse(std::exception_ptr exception) : _exception(std::move(exception)) {}

    const std::optional<std::vector<Models::LeaderboardEntity>>& Entities() const { return _entities; }
    const std::optional<std::string>& NextCursor() const { return _nextCursor; }
    const std::exception_ptr& Exception() const { return _exception; }
    bool Failed() const { return _exception != nullptr; }

private:
    std::optional<std::vector<Models::LeaderboardEntity>> _entities;
    std::optional<std::string> _nextCursor;
    std::exception_ptr _exception;
};

} // namespace Zandori::Omnira::Core::Systems::LeaderboardSystem::Responses
