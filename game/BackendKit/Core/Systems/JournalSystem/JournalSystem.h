#pragma once
// The kit system for journals: forwards reads, claims and list pages to its API client and maps
// the journals by id (a later duplicate replaces an earlier one). Read and claim answers keep
// only the journals that were asked for. A claim the server applied always yields the journals
// that map: one that breaks a rule is left out with a warning instead of failing the claim;
// reads and lists fail with the rule's error. Built by the kit root's registry; keeps nothing
// between calls. Main thread.

#include "BackendKit/Core/KitSystem.h"
#include "BackendKit/Core/Systems/JournalSystem/IJournalSystem.h"
#include "BackendKit/Core/Systems/JournalSystem/Models/JournalPayload.h"

#include <memory>
#include <string>
#include <vector>

namespace Zandori::Omnira::Core::Systems::JournalSystem
{

class IJournalApiClient;
namespace Responses
{
class IJournalEntityMapper;
}

class JournalSystem : public IJournalSystem, public KitSystem
{
public:
    struct SystemConstants
    {
        static constexpr const char* OMNIRA_KEY = "omnira_client";
        static constexpr const char* JOURNAL_LIST = "omnira_client_list_journals_rpc";
        static constexpr const char* JOURNAL_READ = "omnira_client_read_journal_rpc";
        static constexpr const char* JOURNAL_CLAIM = "omnira_client_claim_journal_rpc";
    };

    // Throws Engine::ArgumentNullException ("sdk") for a missing kit root.
    explicit JournalSystem(IOmniraSDK* sdk);

    Result<Responses::ReadJournalsResponse> ReadAsync(Requests::ReadJournalsRequest request,
                                                      Engine::CancellationToken ct = {}) override;
    Result<Responses::ClaimJournalsResponse> ClaimAsync(Requests::ClaimJournalsRequest request,
                                                        Engine::CancellationToken ct = {}) override;
    Result<Responses::ListJournalsResponse> ListJournalsAsync(Requests::ListJournalsRequest request,
                                                              Engine::CancellationToken ct = {}) override;

private:
    // The reply's journals that were asked for, by id; `skipBroken` leaves out (with a warning)
    // the ones that break a rule instead of throwing.
    Responses::JournalMap MapAsked(const std::vector<Models::JournalPayload>& journals,
                                   const std::vector<std::string>& asked, bool skipBroken) const;

    std::shared_ptr<IJournalApiClient> _journalClient;
    std::shared_ptr<Responses::IJournalEntityMapper> _mapper;
};

} // namespace Zandori::Omnira::Core::Systems::JournalSystem
