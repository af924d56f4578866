#pragma once
// The kit's mailbox: forwards each operation to its API client, maps payloads and notifications
// into letters and keys them by id; a listing that holds an id twice keeps the first letter and
// warns about the other. Built by the kit root's registry; keeps nothing between calls. Main
// thread.

#include "BackendKit/Core/KitSystem.h"
#include "BackendKit/Core/Systems/MailboxSystem/IMailboxSystem.h"

#include <memory>
#include <vector>

namespace Zandori::Omnira::Core::Systems::MailboxSystem
{

class IMailApiClient;
class LetterMapper;

class MailboxSystem : public IMailboxSystem, public KitSystem
{
public:
    struct SystemConstants
    {
        static constexpr const char* OMNIRA_KEY = "omnira_client";
        static constexpr const char* MAILBOX_READ = "omnira_client_mailbox_read_rpc";
        static constexpr const char* MAILBOX_CLAIM = "omnira_client_mailbox_claim_rpc";
    };

    // Throws Engine::ArgumentNullException ("sdk") for a missing kit root.
    explicit MailboxSystem(IOmniraSDK* sdk);

    Result<Responses::ClaimLettersResponse> ClaimAsync(Requests::ClaimLettersRequest claimRequest,
                                                       Engine::CancellationToken ct = {}) override;
    Result<Responses::ReadLettersResponse> ReadAsync(Requests::ReadLettersRequest readRequest,
                                                     Engine::CancellationToken ct = {}) override;
    Result<Responses::ListLettersResponse> ListAsync(Requests::ListLettersRequest request,
                                                     Engine::CancellationToken ct = {}) override;
    Result<Responses::ListAllLettersResponse> ListAllAsync(Requests::ListAllLettersRequest request,
                                                           Engine::CancellationToken ct = {}) override;
    Engine::Task<Responses::DeleteLettersResponse> DeleteAsync(Requests::DeleteLettersRequest deleteRequest,
                                                               Engine::CancellationToken ct = {}) override;

private:
    Models::LetterEntity KeyById(std::vector<Models::Letter> letters) const;
    // The mapped letters keyed by id (the read, claim and full-listing answer), or the mapping's
    // failure.
    Utility::Responses::Response<Utility::Responses::EntityResponse<Models::LetterEntity>>
    KeyedAnswer(const Utility::Responses::Response<std::vector<Models::Letter>>& letters) const;

    std::shared_ptr<IMailApiClient> _mailApiClient;
    std::shared_ptr<LetterMapper> _mapper;
};

} // namespace Zandori::Omnira::Core::Systems::MailboxSystem
