#pragma once
// What owners call on the mailbox: claim and read letters by id, list one page of them, list
// all of them through a filter, and delete them. Failures come back as failed results (the
// deletion's in its own record). Main thread.

#include "BackendKit/Core/Systems/MailboxSystem/Requests/ClaimLettersRequest.h"
#include "BackendKit/Core/Systems/MailboxSystem/Requests/DeleteLettersRequest.h"
#include "BackendKit/Core/Systems/MailboxSystem/Requests/ListAllLettersRequest.h"
#include "BackendKit/Core/Systems/MailboxSystem/Requests/ListLettersRequest.h"
#include "BackendKit/Core/Systems/MailboxSystem/Requests/ReadLettersRequest.h"
#include "BackendKit/Core/Systems/MailboxSystem/Responses/DeleteLettersResponse.h"
#include "BackendKit/Core/Systems/MailboxSystem/Responses/LetterResponses.h"
#include "BackendKit/Core/Systems/MailboxSystem/Responses/ListLettersResponse.h"
#include "BackendKit/Utility/Responses/Response.h"
#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"

namespace Zandori::Omnira::Core::Systems::MailboxSystem
{

class IMailboxSystem
{
public:
    template <typename T> using Result = Engine::Task<Utility::Responses::Response<T>>;

    virtual ~IMailboxSystem() = default;
    virtual Result<Responses::ClaimLettersResponse> ClaimAsync(Requests::ClaimLettersRequest claimRequest,
                                                               Engine::CancellationToken ct = {}) = 0;
    virtual Result<Responses::ReadLettersResponse> ReadAsync(Requests::ReadLettersRequest readRequest,
                                                             Engine::CancellationToken ct = {}) = 0;
    virtual Result<Responses::ListLettersResponse> ListAsync(Requests::ListLettersRequest request,
                                                             Engine::CancellationToken ct = {}) = 0;
    virtual Result<Responses::ListAllLettersResponse> ListAllAsync(Requests::ListAllLettersRequest request,
                                                                   Engine::CancellationToken ct = {}) = 0;
    virtual Engine::Task<Responses::DeleteLettersResponse> DeleteAsync(Requests::DeleteLettersRequest deleteRequest,
                                                                       Engine::CancellationToken ct = {}) = 0;
};

} // namespace Zandori::Omnira::Core::Systems::MailboxSystem
