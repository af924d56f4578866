#pragma once
// The payload records of the reward pass operations that answer with passes: the list's passes
// in the server's order, and the pass after a get or an unlock. Immutable values; any thread.

#include "BackendKit/Core/Systems/RewardPassSystem/Models/RewardPassEntity.h"
#include "BackendKit/Utility/Responses/EntityResponse.h"

#include <vector>

namespace Zandori::Omnira::Core::Systems::RewardPassSystem::Responses
{

using ListRewardPassesResponse = Utility::Responses::EntityResponse<std::vector<Models::RewardPassEntity>>;
using GetRewardPassResponse = Utility::Responses::EntityResponse<Models::RewardPassEntity>;
using UnlockRewardPassTierResponse = Utility::Responses::EntityResponse<Models::RewardPassEntity>;

} // namespace Zandori::Omnira::Core::Systems::RewardPassSystem::Responses
