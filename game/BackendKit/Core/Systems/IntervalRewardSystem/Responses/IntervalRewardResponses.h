#pragma once
// The payload records of the interval reward operations: the cycle after a start, a claim or a
// get, and one page of the list with the cursor of the next page (none on the last). Immutable
// values; any thread.

#include "BackendKit/Core/Systems/IntervalRewardSystem/Models/RewardCycleEntity.h"
#include "BackendKit/Utility/Responses/EntityResponse.h"

#include <exception>
#include <optional>
#include <string>
#include <vector>

namespace Zandori::Omnira::Core::Systems::IntervalRewardSystem::Responses
{

using StartRewardCycleResponse = Utility::Responses::EntityResponse<Models::RewardCycleEntity>;
using ClaimRewardsResponse = Utility::Responses::EntityResponse<Models::RewardCycleEntity>;
using GetRewardCycleResponse = Utility::Responses::EntityResponse<Models::RewardCycleEntity>;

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
