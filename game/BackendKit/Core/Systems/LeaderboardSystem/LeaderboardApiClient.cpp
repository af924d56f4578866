/*
 * Turns each leaderboard request into one call on the game server and hands back the awaitable
 * result. The two lists differ only in RPC id, failure text and reply type, and leave session,
 * sending and parsing to the inherited Rpc. The submit takes another path: it packs the write in a
 * lambda that needs a session, and the inherited Direct decides when to run it.
 */
#include "BackendKit/Core/Systems/LeaderboardSystem/LeaderboardApiClient.h"

#include "platform/gameserver/IGameServerClient.h"

namespace Zandori::Omnira::Core::Systems::LeaderboardSystem
{

using Models::LeaderboardRecordsPayload;
using Models::ListLeaderboardsPayload;
using Utility::Responses::Response;

LeaderboardApiClient::LeaderboardApiClient(std::shared_ptr<Platform::IGameServerClient> client,
                                           std::shared_ptr<AuthenticationSystem::IAuthenticator> authenticator,
                                           std::shared_ptr<Logger::ILogger> logger)
    : GameServerApiClient(ClassId, std::move(client), std::move(authenticator), std::move(logger))
{
}

ILeaderboardApiClient::Result<ListLeaderboardsPayload>
LeaderboardApiClient::ListLeaderboardsAsync(Requests::ListLeaderboardsRequest request, Engine::CancellationToken ct)
{
    return Rpc<ListLeaderboardsPayload>("ListLeaderboardsAsync", "[{0}] {1} Failed to list leaderboards. {2}",
                                        LEADERBOARD_LIST_RPC, RpcPayload::Of(std::move(request)), ct);
}

ILeaderboardApiClient::Result<LeaderboardRecordsPayload>
LeaderboardApiClient::ListLeaderboardRecordsAsync(Requests::ListLeaderboardRecordsRequest request,
                                                  Engine::CancellationToken ct)
{
    // The template argument picks the reply type, so it must match the RPC id passed beside it;
    // the compiler can't check that pairing.
    return Rpc<LeaderboardRecordsPayload>("ListLeaderboardRecordsAsync",
                                          "[{0}] {1} Failed to list leaderboard records. {2}", LEADERBOARD_RECORDS_RPC,
                                          RpcPayload::Of(std::move(request)), ct);
}

ILeaderboardApiClient::Result<void>
LeaderboardApiClient::SubmitLeaderboardRecordAsync(Requests::SubmitLeaderboardRecordRequest request,
                                                   Engine::CancellationToken ct)
{
    // Client, request and token are captured by value because this method returns before the write
    // has finished. The captures live in the closure and not in the coroutine frame, so the
    // closure must outlive the running write.
    auto write = [client = Client(), request = std::move(request), ct](SessionPtr session) -> Engine::Task<Response<>>
    {
        Engine::Task<Platform::LeaderboardRecord> writing =
            client->WriteLeaderboardRecordAsync(session, request.LeaderboardId(), request.Score(), request.SubScore(),
                                                request.Metadata(), request.ApiOperator(), std::nullopt, ct);
        // The record that comes back is dropped: callers learn only that the write succeeded. A
        // failure leaves the lambda as an exception, since nothing here catches it.
        co_await writing;
        co_return Response<>();
    };
    return Direct<Response<>>("SubmitLeaderboardRecordAsync", "[{0}] {1} The server refused the record: {2}",
                              std::move(write));
}

} // namespace Zandori::Omnira::Core::Systems::LeaderboardSystem
