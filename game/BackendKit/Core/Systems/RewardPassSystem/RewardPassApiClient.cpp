/*
 * Turns each reward pass request into an RPC and hands back the server's payload or a failed
 * response. Four of the operations are a single call whose task is returned directly. Listing is a
 * coroutine that sends one request per page, gathers the passes and follows the cursor until the
 * server stops giving one. The entities are not built here; callers receive raw payloads.
 */
#include "BackendKit/Core/Systems/RewardPassSystem/RewardPassApiClient.h"

#include "BackendKit/Core/Systems/RewardPassSystem/Models/ListResponsePayload.h"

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
    : GameServerApiClient(ClassId, std::move(client), std::move(authenticator), std::move(logger))
{
}

// Returns the passes of all pages in the order received, or a failure. A failure on a later page
// drops the passes already gathered, so callers never get a partial list as a success.
IRewardPassApiClient::Result<std::vector<RewardPassPayload>>
RewardPassApiClient::ListRewardPassesAsync(Requests::ListRewardPassesRequest request, Engine::CancellationToken ct)
{
    // The owner may release the client while the coroutine is suspended, and the next page still
    // calls Rpc on this object. lock() gives null, without throwing, when no shared_ptr owns the
    // client.
    auto keepAlive = weak_from_this().lock(); // lives until the call ends
    using Passes = std::vector<RewardPassPayload>;
    constexpr const char* method = "ListRewardPassesAsync";
    Passes passes;
    // Cursors received so far, used to detect a server that leads the list round in a loop.
    std::set<std::string> cursors;
    for (int page = 0; page < MaxPages; ++page)
    {
        // The request is copied into the payload, not moved, because its limit and inactive flag
        // are read again to build the next page's request.
        Engine::Task<Response<ListResponsePayload>> sending =
            Rpc<ListResponsePayload>(method, "[{0}] Failed to list reward passes {1}: {2}", LIST_REWARD_PASSES_RPC_ID,
                                     RpcPayload::Of(request), ct);
        Response<ListResponsePayload> reply = co_await sending;
        if (reply.Failed())
            co_return Response<Passes>(reply.Exception());
        const ListResponsePayload& answer = reply.Payload();
        // An empty page ends the list even if it carries a cursor.
        if (!answer.Passes || answer.Passes->empty())
            co_return Response<Passes>(std::move(passes));
        passes.insert(passes.end(), answer.Passes->begin(), answer.Passes->end());
        if (!answer.Cursor || answer.Cursor->empty())
            co_return Response<Passes>(std::move(passes));
        // insert reports false for a cursor seen before. With replies A, B, A the third one fails
        // here, after its passes were added but before a fourth request goes out.
        if (!cursors.insert(*answer.Cursor).second)
            co_return FailedWith<Passes>(OmniraSystemException(
                fmt::format("[{0}] Failed to list reward passes {1}: the server sent the cursor '{2}' twice.", ClassId,
                            method, *answer.Cursor)));
        // The cursor is the only thing that changes between pages. The limit passed the
        // constructor's check before, so it passes again.
        request = Requests::ListRewardPassesRequest(request.Limit(), answer.Cursor, request.IncludeInactive());
    }
    // Reached when the last allowed page still named a new cursor: with MaxPages at 100, the
    // hundredth reply must end the list, and no request 101 is sent.
    co_return FailedWith<Passes>(OmniraSystemException(fmt::format(
        "[{0}] Failed to list reward passes {1}: the pages did not end after {2}.", ClassId, method, MaxPages)));
}

IRewardPassApiClient::Result<RewardPassPayload>
RewardPassApiClient::ClaimRewardPassRewardAsync(Requests::ClaimRewardPassRewardsRequest request,
                                                Engine::CancellationToken ct)
{
    // Not a coroutine: the task from Rpc goes straight to the caller, and the request can be moved
    // because it is sent from here only once.
    return Rpc<RewardPassPayload>("ClaimRewardPassRewardAsync", "[{0}] {1} Failed to claim reward pass reward. {2}",
                                  CLAIM_REWARD_PASS_RPC_ID, RpcPayload::Of(std::move(request)), ct);
}

IRewardPassApiClient::Result<RewardPassPayload>
RewardPassApiClient::GetRewardPassAsync(Requests::GetRewardPassRequest request, Engine::CancellationToken ct)
{
    return Rpc<RewardPassPayload>("GetRewardPassAsync", "[{0}] No currently active reward pass found {1}: {2}",
                                  GET_REWARD_PASS_RPC_ID, RpcPayload::Of(std::move(request)), ct);
}

IRewardPassApiClient::Result<RewardPassPayload>
RewardPassApiClient::UnlockRewardPassTierAsync(Requests::UnlockRewardPassTiersRequest request,
                                               Engine::CancellationToken ct)
{
    return Rpc<RewardPassPayload>("UnlockRewardPassTierAsync", "[{0}] Failed to unlock reward pass tier {1}: {2}",
                                  UNLOCK_REWARD_PASS_RPC_ID, RpcPayload::Of(std::move(request)), ct);
}

IRewardPassApiClient::Result<void> RewardPassApiClient::SetProgressAsync(Requests::SetRewardPassProgressRequest request,
                                                                         Engine::CancellationToken ct)
{
    // With no payload type given, the result tells only whether the call succeeded.
    return Rpc<>("SetProgressAsync", "[{0}] Failed to set RewardPass tier progress {1}: {2}",
                 SET_PROGRESS_REWARD_PASS_RPC_ID, RpcPayload::Of(std::move(request)), ct);
}

} // namespace Zandori::Omnira::Core::Systems::RewardPassSystem
