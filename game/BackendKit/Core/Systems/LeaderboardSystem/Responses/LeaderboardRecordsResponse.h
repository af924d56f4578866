#pragma once
// The records of one leaderboard, in the server's order. Immutable value; any thread.

#include "BackendKit/Core/Systems/LeaderboardSystem/Models/LeaderboardRecordEntity.h"
#include "BackendKit/Utility/Responses/EntityResponse.h"

#include <vector>

namespace Zandori::Omnira::Core::Systems::LeaderboardSystem::Responses
{

using LeaderboardRecordsResponse = Utility::Responses::EntityResponse<std::vector<Models::LeaderboardRecordEntity>>;

} // namespace Zandori::Omnira::Core::Systems::LeaderboardSystem::Responses
