#pragma once
// The mailbox's server calls: read and claim through the kit's RPC handler, listing and
// deletion straight through the game-server client with the authenticator's session. The full
// listing follows the cursor page after page and ends on an empty page or an empty cursor; a
// cursor sent twice, or more than MaxPages pages, fails it, so a server that never ends its
// pages cannot hold the caller or fill its memory. Logs nothing itself. Owned by the mailbox
// system; main thread.

#include "BackendKit/Core/GameServerApiClient.h"
#include "BackendKit/Core/Systems/MailboxSystem/IMailApiClient.h"

namespace Zandori::Omnira::Core::Systems::MailboxSystem
{

class MailApiClient final : public IMailApiClient, public GameServerApiClient
{
public:
    static constexpr const char* ClassId = "MailApiClient";
    static constexpr const char* MAILBOX_READ_LETTER_RPC_ID = "omnira_client_mailbox_read_rpc";
    static constexpr const char* MAILBOX_CLAIM_LETTER_RPC_ID = "omnira_client_mailbox_claim_rpc";
    // Pages one full listing may read before it gives up.
    static constexpr int MaxPages = 100;

    // Throws Engine::ArgumentNullException naming the first missing argument.
    MailApiClient(std::shared_ptr<Platform::IGameServerClient> client,
                  std::shared_ptr<AuthenticationSystem::IAuthenticator> authenticator,
                  std::shared_ptr<Logger::ILogger> logger);

    Result<Models::ResponsePayload> ClaimLetterAsync(Requests::ClaimLettersRequest request,
                                                     Engine::CancellationToken ct = {}) override;
    Result<Models::ResponsePayload> ReadLettersAsync(Requests::ReadLettersRequest request,
                                                     Engine::CancellationToken ct = {}) override;
    Result<Platform::NotificationList> ListLettersAsync(Requests::ListLettersRequest request,
                                                        Engine::CancellationToken ct = {}) override;
    Result<std::vector<Platform::Notification>> ListAllLettersAsync(Requests::ListAllLettersRequest request,
                                                                    Engine::CancellationToken ct = {}) override;
    Engine::Task<Responses::DeleteLettersResponse> DeleteLettersAsync(Requests::DeleteLettersRequest request,
                                                                      Engine::CancellationToken ct = {}) override;

private:
    // The failure text of a listing or deletion the server refused.
    static constexpr const char* Refused = "[{0}] {1} The server refused the call: {2}";
};

} // namespace Zandori::Omnira::Core::Systems::MailboxSystem
