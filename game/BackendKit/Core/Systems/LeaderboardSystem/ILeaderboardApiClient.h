#pragma once
// The leaderboard calls of the game server as the leaderboard system makes them: the two list
// procedures and the record write. Server failures, a missing session and cancellation come
// back as failed results. Main thread.

#include "BackendKit/Core/Systems/LeaderboardSystem/Models/LeaderboardPayload.h"
#include "BackendKit/Core/Systems/LeaderboardSystem/Models/LeaderboardRecordPayload.h"
#include "BackendKit/Core/Systems/LeaderboardSystem/Requests/ListLeaderboardRecordsRequest.h"
#include "BackendKit/Core/Systems/LeaderboardSystem/Requests/ListLeaderboardsRequest.h"
#include "BackendKit/Core/Systems/LeaderboardSystem/Requests/SubmitLeaderboardRecordRequest.h"
#include "BackendKit/Utility/Responses/Response.h"
#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"

namespace Zandori::Omnira::Core::Systems::LeaderboardSystem
{

class ILeaderboardApiClient
{
public:
    template <typename T> using Result = Engine::Task<Utility::Responses::Response<T>>;

    virtual ~ILeaderboardApiClient() = default;
    virtual Result<Models::ListLeaderboardsPayload> ListLeaderboardsAsync(Requests::ListLeaderboardsRequest request,
                                                                          Engine::CancellationToken ct = {}) = 0;
    virtual Result<Models::LeaderboardRecordsPayload>
    ListLeaderboardRecordsAsync(Requests::ListLeaderboardRecordsRequest request, Engine::CancellationToken ct = {}) = 0;
    virtual Result<void> SubmitLeaderboardRecordAsync(Requests::SubmitLeaderboardRecordRequest request,
                                                      Engine::CancellationToken ct = {}) = 0;
};

} // namespace Zandori::Omnira::Core::Systems::LeaderboardSystem
