#pragma once
// The journal procedures of the game server as the journal system calls them. Server failures,
// a missing session and cancellation come back as failed results. Main thread.

#include "BackendKit/Core/Systems/JournalSystem/Models/JournalsPayload.h"
#include "BackendKit/Core/Systems/JournalSystem/Requests/ClaimJournalsRequest.h"
#include "BackendKit/Core/Systems/JournalSystem/Requests/ListJournalsRequest.h"
#include "BackendKit/Core/Systems/JournalSystem/Requests/ReadJournalsRequest.h"
#include "BackendKit/Utility/Responses/Response.h"
#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"

namespace Zandori::Omnira::Core::Systems::JournalSystem
{

class IJournalApiClient
{
public:
    template <typename T> using Result = Engine::Task<Utility::Responses::Response<T>>;

    virtual ~IJournalApiClient() = default;
    virtual Result<Models::JournalPayloads> ReadJournalsAsync(Requests::ReadJournalsRequest request,
                                                              Engine::CancellationToken ct = {}) = 0;
    virtual Result<Models::JournalPayloads> ClaimJournalsAsync(Requests::ClaimJournalsRequest request,
                                                               Engine::CancellationToken ct = {}) = 0;
    virtual Result<Models::JournalsPayload> ListJournalsAsync(Requests::ListJournalsRequest request,
                                                              Engine::CancellationToken ct = {}) = 0;
};

} // namespace Zandori::Omnira::Core::Systems::JournalSystem
