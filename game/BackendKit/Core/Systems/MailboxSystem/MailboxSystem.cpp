#include "BackendKit/Core/Systems/MailboxSystem/MailboxSystem.h"

#include "BackendKit/Core/IOmniraSDK.h"
#include "BackendKit/Core/Systems/MailboxSystem/LetterMapper.h"
#include "BackendKit/Core/Systems/MailboxSystem/MailApiClient.h"
#include "BackendKit/Logger/ILogger.h"
#include "engine/core/error/ArgumentNullException.h"

#include <fmt/format.h>

namespace Zandori::Omnira::Core::Systems::MailboxSystem
{

using Models::Letter;
using Models::LetterEntity;
using Models::ResponsePayload;
using Platform::Notification;
using Platform::NotificationList;
using Utility::Responses::Response;

MailboxSystem::MailboxSystem(IOmniraSDK* sdk)
{
    if (sdk == nullptr)
        throw Engine::ArgumentNullException("sdk");
    _sdk = sdk;
    _logger = sdk->Logger();
    _mailApiClient = std::make_shared<MailApiClient>(sdk->Client(), sdk->Authenticator(), _logger);
    _mapper = std::make_shared<LetterMapper>(_logger);
}

void MailboxSystem::Initialize()
{
    _logger->Info(fmt::format("[{}] Initialized.", SystemId()));
}

void MailboxSystem::Dispose()
{
    _logger->Info(fmt::format("[{}] Disposing: No managed resources that need explicit disposal here.", SystemId()));
}

LetterEntity MailboxSystem::KeyById(std::vector<Letter> letters) const
{
    LetterEntity::Map byId;
    for (Letter& letter : letters)
    {
        std::string id = letter.Id();
        if (!byId.emplace(id, std::move(letter)).second)
            _logger->Warning(
                fmt::format("[{}] Duplicate letter id '{}' in a listing; the first is kept.", SystemId(), id));
    }
    return LetterEntity(std::move(byId));
}

IMailboxSystem::Result<Responses::ClaimLettersResponse>
MailboxSystem::ClaimAsync(Requests::ClaimLettersRequest claimRequest, Engine::CancellationToken ct)
{
    auto keepAlive = shared_from_this(); // lives until the call ends
    using Answer = Responses::ClaimLettersResponse;
    Engine::Task<Response<ResponsePayload>> claiming = _mailApiClient->ClaimLetterAsync(std::move(claimRequest), ct);
    Response<ResponsePayload> claimed = co_await claiming;
    if (claimed.Failed())
        co_return Response<Answer>(claimed.Exception());
    Response<std::vector<Letter>> letters = _mapper->MapToLetter(claimed.Payload().Messages);
    if (letters.Failed())
        co_return Response<Answer>(letters.Exception());
    co_return Response<Answer>(Answer(KeyById(letters.Payload())));
}

IMailboxSystem::Result<Responses::ReadLettersResponse>
MailboxSystem::ReadAsync(Requests::ReadLettersRequest readRequest, Engine::CancellationToken ct)
{
    auto keepAlive = shared_from_this(); // lives until the call ends
    using Answer = Responses::ReadLettersResponse;
    Engine::Task<Response<ResponsePayload>> reading = _mailApiClient->ReadLettersAsync(std::move(readRequest), ct);
    Response<ResponsePayload> read = co_await reading;
    if (read.Failed())
        co_return Response<Answer>(read.Exception());
    Response<std::vector<Letter>> letters = _mapper->MapToLetter(read.Payload().Messages);
    if (letters.Failed())
        co_return Response<Answer>(letters.Exception());
    co_return Response<Answer>(Answer(KeyById(letters.Payload())));
}

IMailboxSystem::Result<Responses::ListLettersResponse> MailboxSystem::ListAsync(Requests::ListLettersRequest request,
                                                                                Engine::CancellationToken ct)
{
    auto keepAlive = shared_from_this(); // lives until the call ends
    using Answer = Responses::ListLettersResponse;
    Engine::Task<Response<NotificationList>> listing = _mailApiClient->ListLettersAsync(std::move(request), ct);
    Response<NotificationList> listed = co_await listing;
    if (listed.Failed())
        co_return Response<Answer>(listed.Exception());
    const NotificationList& page = listed.Payload();
    // A page without notifications, listed or not, is an empty page.
    if (!page.Notifications || page.Notifications->empty())
        co_return Response<Answer>(Answer(page.CacheableCursor, std::nullopt));
    Response<std::vector<Letter>> letters = _mapper->MapToFilteredLetter(page.Notifications);
    if (letters.Failed())
        co_return Response<Answer>(letters.Exception());
    co_return Response<Answer>(Answer(page.CacheableCursor, KeyById(letters.Payload())));
}

IMailboxSystem::Result<Responses::ListAllLettersResponse>
MailboxSystem::ListAllAsync(Requests::ListAllLettersRequest request, Engine::CancellationToken ct)
{
    auto keepAlive = shared_from_this(); // lives until the call ends
    using Answer = Responses::ListAllLettersResponse;
    LetterMapper::Predicate filter = request.Filter().GetPredicate();
    Engine::Task<Response<std::vector<Notification>>> listing =
        _mailApiClient->ListAllLettersAsync(std::move(request), ct);
    Response<std::vector<Notification>> listed = co_await listing;
    if (listed.Failed())
        co_return Response<Answer>(listed.Exception());
    Response<std::vector<Letter>> letters = _mapper->MapToFilteredLetter(listed.Payload(), filter);
    if (letters.Failed())
        co_return Response<Answer>(letters.Exception());
    co_return Response<Answer>(Answer(KeyById(letters.Payload())));
}

Engine::Task<Responses::DeleteLettersResponse> MailboxSystem::DeleteAsync(Requests::DeleteLettersRequest deleteRequest,
                                                                          Engine::CancellationToken ct)
{
    auto keepAlive = shared_from_this(); // lives until the call ends
    Engine::Task<Responses::DeleteLettersResponse> deleting =
        _mailApiClient->DeleteLettersAsync(std::move(deleteRequest), ct);
    Responses::DeleteLettersResponse deleted = co_await deleting;
    if (deleted.Failed())
        co_return Responses::DeleteLettersResponse(deleted.Exception());
    co_return Responses::DeleteLettersResponse(deleted.Ids());
}

} // namespace Zandori::Omnira::Core::Systems::MailboxSystem
