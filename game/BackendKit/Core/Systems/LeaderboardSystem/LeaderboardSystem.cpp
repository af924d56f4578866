/*
 * Runs a leaderboard call in two steps: the API client fetches a payload, then a lambda turns that
 * payload into the entities callers see. Forward joins the two steps for the lists, while the
 * submit has nothing to map and goes through Relay. Both lists share one mapper, and the entities
 * it builds check the server's values, so a bad value surfaces during mapping and not during the
 * fetch.
 */
#include "BackendKit/Core/Systems/LeaderboardSystem/LeaderboardSystem.h"

#include "BackendKit/Core/IOmniraSDK.h"
#include "BackendKit/Core/Systems/LeaderboardSystem/LeaderboardApiClient.h"
#include "BackendKit/Core/Systems/LeaderboardSystem/Responses/LeaderboardEntityMapper.h"

namespace Zandori::Omnira::Core::Systems::LeaderboardSystem
{

using Models::LeaderboardPayload;
using Models::LeaderboardRecordPayload;
using Models::LeaderboardRecordsPayload;
using Models::ListLeaderboardsPayload;
using Utility::Responses::Response;

// The body uses sdk without testing it, so the check for a missing kit root has to happen in the
// KitSystem constructor, which runs first.
LeaderboardSystem::LeaderboardSystem(IOmniraSDK* sdk) : KitSystem(sdk, "LeaderboardSystem")
{
    _leaderboardApiClient = std::make_shared<LeaderboardApiClient>(sdk->Client(), sdk->Authenticator(), Logger());
    _mapper = std::make_shared<Responses::LeaderboardEntityMapper>();
}

ILeaderboardSystem::Result<Responses::ListLeaderboardsResponse>
LeaderboardSystem::ListLeaderboardsAsync(Requests::ListLeaderboardsRequest request, Engine::CancellationToken ct)
{
    using Answer = Responses::ListLeaderboardsResponse;
    Engine::Task<Response<ListLeaderboardsPayload>> listing =
        _leaderboardApiClient->ListLeaderboardsAsync(std::move(request), ct);
    // The lambda keeps a plain this pointer for the mapper, so the system must still exist when
    // the reply arrives and the mapping runs.
    auto answer = [this](const ListLeaderboardsPayload& page)
    {
        std::vector<Models::LeaderboardEntity> boards;
        // A page without data counts as an empty list and not as a failure. value_or returns a
        // temporary vector, which the range-for keeps alive for the whole loop.
        for (const LeaderboardPayload& board : page.Data.value_or(std::vector<LeaderboardPayload>{}))
            boards.push_back(_mapper->MapToLeaderboardEntity(board));
        return Answer(std::move(boards), NextCursor(page.NextCursor));
    };
    return Forward<Answer>(std::move(listing), std::move(answer));
}

ILeaderboardSystem::Result<Responses::LeaderboardRecordsResponse>
LeaderboardSystem::ListLeaderboardRecordsAsync(Requests::ListLeaderboardRecordsRequest request,
                                               Engine::CancellationToken ct)
{
    using Answer = Responses::LeaderboardRecordsResponse;
    Engine::Task<Response<LeaderboardRecordsPayload>> listing =
        _leaderboardApiClient->ListLeaderboardRecordsAsync(std::move(request), ct);
    auto answer = [this](const LeaderboardRecordsPayload& page)
    {
        // Records are collected in a local vector first, so an exception from one record discards
        // those already mapped and no partial list gets out.
        std::vector<Models::LeaderboardRecordEntity> records;
        for (const LeaderboardRecordPayload& record : page.Records.value_or(std::vector<LeaderboardRecordPayload>{}))
            records.push_back(_mapper->MapToLeaderboardRecordEntity(record));
        return Answer(std::move(records));
    };
    return Forward<Answer>(std::move(listing), std::move(answer));
}

ILeaderboardSystem::Result<void>
LeaderboardSystem::SubmitLeaderboardRecordAsync(Requests::SubmitLeaderboardRecordRequest request,
                                                Engine::CancellationToken ct)
{
    return Relay(_leaderboardApiClient->SubmitLeaderboardRecordAsync(std::move(request), ct));
}

} // namespace Zandori::Omnira::Core::Systems::LeaderboardSystem
