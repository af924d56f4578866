#include "BackendKit/Core/Systems/JournalSystem/JournalApiClient.h"

#include "BackendKit/Core/KitRpcCall.h"
#include "BackendKit/Core/RpcHandler.h"
#include "engine/core/error/ArgumentNullException.h"

namespace Zandori::Omnira::Core::Systems::JournalSystem
{

using Models::JournalPayloads;
using Models::JournalsPayload;
using Utility::Responses::Response;

JournalApiClient::JournalApiClient(std::shared_ptr<Platform::IGameServerClient> client,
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

IJournalApiClient::Result<JournalPayloads> JournalApiClient::ReadJournalsAsync(Requests::ReadJournalsRequest request,
                                                                               Engine::CancellationToken ct)
{
    auto keepAlive = shared_from_this(); // lives until the call ends
    KitRpcCall::Names names{ClassId(), "ReadJournalsAsync", "[{0}] {1} Failed to read journals. {2}"};
    Engine::Task<Response<JournalPayloads>> sending = KitRpcCall::Send<JournalPayloads>(
        names, _authenticator, _rpcHandler, JOURNAL_READ_RPC_ID, RpcPayload::Of(std::move(request)), ct);
    co_return co_await sending;
}

IJournalApiClient::Result<JournalPayloads> JournalApiClient::ClaimJournalsAsync(Requests::ClaimJournalsRequest request,
                                                                                Engine::CancellationToken ct)
{
    auto keepAlive = shared_from_this(); // lives until the call ends
    KitRpcCall::Names names{ClassId(), "ClaimJournalsAsync", "[{0}] {1} Failed to claim journals. {2}"};
    Engine::Task<Response<JournalPayloads>> sending = KitRpcCall::Send<JournalPayloads>(
        names, _authenticator, _rpcHandler, JOURNAL_CLAIM_RPC_ID, RpcPayload::Of(std::move(request)), ct);
    co_return co_await sending;
}

IJournalApiClient::Result<JournalsPayload> JournalApiClient::ListJournalsAsync(Requests::ListJournalsRequest request,
                                                                               Engine::CancellationToken ct)
{
    auto keepAlive = shared_from_this(); // lives until the call ends
    KitRpcCall::Names names{ClassId(), "ListJournalsAsync", "[{0}] {1} Failed to list journals. {2}"};
    Engine::Task<Response<JournalsPayload>> sending = KitRpcCall::Send<JournalsPayload>(
        names, _authenticator, _rpcHandler, JOURNAL_LIST_RPC_ID, RpcPayload::Of(std::move(request)), ct);
    co_return co_await sending;
}

} // namespace Zandori::Omnira::Core::Systems::JournalSystem
