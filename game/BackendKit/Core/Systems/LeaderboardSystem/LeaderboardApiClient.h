#pragma once
// The leaderboard lists through the kit's RPC handler and the record write straight through the
// game-server client (no restore, one write), with the session test first and the leaderboard
// failure texts; a refused write is reported as a refusal, not as a cancellation. Logs nothing
// itself. Owned by the leaderboard system; main thread.

#include "BackendKit/Core/GameServerApiClient.h"
#include "BackendKit/Core/Systems/LeaderboardSystem/ILeaderboardApiClient.h"

namespace Zandori::Omnira::Core::Systems::LeaderboardSystem
{

class LeaderboardApiClient final : public ILeaderboardApiClient, public GameServerApiClient
{
public:
    static constexpr const char* ClassId = "LeaderboardApiClient";
    static constexpr const char* LEADERBOARD_LIST_RPC = "omnira_client_leaderboard_list_rpc";
    static constexpr const char* LEADERBOARD_RECORDS_RPC = "omnira_client_leaderboard_record_list_rpc";

    // Throws Engine::ArgumentNullException naming the first missing argument.
    LeaderboardApiClient(std::shared_ptr<Platform::IGameServerClient> client,
                         std::shared_ptr<AuthenticationSystem::IAuthenticator> authenticator,
                         std::shared_ptr<Logger::ILogger> logger);

    Result<Models::ListLeaderboardsPayload> ListLeaderboardsAsync(Requests::ListLeaderboardsRequest request,
                                                                  Engine::CancellationToken ct = {}) override;
    Result<Models::LeaderboardRecordsPayload>
    ListLeaderboardRecordsAsync(Requests::ListLeaderboardRecordsRequest request,
                                Engine::CancellationToken ct = {}) override;
    Result<void> SubmitLeaderboardRecordAsync(Requests::SubmitLeaderboardRecordRequest request,
                                              Engine::CancellationToken ct = {}) override;
};

} // namespace Zandori::Omnira::Core::Systems::LeaderboardSystem
