#pragma once
// What owners call on the leaderboard system: list a page of leaderboards with the cursor of the
// next, list one board's records, and submit a score. Server failures come back as failed
// results; a board or record that breaks a rule fails the awaited list with its argument error.
// Main thread.

#include "BackendKit/Core/Systems/LeaderboardSystem/Requests/ListLeaderboardRecordsRequest.h"
#include "BackendKit/Core/Systems/LeaderboardSystem/Requests/ListLeaderboardsRequest.h"
#include "BackendKit/Core/Systems/LeaderboardSystem/Requests/SubmitLeaderboardRecordRequest.h"
#include "BackendKit/Core/Systems/LeaderboardSystem/Responses/LeaderboardRecordsResponse.h"
#include "BackendKit/Core/Systems/LeaderboardSystem/Responses/ListLeaderboardsResponse.h"
#include "BackendKit/Utility/Responses/Response.h"
#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"

namespace Zandori::Omnira::Core::Systems::LeaderboardSystem
{

class ILeaderboardSystem
{
public:
    template <typename T> using Result = Engine::Task<Utility::Responses::Response<T>>;

    virtual ~ILeaderboardSystem() = default;
    virtual Result<Responses::ListLeaderboardsResponse> ListLeaderboardsAsync(Requests::ListLeaderboardsRequest request,
                                                                              Engine::CancellationToken ct = {}) = 0;
    virtual Result<Responses::LeaderboardRecordsResponse>
    ListLeaderboardRecordsAsync(Requests::ListLeaderboardRecordsRequest request, Engine::CancellationToken ct = {}) = 0;
    virtual Result<void> SubmitLeaderboardRecordAsync(Requests::SubmitLeaderboardRecordRequest request,
                                                      Engine::CancellationToken ct = {}) = 0;
};

} // namespace Zandori::Omnira::Core::Systems::LeaderboardSystem
