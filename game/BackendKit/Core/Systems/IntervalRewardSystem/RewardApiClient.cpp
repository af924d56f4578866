#include "BackendKit/Core/Systems/IntervalRewardSystem/RewardApiClient.h"

namespace Zandori::Omnira::Core::Systems::IntervalRewardSystem
{

using Models::IntervalRewardCyclePayload;
using Models::RewardCyclesPayload;
using Runtime::Exceptions::OmniraSystemException;
using Utility::Responses::Response;

RewardApiClient::RewardApiClient(std::shared_ptr<Platform::IGameServerClient> client,
                                 std::shared_ptr<AuthenticationSystem::IAuthenticator> authenticator,
                                 std::shared_ptr<Logger::ILogger> logger)
    : GameServerApiClient(ClassId, std::move(client), std::move(authenticator), std::move(logger))
{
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
RewardApiClient::CheckedRpc(Step step, std::string id, const char* method, const char* failureFormat, const char* rpcId,
                            RpcPayload payload, Engine::CancellationToken ct)
{
    auto keepAlive = weak_from_this().lock(); // lives until the call ends
    Engine::Task<std::exception_ptr> checking = Check(step, std::move(id), method, ct);
    std::exception_ptr refused = co_await checking;
    if (refused)
        co_return Response<IntervalRewardCyclePayload>(refused);
    Engine::Task<Response<IntervalRewardCyclePayload>> sending =
        Rpc<IntervalRewardCyclePayload>(method, failureFormat, rpcId, std::move(payload), ct);
    co_return co_await sending;
}

IRewardApiClient::Result<IntervalRewardCyclePayload>
RewardApiClient::StartCycleAsync(Requests::StartRewardCycleRequest request, Engine::CancellationToken ct)
{
    std::string id = request.Id();
    return CheckedRpc(Step::Start, std::move(id), "StartCycleAsync", "[{0}] {1} Failed to start reward cycle: {2}",
                      START_RPC_ID, RpcPayload::Of(std::move(request)), ct);
}

IRewardApiClient::Result<IntervalRewardCyclePayload>
RewardApiClient::ClaimRewardAsync(Requests::ClaimRewardsRequest request, Engine::CancellationToken ct)
{
    std::string id = request.Id();
    return CheckedRpc(Step::Claim, std::move(id), "ClaimRewardAsync", "[{0}] {1} Failed to claim the reward: {2}",
                      CLAIM_RPC_ID, RpcPayload::Of(std::move(request)), ct);
}

IRewardApiClient::Result<IntervalRewardCyclePayload>
RewardApiClient::GetRewardCycleAsync(Requests::GetRewardCycleRequest request, Engine::CancellationToken ct)
{
    return Rpc<IntervalRewardCyclePayload>("GetRewardCycleAsync",
                                           "[{0}] {1} Failed to retrieve the Reward cycle payload: {2}", GET_RPC_ID,
                                           RpcPayload::Of(std::move(request)), ct);
}

IRewardApiClient::Result<RewardCyclesPayload>
RewardApiClient::ListRewardCyclesAsync(Requests::ListRewardCyclesRequest request, Engine::CancellationToken ct)
{
    return Rpc<RewardCyclesPayload>("ListRewardCyclesAsync", "[{0}] {1} Failed to retrieve the Rewards payload: {2}",
                                    LIST_RPC_ID, RpcPayload::Of(std::move(request)), ct);
}

} // namespace Zandori::Omnira::Core::Systems::IntervalRewardSystem
