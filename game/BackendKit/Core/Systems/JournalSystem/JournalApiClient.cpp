/*
 * Sends the three journal requests to the game server, each as one remote call made through the
 * inherited Rpc template. Each method wraps its request as the call's payload and supplies its own
 * name, a failure text and the procedure's id. The template argument picks the reply model: read
 * and claim share the bare array, while a list call expects a page with a cursor.
 */
#include "BackendKit/Core/Systems/JournalSystem/JournalApiClient.h"

namespace Zandori::Omnira::Core::Systems::JournalSystem
{

using Models::JournalPayloads;
using Models::JournalsPayload;

JournalApiClient::JournalApiClient(std::shared_ptr<Platform::IGameServerClient> client,
                                   std::shared_ptr<AuthenticationSystem::IAuthenticator> authenticator,
                                   std::shared_ptr<Logger::ILogger> logger)
    : GameServerApiClient(ClassId, std::move(client), std::move(authenticator), std::move(logger))
{
}

// Takes the request by value and moves it into the payload, so a caller that still needs the ids
// afterwards has to copy them first.
IJournalApiClient::Result<JournalPayloads> JournalApiClient::ReadJournalsAsync(Requests::ReadJournalsRequest request,
                                                                               Engine::CancellationToken ct)
{
    return Rpc<JournalPayloads>("ReadJournalsAsync", "[{0}] {1} Failed to read journals. {2}", JOURNAL_READ_RPC_ID,
                                RpcPayload::Of(std::move(request)), ct);
}

IJournalApiClient::Result<JournalPayloads> JournalApiClient::ClaimJournalsAsync(Requests::ClaimJournalsRequest request,
                                                                                Engine::CancellationToken ct)
{
    return Rpc<JournalPayloads>("ClaimJournalsAsync", "[{0}] {1} Failed to claim journals. {2}", JOURNAL_CLAIM_RPC_ID,
                                RpcPayload::Of(std::move(request)), ct);
}

IJournalApiClient::Result<JournalsPayload> JournalApiClient::ListJournalsAsync(Requests::ListJournalsRequest request,
                                                                               Engine::CancellationToken ct)
{
    // JournalsPayload, the page, differs by one letter placement from JournalPayloads, the bare
    // array that the other two calls use.
    return Rpc<JournalsPayload>("ListJournalsAsync", "[{0}] {1} Failed to list journals. {2}", JOURNAL_LIST_RPC_ID,
                                RpcPayload::Of(std::move(request)), ct);
}

} // namespace Zandori::Omnira::Core::Systems::JournalSystem
