#pragma once
// The journal RPCs through the kit's RPC handler (one session restore and resend after a
// failure), with the session test first and the journal failure texts. Logs nothing itself.
// Owned by the journal system; main thread.

#include "BackendKit/Core/GameServerApiClient.h"
#include "BackendKit/Core/Systems/JournalSystem/IJournalApiClient.h"

namespace Zandori::Omnira::Core::Systems::JournalSystem
{

class JournalApiClient final : public IJournalApiClient, public GameServerApiClient
{
public:
    static constexpr const char* ClassId = "JournalApiClient";
    static constexpr const char* JOURNAL_LIST_RPC_ID = "omnira_client_list_journals_rpc";
    static constexpr const char* JOURNAL_READ_RPC_ID = "omnira_client_read_journal_rpc";
    static constexpr const char* JOURNAL_CLAIM_RPC_ID = "omnira_client_claim_journal_rpc";

    // Throws Engine::ArgumentNullException naming the first missing argument.
    JournalApiClient(std::shared_ptr<Platform::IGameServerClient> client,
                     std::shared_ptr<AuthenticationSystem::IAuthenticator> authenticator,
                     std::shared_ptr<Logger::ILogger> logger);

    Result<Models::JournalPayloads> ReadJournalsAsync(Requests::ReadJournalsRequest request,
                                                      Engine::CancellationToken ct = {}) override;
    Result<Models::JournalPayloads> ClaimJournalsAsync(Requests::ClaimJournalsRequest request,
                                                       Engine::CancellationToken ct = {}) override;
    Result<Models::JournalsPayload> ListJournalsAsync(Requests::ListJournalsRequest request,
                                                      Engine::CancellationToken ct = {}) override;
};

} // namespace Zandori::Omnira::Core::Systems::JournalSystem
