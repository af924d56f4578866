#pragma once
// What owners call on the journal system: read or claim journals by id, and list a page of
// them with the cursor of the next. Server failures come back as failed results. Main thread.

#include "BackendKit/Core/Systems/JournalSystem/Requests/ClaimJournalsRequest.h"
#include "BackendKit/Core/Systems/JournalSystem/Requests/ListJournalsRequest.h"
#include "BackendKit/Core/Systems/JournalSystem/Requests/ReadJournalsRequest.h"
#include "BackendKit/Core/Systems/JournalSystem/Responses/ListJournalsResponse.h"
#include "BackendKit/Utility/Responses/Response.h"
#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"

namespace Zandori::Omnira::Core::Systems::JournalSystem
{

class IJournalSystem
{
public:
    template <typename T> using Result = Engine::Task<Utility::Responses::Response<T>>;

    virtual ~IJournalSystem() = default;
    virtual Result<Responses::ReadJournalsResponse> ReadAsync(Requests::ReadJournalsRequest request,
                                                              Engine::CancellationToken ct = {}) = 0;
    virtual Result<Responses::ClaimJournalsResponse> ClaimAsync(Requests::ClaimJournalsRequest request,
                                                                Engine::CancellationToken ct = {}) = 0;
    virtual Result<Responses::ListJournalsResponse> ListJournalsAsync(Requests::ListJournalsRequest request,
                                                                      Engine::CancellationToken ct = {}) = 0;
};

} // namespace Zandori::Omnira::Core::Systems::JournalSystem
