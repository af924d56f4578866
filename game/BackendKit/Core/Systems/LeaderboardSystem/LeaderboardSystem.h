#pragma once
// The kit system for leaderboards: forwards the lists and the submit to its API client and maps
// the boards and records in the server's order. Built by the kit root's registry; keeps nothing
// between calls. Main thread.

#include "BackendKit/Core/KitSystem.h"
#include "BackendKit/Core/Systems/LeaderboardSystem/ILeaderboardSystem.h"

#include <memory>

namespace Zandori::Omnira::Core::Systems::LeaderboardSystem
{

class ILeaderboardApiClient;
namespace Responses
{
class LeaderboardEntityMapper;
}

class LeaderboardSystem : public ILeaderboardSystem, public KitSystem
{
public:
    struct SystemConstants
    {
        static constexpr const char* OMNIRA_KEY = "omnira_client";
        static constexpr const char* LEADERBOARD_LIST_ENDPOINT = "omnira_client_leaderboard_list_rpc";
        static constexpr const char* LEADERBOARD_RECORDS_LIST_ENDPOINT = "omnira_client_leaderboard_record_list_rpc";
    };

    // Throws Engine::ArgumentNullException ("sdk") for a missing kit root.
    explicit LeaderboardSystem(IOmniraSDK* sdk);

    Result<Responses::ListLeaderboardsResponse> ListLeaderboardsAsync(Requests::ListLeaderboardsRequest request,
                                                                      Engine::CancellationToken ct = {}) override;
    Result<Responses::LeaderboardRecordsResponse>
    ListLeaderboardRecordsAsync(Requests::ListLeaderboardRecordsRequest request,
                                Engine::CancellationToken ct = {}) override;
    Result<void> SubmitLeaderboardRecordAsync(Requests::SubmitLeaderboardRecordRequest request,
                                              Engine::CancellationToken ct = {}) override;

private:
    std::shared_ptr<ILeaderboardApiClient> _leaderboardApiClient;
    std::shared_ptr<Responses::LeaderboardEntityMapper> _mapper;
};

} // namespace Zandori::Omnira::Core::Systems::LeaderboardSystem
