#include "BackendKit/Core/Systems/LeaderboardSystem/LeaderboardApiClient.h"

#include "BackendKit/Core/KitRpcCall.h"
#include "BackendKit/Core/RpcHandler.h"
#include "engine/core/error/ArgumentNullException.h"
#include "platform/gameserver/ApiResponseException.h"
#include "platform/gameserver/GameServerConnectionException.h"
#include "platform/gameserver/IGameServerClient.h"
#include "platform/gameserver/InvalidServerAnswerException.h"

namespace Zandori::Omnira::Core::Systems::LeaderboardSystem
{

using Models::LeaderboardRecordsPayload;
using Models::ListLeaderboardsPayload;
using Utility::Responses::Response;

LeaderboardApiClient::LeaderboardApiClient(std::shared_ptr<Platform::IGameServerClient> client,
                                           std::shared_ptr<AuthenticationSystem::IAuthenticator> authenticator,
                                           std::shared_ptr<Logger::ILogger> logger)
{
    if (!client)
        throw Engine::ArgumentNullException("client");
    if (!authenticator)
        throw Engine::ArgumentNullException("authenticator");
    if (!logger)
        throw Engine::ArgumentNullException("logger");
    _client = std::move(client);
    _authenticator = std::move(authenticator);
    _logger = std::move(logger);
    _rpcHandler = std::make_shared<RpcHandler>(_logger, _client, _authenticator);
}

ILeaderboardApiClient::Result<ListLeaderboardsPayload>
LeaderboardApiClient::ListLeaderboardsAsync(Requests::ListLeaderboardsRequest request, Engine::CancellationToken ct)
{
    auto keepAlive = shared_from_this(); // lives until the call ends
    KitRpcCall::Names names{ClassId.c_str(), "ListLeaderboardsAsync", "[{0}] {1} Failed to list leaderboards. {2}"};
    Engine::Task<Response<ListLeaderboardsPayload>> sending = KitRpcCall::Send<ListLeaderboardsPayload>(
        names, _authenticator, _rpcHandler, LEADERBOARD_LIST_RPC, RpcPayload::Of(std::move(request)), ct);
    co_return co_await sending;
}

ILeaderboardApiClient::Result<LeaderboardRecordsPayload>
LeaderboardApiClient::ListLeaderboardRecordsAsync(Requests::ListLeaderboardRecordsRequest request,
                                                  Engine::CancellationToken ct)
{
    auto keepAlive = shared_from_this(); // lives until the call ends
    KitRpcCall::Names names{ClassId.c_str(), "ListLeaderboardRecordsAsync",
                            "[{0}] {1} Failed to list leaderboard records. {2}"};
    Engine::Task<Response<LeaderboardRecordsPayload>> sending = KitRpcCall::Send<LeaderboardRecordsPayload>(
        names, _authenticator, _rpcHandler, LEADERBOARD_RECORDS_RPC, RpcPayload::Of(std::move(request)), ct);
    co_return co_await sending;
}

ILeaderboardApiClient::Result<void>
LeaderboardApiClient::SubmitLeaderboardRecordAsync(Requests::SubmitLeaderboardRecordRequest request,
                                                   Engine::CancellationToken ct)
{
    auto keepAlive = shared_from_this(); // lives until the call ends
    KitRpcCall::Names names{ClassId.c_str(), "SubmitLeaderboardRecordAsync", nullptr};
    std::exception_ptr failure;
    try
    {
        auto session = _authenticator->GetSession();
        Engine::Task<Platform::LeaderboardRecord> writing =
            _client->WriteLeaderboardRecordAsync(session, request.LeaderboardId(), request.Score(), request.SubScore(),
                                                 request.Metadata(), request.ApiOperator(), std::nullopt, ct);
        co_await writing;
        co_return Response<>();
    }
    catch (...)
    {
        failure = std::current_exception();
    }
    std::exception_ptr translated = KitRpcCall::Translate(names, failure);
    if (!translated)
    {
        // A refusal, a server too slow to answer or an answer cut off are failed writes like any
        // other, each with its own text.
        const char* format = nullptr;
        try
        {
            std::rethrow_exception(failure);
        }
        catch (const Platform::ApiResponseException&)
        {
            format = "[{0}] {1} The server refused the record: {2}";
        }
        catch (const Platform::GameServerConnectionException&)
        {
            format = "[{0}] {1} got no answer: {2}";
        }
        catch (const Platform::InvalidServerAnswerException&)
        {
            format = "[{0}] {1} invalid server answer: {2}";
        }
        catch (...)
        {
            throw;
        }
        translated = KitRpcCall::Failure(names, format, failure);
    }
    co_return Response<>(translated);
}

} // namespace Zandori::Omnira::Core::Systems::LeaderboardSystem
