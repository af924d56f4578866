#pragma once
// Maps leaderboards and their records from the server into entities; the first broken rule
// ends the mapping with its argument error. Logs and skips nothing. Owned by the leaderboard
// system; stateless, any thread.

#include "BackendKit/Core/Systems/LeaderboardSystem/Models/LeaderboardEntity.h"
#include "BackendKit/Core/Systems/LeaderboardSystem/Models/LeaderboardPayload.h"
#include "BackendKit/Core/Systems/LeaderboardSystem/Models/LeaderboardRecordEntity.h"
#include "BackendKit/Core/Systems/LeaderboardSystem/Models/LeaderboardRecordPayload.h"

namespace Zandori::Omnira::Core::Systems::LeaderboardSystem::Responses
{

class LeaderboardEntityMapper
{
public:
    Models::LeaderboardEntity MapToLeaderboardEntity(const Models::LeaderboardPayload& payload) const;
    Models::LeaderboardRecordEntity MapToLeaderboardRecordEntity(const Models::LeaderboardRecordPayload& payload) const;
};

} // namespace Zandori::Omnira::Core::Systems::LeaderboardSystem::Responses
