#pragma once
// The payload records of the interval reward start, claim and get: the cycle as the server
// returned it after the step. Immutable values; any thread.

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

} // namespace Zandori::Omnira::Core::Systems::IntervalRewardSystem::Responses
