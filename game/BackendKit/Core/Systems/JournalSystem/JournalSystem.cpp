/*
 * Starts journal calls on the API client and turns their payloads into entities keyed by id. Each
 * public method hands Forward the pending reply together with a lambda that does the mapping. Read
 * and claim copy the requested ids up front and filter the reply against them in MapAsked, while a
 * list page is mapped whole. The lambdas hold a plain `this`, so the system must still exist when
 * they run.
 */
#include "BackendKit/Core/Systems/JournalSystem/JournalSystem.h"

#include "BackendKit/Core/IOmniraSDK.h"
#include "BackendKit/Core/Systems/JournalSystem/JournalApiClient.h"
#include "BackendKit/Core/Systems/JournalSystem/Responses/JournalEntityMapper.h"
#include "BackendKit/Logger/ILogger.h"
#include "engine/core/error/ArgumentException.h"

#include <fmt/format.h>

#include <algorithm>

namespace Zandori::Omnira::Core::Systems::JournalSystem
{

using Models::JournalPayload;
using Models::JournalPayloads;
using Models::JournalsPayload;
using Utility::Responses::Response;

// The base is built before the body runs, so a missing kit root has to be rejected there, ahead of
// the dereferences of `sdk` below.
JournalSystem::JournalSystem(IOmniraSDK* sdk) : KitSystem(sdk, "JournalSystem")
{
    _journalClient = std::make_shared<JournalApiClient>(sdk->Client(), sdk->Authenticator(), Logger());
    _mapper = std::make_shared<Responses::JournalEntityMapper>();
}

// Walks the reply in order and searches `asked` linearly for each id. With asked {a, b} and a
// reply of a, c, a, the result holds only the second a: c is dropped with a warning, and the
// absent b raises no error here.
Responses::JournalMap JournalSystem::MapAsked(const std::vector<JournalPayload>& journals,
                                              const std::vector<std::string>& asked, bool skipBroken) const
{
    Responses::JournalMap entities;
    for (const JournalPayload& journal : journals)
    {
        // The test for an absent id comes first because the search dereferences it.
        if (!journal.Id || std::find(asked.begin(), asked.end(), *journal.Id) == asked.end())
        {
            Logger()->Warning(
                fmt::format("[{}] Left out journal '{}' that was not asked for.", SystemId(), journal.Id.value_or("")));
            continue;
        }
        try
        {
            // Mapping finishes before the map is touched, so when a later duplicate is broken and
            // skipped, the earlier entity with that id stays.
            entities.insert_or_assign(*journal.Id, _mapper->MapToEntity(journal));
        }
        catch (const Engine::ArgumentException& error)
        {
            // Rethrows the same exception, which also discards the entities mapped so far. Only
            // argument errors reach this handler; other kinds leave the method even when
            // `skipBroken` is set.
            if (!skipBroken)
                throw;
            Logger()->Warning(
                fmt::format("[{}] Left out claimed journal '{}': {}", SystemId(), *journal.Id, error.what()));
        }
    }
    return entities;
}

IJournalSystem::Result<Responses::ReadJournalsResponse> JournalSystem::ReadAsync(Requests::ReadJournalsRequest request,
                                                                                 Engine::CancellationToken ct)
{
    using Answer = Responses::ReadJournalsResponse;
    // Copied before the next line moves the request, because IdList() returns a reference into it.
    std::vector<std::string> asked = request.IdList();
    Engine::Task<Response<JournalPayloads>> reading = _journalClient->ReadJournalsAsync(std::move(request), ct);
    auto answer = [this, asked = std::move(asked)](const JournalPayloads& read)
    { return Answer(MapAsked(read.Journals, asked, false)); };
    return Forward<Answer>(std::move(reading), std::move(answer));
}

IJournalSystem::Result<Responses::ClaimJournalsResponse>
JournalSystem::ClaimAsync(Requests::ClaimJournalsRequest request, Engine::CancellationToken ct)
{
    using Answer = Responses::ClaimJournalsResponse;
    // As in ReadAsync, the ids must be taken before the request is moved away.
    std::vector<std::string> asked = request.IdList();
    Engine::Task<Response<JournalPayloads>> claiming = _journalClient->ClaimJournalsAsync(std::move(request), ct);
    // The server has applied the claim by now: one journal that cannot be mapped must not cost
    // the caller the others.
    auto answer = [this, asked = std::move(asked)](const JournalPayloads& claimed)
    { return Answer(MapAsked(claimed.Journals, asked, true)); };
    return Forward<Answer>(std::move(claiming), std::move(answer));
}

IJournalSystem::Result<Responses::ListJournalsResponse>
JournalSystem::ListJournalsAsync(Requests::ListJournalsRequest request, Engine::CancellationToken ct)
{
    using Answer = Responses::ListJournalsResponse;
    Engine::Task<Response<JournalsPayload>> listing = _journalClient->ListJournalsAsync(std::move(request), ct);
    auto answer = [this](const JournalsPayload& page)
    {
        Responses::JournalMap entities;
        // An absent journal list is treated as an empty one, so such a page still yields an answer
        // with its cursor.
        for (const JournalPayload& journal : page.Journals.value_or(std::vector<JournalPayload>{}))
        {
            // Mapping comes first because it guarantees a non-empty id for the key. A broken
            // journal throws out of the lambda, so no answer is built for the page.
            Models::JournalEntity entity = _mapper->MapToEntity(journal);
            entities.insert_or_assign(entity.Id(), std::move(entity));
        }
        return Answer(std::move(entities), NextCursor(page.NextCursor));
    };
    return Forward<Answer>(std::move(listing), std::move(answer));
}

} // namespace Zandori::Omnira::Core::Systems::JournalSystem
