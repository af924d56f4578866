#pragma once
// One page of the reward cycle list: the cycles in the server's order and the cursor of the
// next page (none on the last). The interval reward system reports failures in the outer
// Response and never sets this one's exception. Immutable value; any thread.

#include "BackendKit/Core/Systems/IntervalRewardSystem/Models/RewardCycleEntity.h"

#include <exception>
#include <optional>
#include <string>
#include <vector>

namespace Zandori::Omnira::Core::Systems::IntervalRewardSystem::Responses
{

class ListRewardCyclesResponse
{
public:
    ListRewardCyclesResponse() = default;
    ListRewardCyclesResponse(std::vector<Models::RewardCycleEntity> entities, std::optional<std::string> nextCursor)
        : _entities(std::move(entities)), _nextCursor(std::move(nextCursor))
    {
    }
    explicit ListRewardCyclesResponse(std::exception_ptr exception) : _exception(std::move(exception)) {}

    const std::optional<std::vector<Models::RewardCycleEntity>>& Entities() const { return _entities; }
    const std::optional<std::string>& NextCursor() const { return _nextCursor; }
    const std::exception_ptr& Exception() const { return _exception; }
    bool Failed() const { return _exception != nullptr; }

private:
    std::optional<std::vector<Models::RewardCycleEntity>> _entities;
    std::optional<std::string> _nextCursor;
    std::exception_ptr _exception;
};

} // namespace Zandori::Omnira::Core::Systems::IntervalRewardSystem::Responses
