#include "BackendKit/Core/Systems/JournalSystem/JournalSystem.h"

#include "BackendKit/Core/IOmniraSDK.h"
#include "BackendKit/Core/Systems/JournalSystem/JournalApiClient.h"
#include "BackendKit/Core/Systems/JournalSystem/Responses/JournalEntityMapper.h"
#include "BackendKit/Logger/ILogger.h"
#include "engine/core/error/ArgumentNullException.h"

#include <fmt/format.h>

#include <algorithm>

namespace Zandori::Omnira::Core::Systems::JournalSystem
{

using Models::JournalPayload;
using Models::JournalPayloads;
using Models::JournalsPayload;
using Utility::Responses::Response;

JournalSystem::JournalSystem(IOmniraSDK* sdk)
{
    if (sdk == nullptr)
        throw Engine::ArgumentNullException("sdk");
    _sdk = sdk;
    _logger = sdk->Logger();
    _journalClient = std::make_shared<JournalApiClient>(sdk->Client(), sdk->Authenticator(), _logger);
    _mapper = std::make_shared<Responses::JournalEntityMapper>();
}

void JournalSystem::Initialize()
{
    _logger->Info(fmt::format("[{}] Initialized.", SystemId()));
}

void JournalSystem::Dispose()
{
    _logger->Info(fmt::format("[{}] Disposing: No managed resources that need explicit disposal here.", SystemId()));
}

Responses::JournalMap JournalSystem::MapAsked(const std::vector<JournalPayload>& journals,
                                              const std::vector<std::string>& asked, bool skipBroken) const
{
    Responses::JournalMap entities;
    for (const JournalPayload& journal : journals)
    {
        if (!journal.Id || std::find(asked.begin(), asked.end(), *journal.Id) == asked.end())
        {
            _logger->Warning(
                fmt::format("[{}] Left out journal '{}' that was not asked for.", SystemId(), journal.Id.value_or("")));
            continue;
        }
        try
        {
            entities.insert_or_assign(*journal.Id, _mapper->MapToEntity(journal));
        }
        catch (const Engine::ArgumentException& error)
        {
            if (!skipBroken)
                throw;
            _logger->Warning(
                fmt::format("[{}] Left out claimed journal '{}': {}", SystemId(), *journal.Id, error.what()));
        }
    }
    return entities;
}

IJournalSystem::Result<Responses::ReadJournalsResponse> JournalSystem::ReadAsync(Requests::ReadJournalsRequest request,
                                                                                 Engine::CancellationToken ct)
{
    auto keepAlive = shared_from_this(); // lives until the call ends
    using Answer = Responses::ReadJournalsResponse;
    std::vector<std::string> asked = request.IdList();
    Engine::Task<Response<JournalPayloads>> reading = _journalClient->ReadJournalsAsync(std::move(request), ct);
    Response<JournalPayloads> read = co_await reading;
    if (read.Failed())
        co_return Response<Answer>(read.Exception());
    co_return Response<Answer>(Answer(MapAsked(read.Payload().Journals, asked, false)));
}

IJournalSystem::Result<Responses::ClaimJournalsResponse>
JournalSystem::ClaimAsync(Requests::ClaimJournalsRequest request, Engine::CancellationToken ct)
{
    auto keepAlive = shared_from_this(); // lives until the call ends
    using Answer = Responses::ClaimJournalsResponse;
    std::vector<std::string> asked = request.IdList();
    Engine::Task<Response<JournalPayloads>> claiming = _journalClient->ClaimJournalsAsync(std::move(request), ct);
    Response<JournalPayloads> claimed = co_await claiming;
    if (claimed.Failed())
        co_return Response<Answer>(claimed.Exception());
    // The server has applied the claim by now: one journal that cannot be mapped must not cost
    // the caller the others.
    co_return Response<Answer>(Answer(MapAsked(claimed.Payload().Journals, asked, true)));
}

IJournalSystem::Result<Responses::ListJournalsResponse>
JournalSystem::ListJournalsAsync(Requests::ListJournalsRequest request, Engine::CancellationToken ct)
{
    auto keepAlive = shared_from_this(); // lives until the call ends
    using Answer = Responses::ListJournalsResponse;
    Engine::Task<Response<JournalsPayload>> listing = _journalClient->ListJournalsAsync(std::move(request), ct);
    Response<JournalsPayload> listed = co_await listing;
    if (listed.Failed())
        co_return Response<Answer>(listed.Exception());
    Responses::JournalMap entities;
    for (const JournalPayload& journal : listed.Payload().Journals.value_or(std::vector<JournalPayload>{}))
    {
        Models::JournalEntity entity = _mapper->MapToEntity(journal);
        entities.insert_or_assign(entity.Id(), std::move(entity));
    }
    std::optional<std::string> cursor = listed.Payload().NextCursor;
    if (cursor && cursor->empty())
        cursor.reset();
    co_return Response<Answer>(Answer(std::move(entities), std::move(cursor)));
}

} // namespace Zandori::Omnira::Core::Systems::JournalSystem
