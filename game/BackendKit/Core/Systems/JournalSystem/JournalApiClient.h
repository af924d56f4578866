#pragma once
// The journal RPCs through the kit's RPC handler (one session restore and resend after a
// failure), with the session test first and the journal failure texts. Logs nothing itself.
// Owned by the journal system; main thread.

#include "BackendKit/Core/Systems/JournalSystem/IJournalApiClient.h"

#include <memory>

namespace Platform
{
class IGameServerClient;
}
namespace Zandori::Omnira::Logger
{
class ILogger;
}
namespace Zandori::Omnira::Core
{
class IRpcHandler;
}
namespace Zandori::Omnira::Core::AuthenticationSystem
{
class IAuthenticator;
}

namespace Zandori::Omnira::Core::Systems::JournalSystem
{

class JournalApiClient final : public IJournalApiClient, public std::enable_shared_from_this<JournalApiClient>
{
public:
    static constexpr const char* JOURNAL_LIST_RPC_ID = "omnira_client_list_journals_rpc";
    static constexpr const char* JOURNAL_READ_RPC_ID = "omnira_client_read_journal_rpc";
    static constexpr const char* JOURNAL_CLAIM_RPC_ID = "omnira_client_claim_journal_rpc";

    // Throws Engine::ArgumentNullException naming the first missing argument.
    JournalApiClient(std::shared_ptr<Platform::IGameServerClient> client,
                     std::shared_ptr<AuthenticationSystem::IAuthenticator> authenticator,
                     std::shared_ptr<Logger::ILogger> logger);

    static const char* ClassId() { return "JournalApiClient"; }

    Result<Models::JournalPayloads> ReadJournalsAsync(Requests::ReadJournalsRequest request,
                                                      Engine::CancellationToken ct = {}) override;
    Result<Models::JournalPayloads> ClaimJournalsAsync(Requests::ClaimJournalsRequest request,
                                                       Engine::CancellationToken ct = {}) override;
    Result<Models::JournalsPayload> ListJournalsAsync(Requests::ListJournalsRequest request,
                                                      Engine::CancellationToken ct = {}) override;

private:
    std::shared_ptr<Platform::IGameServerClient> _client;
    std::shared_ptr<AuthenticationSystem::IAuthenticator> _authenticator;
    std::shared_ptr<Logger::ILogger> _logger;
    std::shared_ptr<IRpcHandler> _rpcHandler;
};

} // namespace Zandori::Omnira::Core::Systems::JournalSystem
