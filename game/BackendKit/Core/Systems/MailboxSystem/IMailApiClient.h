/*
 * Sets the contract between the mailbox and its server calls, with every operation asynchronous
 * and cancellable. Claiming and reading give back a response payload, while the two listings give
 * back raw notifications that still have to be mapped into letters. Requests are taken by value,
 * so an implementation can move them into work that outlasts the call.
 */
#pragma once
// The mailbox's calls of the game server: the read and claim procedures, and the player's
// notification listing and deletion. Server failures, a missing session and cancellation come
// back as failed results. Main thread.

#include "BackendKit/Core/Systems/MailboxSystem/Models/LetterPayload.h"
#include "BackendKit/Core/Systems/MailboxSystem/Requests/ClaimLettersRequest.h"
#include "BackendKit/Core/Systems/MailboxSystem/Requests/DeleteLettersRequest.h"
#include "BackendKit/Core/Systems/MailboxSystem/Requests/ListAllLettersRequest.h"
#include "BackendKit/Core/Systems/MailboxSystem/Requests/ListLettersRequest.h"
#include "BackendKit/Core/Systems/MailboxSystem/Requests/ReadLettersRequest.h"
#include "BackendKit/Core/Systems/MailboxSystem/Responses/DeleteLettersResponse.h"
#include "BackendKit/Utility/Responses/Response.h"
#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"
#include "platform/gameserver/NotificationRecords.h"

#include <vector>

namespace Zandori::Omnira::Core::Systems::MailboxSystem
{

// Implementations are held and called through this type; the default token in each declaration
// applies to calls made through it.
class IMailApiClient
{
public:
    // Two layers: the task says when the call has ended, and the Response inside says whether it
    // succeeded.
    template <typename T> using Result = Engine::Task<Utility::Responses::Response<T>>;

    // Virtual so that deleting an implementation through this interface runs its own destructor.
    virtual ~IMailApiClient() = default;
    virtual Result<Models::ResponsePayload> ClaimLetterAsync(Requests::ClaimLettersRequest request,
                                                             Engine::CancellationToken ct = {}) = 0;
    virtual Result<Models::ResponsePayload> ReadLettersAsync(Requests::ReadLettersRequest request,
                                                             Engine::CancellationToken ct = {}) = 0;
    // Yields a single page in the platform's own list type, which keeps the cursor needed to ask
    // for the next one.
    virtual Result<Platform::NotificationList> ListLettersAsync(Requests::ListLettersRequest request,
                                                                Engine::CancellationToken ct = {}) = 0;
    // Yields a plain vector with no cursor, so a caller cannot resume from where this listing
    // ended.
    virtual Result<std::vector<Platform::Notification>> ListAllLettersAsync(Requests::ListAllLettersRequest request,
                                                                            Engine::CancellationToken ct = {}) = 0;
    // The one call whose result is not wrapped in Response: its failure has to be read from the
    // deletion's own record.
    virtual Engine::Task<Responses::DeleteLettersResponse> DeleteLettersAsync(Requests::DeleteLettersRequest request,
                                                                              Engine::CancellationToken ct = {}) = 0;
};

} // namespace Zandori::Omnira::Core::Systems::MailboxSystem
