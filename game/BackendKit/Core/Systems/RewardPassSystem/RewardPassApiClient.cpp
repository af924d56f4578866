#include "BackendKit/Core/Systems/RewardPassSystem/RewardPassApiClient.h"

#include "BackendKit/Core/KitRpcCall.h"
#include "BackendKit/Core/RpcHandler.h"
#include "BackendKit/Core/Systems/RewardPassSystem/Models/ListResponsePayload.h"
#include "engine/core/error/ArgumentNullException.h"

#include <set>

namespace Zandori::Omnira::Core::Systems::RewardPassSystem
{

using Models::ListResponsePayload;
using Models::RewardPassPayload;
using Runtime::Exceptions::OmniraSystemException;
using Utility::Responses::FailedWith;
using Utility::Responses::Response;

RewardPassApiClient::RewardPassApiClient(std::shared_ptr<Platform::IGameServerClient> client,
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

IRewardPassApiClient::Result<std::vector<RewardPassPayload>>
RewardPassApiClient::ListRewardPassesAsync(Requests::ListRewardPassesRequest request, Engine::CancellationToken ct)
{
    auto keepAlive = shared_from_this(); // lives until the call ends
    using Passes = std::vector<RewardPassPayload>;
    KitRpcCall::Names names{ClassId, "ListRewardPassesAsync", "[{0}] Failed to list reward passes {1}: {2}"};
    Passes passes;
    std::set<std::string> cursors;
    for (int page = 0; page < MaxPages; ++page)
    {
        Engine::Task<Response<ListResponsePayload>> sending = KitRpcCall::Send<ListResponsePayload>(
            names, _authenticator, _rpcHandler, LIST_REWARD_PASSES_RPC_ID, RpcPayload::Of(request), ct);
        Response<ListResponsePayload> reply = co_await sending;
        if (reply.Failed())
            co_return Response<Passes>(reply.Exception());
        const ListResponsePayload& answer = reply.Payload();
        if (!answer.Passes || answer.Passes->empty())
            co_return Response<Passes>(std::move(passes));
        passes.insert(passes.end(), answer.Passes->begin(), answer.Passes->end());
        if (!answer.Cursor || answer.Cursor->empty())
            co_return Response<Passes>(std::move(passes));
        if (!cursors.insert(*answer.Cursor).second)
            co_return FailedWith<Passes>(OmniraSystemException(
                fmt::format("[{0}] Failed to list reward passes {1}: the server sent the cursor '{2}' twice.", ClassId,
                            names.Method, *answer.Cursor)));
        request = Requests::ListRewardPassesRequest(request.Limit(), answer.Cursor, request.IncludeInactive());
    }
    co_return FailedWith<Passes>(OmniraSystemException(fmt::format(
        "[{0}] Failed to list reward passes {1}: the pages did not end after {2}.", ClassId, names.Method, MaxPages)));
}

IRewardPassApiClient::Result<RewardPassPayload>
RewardPassApiClient::ClaimRewardPassRewardAsync(Requests::ClaimRewardPassRewardsRequest request,
                                                Engine::CancellationToken ct)
{
    auto keepAlive = shared_from_this(); // lives until the call ends
    KitRpcCall::Names names{ClassId, "ClaimRewardPassRewardAsync", "[{0}] {1} Failed to claim reward pass reward. {2}"};
    Engine::Task<Response<RewardPassPayload>> sending = KitRpcCall::Send<RewardPassPayload>(
        names, _authenticator, _rpcHandler, CLAIM_REWARD_PASS_RPC_ID, RpcPayload::Of(std::move(request)), ct);
    co_return co_await sending;
}

IRewardPassApiClient::Result<RewardPassPayload>
RewardPassApiClient::GetRewardPassAsync(Requests::GetRewardPassRequest request, Engine::CancellationToken ct)
{
    auto keepAlive = shared_from_this(); // lives until the call ends
    KitRpcCall::Names names{ClassId, "GetRewardPassAsync", "[{0}] No currently active reward pass found {1}: {2}"};
    Engine::Task<Response<RewardPassPayload>> sending = KitRpcCall::Send<RewardPassPayload>(
        names, _authenticator, _rpcHandler, GET_REWARD_PASS_RPC_ID, RpcPayload::Of(std::move(request)), ct);
    co_return co_await sending;
}

IRewardPassApiClient::Result<RewardPassPayload>
RewardPassApiClient::UnlockRewardPassTierAsync(Requests::UnlockRewardPassTiersRequest request,
                                               Engine::CancellationToken ct)
{
    auto keepAlive = shared_from_this(); // lives until the call ends
    KitRpcCall::Names names{ClassId, "UnlockRewardPassTierAsync", "[{0}] Failed to unlock reward pass tier {1}: {2}"};
    Engine::Task<Response<RewardPassPayload>> sending = KitRpcCall::Send<RewardPassPayload>(
        names, _authenticator, _rpcHandler, UNLOCK_REWARD_PASS_RPC_ID, RpcPayload::Of(std::move(request)), ct);
    co_return co_await sending;
}

IRewardPassApiClient::Result<void> RewardPassApiClient::SetProgressAsync(Requests::SetRewardPassProgressRequest request,
                                                                         Engine::CancellationToken ct)
{
    auto keepAlive = shared_from_this(); // lives until the call ends
    KitRpcCall::Names names{ClassId, "SetProgressAsync", "[{0}] Failed to set RewardPass tier progress {1}: {2}"};
    Engine::Task<Response<>> sending = KitRpcCall::Send<>(
        names, _authenticator, _rpcHandler, SET_PROGRESS_REWARD_PASS_RPC_ID, RpcPayload::Of(std::move(request)), ct);
    co_return co_await sending;
}

} // namespace Zandori::Omnira::Core::Systems::RewardPassSystem
