/*
 * Guards the step from raw leaderboard payloads to entities. Each method first refuses a payload
 * in which no field was filled, then hands the fields one by one to the entity's constructor. An
 * exception from that constructor passes straight through to the caller, because nothing is caught
 * here.
 */
#include "BackendKit/Core/Systems/LeaderboardSystem/Responses/LeaderboardEntityMapper.h"

#include "engine/core/error/ArgumentException.h"

namespace Zandori::Omnira::Core::Systems::LeaderboardSystem::Responses
{

using namespace Models;

LeaderboardEntity LeaderboardEntityMapper::MapToLeaderboardEntity(const LeaderboardPayload& payload) const
{
    // Only a wholly default payload is refused here. One with no Id but a SortOrder of 1 passes
    // this test and goes on to the entity's constructor.
    if (!payload.Id && !payload.Metadata && payload.SortOrder == 0 && payload.Operator == 0 &&
        payload.PreviousReset == 0 && payload.NextReset == 0 && payload.EndTime == 0 && payload.StartTime == 0)
        throw Engine::ArgumentException("LeaderboardPayload cannot be null/default.", "payload");
    // Arguments go by position, and the end time comes before the start time.
    return LeaderboardEntity(payload.Id, payload.SortOrder, payload.Operator, payload.Metadata, payload.PreviousReset,
                             payload.NextReset, payload.EndTime, payload.StartTime);
}

LeaderboardRecordEntity
LeaderboardEntityMapper::MapToLeaderboardRecordEntity(const LeaderboardRecordPayload& payload) const
{
    const LeaderboardRecordPayload& p = payload;
    // As for a leaderboard, one filled field is enough to pass: a record with only a Username
    // reaches the constructor.
    if (!p.LeaderboardId && !p.CreateTime && !p.ExpiryTime && !p.Metadata && !p.OwnerId && !p.Rank && !p.Score &&
        !p.Subscore && !p.UpdateTime && !p.Username && p.MaxNumScore == 0 && p.NumScore == 0)
        throw Engine::ArgumentException("LeaderboardRecordPayload cannot be null/default.", "payload");
    return LeaderboardRecordEntity(p.LeaderboardId, p.CreateTime, p.ExpiryTime, p.MaxNumScore, p.Metadata, p.NumScore,
                                   p.OwnerId, p.Rank, p.Score, p.Subscore, p.UpdateTime, p.Username);
}

} // namespace Zandori::Omnira::Core::Systems::LeaderboardSystem::Responses
