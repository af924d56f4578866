#include "BackendKit/Core/Systems/IntervalRewardSystem/RewardApiClient.h"

#include "BackendKit/Core/KitRpcCall.h"
#include "BackendKit/Core/RpcHandler.h"
#include "engine/core/error/ArgumentNullException.h"

namespace Zandori::Omnira::Core::Systems::IntervalRewardSystem
{

using Models::IntervalRewardCyclePayload;
using Models::RewardCyclesPayload;
using Runtime::Exceptions::OmniraSystemException;
using Utility::Responses::Response;

RewardApiClient::RewardApiClient(std::shared_ptr<Platform::IGameServerClient> client,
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

Engine::Task<std::exception_ptr> RewardApiClient::Check(Step step, std::string id, const char* method,
                                                        Engine::CancellationToken ct)
{
    Requests::GetRewardCycleRequest lookup(std::move(id));
    Engine::Task<Response<IntervalRewardCyclePayload>> getting = GetRewardCycleAsync(std::move(lookup), ct);
    Response<IntervalRewardCyclePayload> got = co_await getting;
    // A cycle the client could not read is no proof that the step is due.
    if (got.Failed())
        co_return std::make_exception_ptr(
            OmniraSystemException(fmt::format("[{0}] {1} The reward cycle could not be checked: {2}", ClassId, method,
                                              Engine::Exception::MessageOf(got.Exception())),
                                  got.Exception()));
    const IntervalRewardCyclePayload& cycle = got.Payload();
    if (!cycle.ServerTime)
        co_return nullptr; // no server clock to judge by: the server decides
    int64_t now = *cycle.ServerTime;
    bool due = step == Step::Start ? cycle.StartedAt == 0 || now >= cycle.EndAt : now >= cycle.NextReward;
    if (due)
        co_return nullptr;
    const char* refusal = step == Step::Start ? "[{0}] {1} Current reward cycle is already active."
                                              : "[{0}] {1} Reward cannot be claimed at this time. Return later.";
    co_return std::make_exception_ptr(OmniraSystemException(fmt::format(fmt::runtime(refusal), ClassId, method)));
}

IRewardApiClient::Result<IntervalRewardCyclePayload>
RewardApiClient::StartCycleAsync(Requests::StartRewardCycleRequest request, Engine::CancellationToken ct)
{
    auto keepAlive = shared_from_this(); // lives until the call ends
    KitRpcCall::Names names{ClassId, "StartCycleAsync", "[{0}] {1} Failed to start reward cycle: {2}"};
    Engine::Task<std::exception_ptr> checking = Check(Step::Start, request.Id(), names.Method, ct);
    std::exception_ptr refused = co_await checking;
    if (refused)
        co_return Response<IntervalRewardCyclePayload>(refused);
    Engine::Task<Response<IntervalRewardCyclePayload>> sending = KitRpcCall::Send<IntervalRewardCyclePayload>(
        names, _authenticator, _rpcHandler, START_RPC_ID, RpcPayload::Of(std::move(request)), ct);
    co_return co_await sending;
}

IRewardApiClient::Result<IntervalRewardCyclePayload>
RewardApiClient::ClaimRewardAsync(Requests::ClaimRewardsRequest request, Engine::CancellationToken ct)
{
    auto keepAlive = shared_from_this(); // lives until the call ends
    KitRpcCall::Names names{ClassId, "ClaimRewardAsync", "[{0}] {1} Failed to claim the reward: {2}"};
    Engine::Task<std::exception_ptr> checking = Check(Step::Claim, request.Id(), names.Method, ct);
    std::exception_ptr refused = co_await checking;
    if (refused)
        co_return Response<IntervalRewardCyclePayload>(refused);
    Engine::Task<Response<IntervalRewardCyclePayload>> sending = KitRpcCall::Send<IntervalRewardCyclePayload>(
        names, _authenticator, _rpcHandler, CLAIM_RPC_ID, RpcPayload::Of(std::move(request)), ct);
    co_return co_await sending;
}

IRewardApiClient::Result<IntervalRewardCyclePayload>
RewardApiClient::GetRewardCycleAsync(Requests::GetRewardCycleRequest request, Engine::CancellationToken ct)
{
    auto keepAlive = shared_from_this(); // lives until the call ends
    KitRpcCall::Names names{ClassId, "GetRewardCycleAsync",
                            "[{0}] {1} Failed to retrieve the Reward cycle payload: {2}"};
    Engine::Task<Response<IntervalRewardCyclePayload>> sending = KitRpcCall::Send<IntervalRewardCyclePayload>(
        names, _authenticator, _rpcHandler, GET_RPC_ID, RpcPayload::Of(std::move(request)), ct);
    co_return co_await sending;
}

IRewardApiClient::Result<RewardCyclesPayload>
RewardApiClient::ListRewardCyclesAsync(Requests::ListRewardCyclesRequest request, Engine::CancellationToken ct)
{
    auto keepAlive = shared_from_this(); // lives until the call ends
    KitRpcCall::Names names{ClassId, "ListRewardCyclesAsync", "[{0}] {1} Failed to retrieve the Rewards payload: {2}"};
    Engine::Task<Response<RewardCyclesPayload>> sending = KitRpcCall::Send<RewardCyclesPayload>(
        names, _authenticator, _rpcHandler, LIST_RPC_ID, RpcPayload::Of(std::move(request)), ct);
    co_return co_await sending;
}

} // namespace Zandori::Omnira::Core::Systems::IntervalRewardSystem
