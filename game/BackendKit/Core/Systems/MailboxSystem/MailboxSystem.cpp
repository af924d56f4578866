/*
 * Runs each mailbox operation by starting a call on the API client and, except for deletion,
 * pairing the pending task with a function that turns the payload into letters. Claim, read and
 * full listing share one path: the mapper's result goes through KeyedAnswer, which hands the
 * letters to KeyById. The single page has its own path, because its answer also carries a cursor.
 * A failed mapping is passed on as a failed response. Those functions capture this, so the system
 * must still exist when they run.
 */
#include "BackendKit/Core/Systems/MailboxSystem/MailboxSystem.h"

#include "BackendKit/Core/IOmniraSDK.h"
#include "BackendKit/Core/Systems/MailboxSystem/LetterMapper.h"
#include "BackendKit/Core/Systems/MailboxSystem/MailApiClient.h"
#include "BackendKit/Logger/ILogger.h"

#include <fmt/format.h>

namespace Zandori::Omnira::Core::Systems::MailboxSystem
{

using Models::Letter;
using Models::LetterEntity;
using Models::ResponsePayload;
using Platform::Notification;
using Platform::NotificationList;
using Utility::Responses::EntityResponse;
using Utility::Responses::Response;

MailboxSystem::MailboxSystem(IOmniraSDK* sdk) : KitSystem(sdk, "MailboxSystem")
{
    // sdk is dereferenced without a check, so a missing root has to be refused by the KitSystem
    // constructor, which runs first.
    _mailApiClient = std::make_shared<MailApiClient>(sdk->Client(), sdk->Authenticator(), Logger());
    _mapper = std::make_shared<LetterMapper>(Logger());
}

LetterEntity MailboxSystem::KeyById(std::vector<Letter> letters) const
{
    LetterEntity::Map byId;
    for (Letter& letter : letters)
    {
        // Copied before the move below, since the warning still needs the id once the letter may
        // have been emptied.
        std::string id = letter.Id();
        // emplace leaves an existing entry alone: of letters with ids A, B, A the third is dropped
        // with a warning and the map ends with two.
        if (!byId.emplace(id, std::move(letter)).second)
            Logger()->Warning(
                fmt::format("[{}] Duplicate letter id '{}' in a listing; the first is kept.", SystemId(), id));
    }
    return LetterEntity(std::move(byId));
}

Response<EntityResponse<LetterEntity>> MailboxSystem::KeyedAnswer(const Response<std::vector<Letter>>& letters) const
{
    // The payload is read after this check, so a failed mapping keeps its own exception and no
    // entity is built.
    if (letters.Failed())
        return Response<EntityResponse<LetterEntity>>(letters.Exception());
    return Response<EntityResponse<LetterEntity>>(EntityResponse<LetterEntity>(KeyById(letters.Payload())));
}

IMailboxSystem::Result<Responses::ClaimLettersResponse>
MailboxSystem::ClaimAsync(Requests::ClaimLettersRequest claimRequest, Engine::CancellationToken ct)
{
    Engine::Task<Response<ResponsePayload>> claiming = _mailApiClient->ClaimLetterAsync(std::move(claimRequest), ct);
    auto answer = [this](const ResponsePayload& claimed)
    { return KeyedAnswer(_mapper->MapToLetter(claimed.Messages)); };
    return Forward<Responses::ClaimLettersResponse>(std::move(claiming), std::move(answer));
}

IMailboxSystem::Result<Responses::ReadLettersResponse>
MailboxSystem::ReadAsync(Requests::ReadLettersRequest readRequest, Engine::CancellationToken ct)
{
    Engine::Task<Response<ResponsePayload>> reading = _mailApiClient->ReadLettersAsync(std::move(readRequest), ct);
    auto answer = [this](const ResponsePayload& read) { return KeyedAnswer(_mapper->MapToLetter(read.Messages)); };
    return Forward<Responses::ReadLettersResponse>(std::move(reading), std::move(answer));
}

IMailboxSystem::Result<Responses::ListLettersResponse> MailboxSystem::ListAsync(Requests::ListLettersRequest request,
                                                                                Engine::CancellationToken ct)
{
    using Answer = Responses::ListLettersResponse;
    // The request is moved into the call, so nothing below may read it.
    Engine::Task<Response<NotificationList>> listing = _mailApiClient->ListLettersAsync(std::move(request), ct);
    auto answer = [this](const NotificationList& page)
    {
        // A page without notifications, listed or not, is an empty page.
        if (!page.Notifications || page.Notifications->empty())
            return Response<Answer>(Answer(page.CacheableCursor, std::nullopt));
        // No predicate is passed here, unlike in ListAllAsync, since this request carries no
        // filter.
        Response<std::vector<Letter>> letters = _mapper->MapToFilteredLetter(page.Notifications);
        if (letters.Failed())
            return Response<Answer>(letters.Exception());
        // The cursor is handed on in both successful branches, so a page without letters still
        // tells the caller where to continue.
        return Response<Answer>(Answer(page.CacheableCursor, KeyById(letters.Payload())));
    };
    return Forward<Answer>(std::move(listing), std::move(answer));
}

IMailboxSystem::Result<Responses::ListAllLettersResponse>
MailboxSystem::ListAllAsync(Requests::ListAllLettersRequest request, Engine::CancellationToken ct)
{
    // Taken before the request is moved away: a moved-from request holds a null filter pointer,
    // which Filter() would dereference.
    LetterMapper::Predicate filter = request.Filter().GetPredicate();
    Engine::Task<Response<std::vector<Notification>>> listing =
        _mailApiClient->ListAllLettersAsync(std::move(request), ct);
    auto answer = [this, filter = std::move(filter)](const std::vector<Notification>& listed)
    { return KeyedAnswer(_mapper->MapToFilteredLetter(listed, filter)); };
    return Forward<Responses::ListAllLettersResponse>(std::move(listing), std::move(answer));
}

Engine::Task<Responses::DeleteLettersResponse> MailboxSystem::DeleteAsync(Requests::DeleteLettersRequest deleteRequest,
                                                                          Engine::CancellationToken ct)
{
    // Deletion has no letters to map, so the client's outcome is relayed without an answer
    // function.
    return Relay(_mailApiClient->DeleteLettersAsync(std::move(deleteRequest), ct));
}

} // namespace Zandori::Omnira::Core::Systems::MailboxSystem
