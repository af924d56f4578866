/*
 * Carries out the mailbox's server calls in two ways. Claim and read pass their request to the
 * inherited Rpc helper with a procedure id and a failure text. The listings and the deletion each
 * wrap their work in a coroutine lambda that takes a session, and give it to the inherited Direct
 * helper. The lambdas catch nothing, so an exception from an awaited server call leaves them and
 * is for Direct to handle.
 */
#include "BackendKit/Core/Systems/MailboxSystem/MailApiClient.h"

#include "platform/gameserver/IGameServerClient.h"

#include <set>

namespace Zandori::Omnira::Core::Systems::MailboxSystem
{

using Models::ResponsePayload;
using Platform::Notification;
using Platform::NotificationList;
using Runtime::Exceptions::OmniraSystemException;
using Utility::Responses::FailedWith;
using Utility::Responses::Response;

// All three dependencies are moved to the base class, and the methods here reach the client
// through Client().
MailApiClient::MailApiClient(std::shared_ptr<Platform::IGameServerClient> client,
                             std::shared_ptr<AuthenticationSystem::IAuthenticator> authenticator,
                             std::shared_ptr<Logger::ILogger> logger)
    : GameServerApiClient(ClassId, std::move(client), std::move(authenticator), std::move(logger))
{
}

IMailApiClient::Result<ResponsePayload> MailApiClient::ClaimLetterAsync(Requests::ClaimLettersRequest request,
                                                                        Engine::CancellationToken ct)
{
    // The request is moved into the payload, so it must not be used after this call.
    return Rpc<ResponsePayload>("ClaimLetterAsync", "[{0}] RPC failed error during {1}: {2}",
                                MAILBOX_CLAIM_LETTER_RPC_ID, RpcPayload::Of(std::move(request)), ct);
}

IMailApiClient::Result<ResponsePayload> MailApiClient::ReadLettersAsync(Requests::ReadLettersRequest request,
                                                                        Engine::CancellationToken ct)
{
    return Rpc<ResponsePayload>("ReadLettersAsync", "[{0}] RPC failed durror during {1}: {2}",
                                MAILBOX_READ_LETTER_RPC_ID, RpcPayload::Of(std::move(request)), ct);
}

IMailApiClient::Result<NotificationList> MailApiClient::ListLettersAsync(Requests::ListLettersRequest request,
                                                                         Engine::CancellationToken ct)
{
    // The lambda owns the client, request and token instead of using this object or the
    // parameters, which are gone once the method returns. Captures live in the lambda object and
    // not in the coroutine's frame, so that object has to outlive the running task.
    auto list = [client = Client(), request = std::move(request),
                 ct](SessionPtr session) -> Engine::Task<Response<NotificationList>>
    {
        // Fetches exactly one page; the answer goes back whole, so its cursor reaches the caller.
        Engine::Task<NotificationList> listing =
            client->ListNotificationsAsync(session, request.PageLimit(), request.Cursor(), std::nullopt, ct);
        NotificationList page = co_await listing;
        co_return Response<NotificationList>(std::move(page));
    };
    return Direct<Response<NotificationList>>("ListLettersAsync", Refused, std::move(list));
}

IMailApiClient::Result<std::vector<Notification>>
MailApiClient::ListAllLettersAsync(Requests::ListAllLettersRequest request, Engine::CancellationToken ct)
{
    using All = std::vector<Notification>;
    constexpr const char* method = "ListAllLettersAsync";
    auto listAll = [client = Client(), request = std::move(request), ct,
                    method](SessionPtr session) -> Engine::Task<Response<All>>
    {
        All notifications;
        // Starts from the request's own cursor, so a full listing can begin part way through and
        // then covers only what follows.
        std::optional<std::string> cursor = request.Cursor();
        // Holds the cursors received in answers; the one the request started with is not entered.
        std::set<std::string> cursors;
        // The limit counts pages read. A 100th page with an empty cursor still succeeds; if it
        // names another page, the loop runs out and the listing fails.
        for (int page = 0; page < MaxPages; ++page)
        {
            Engine::Task<NotificationList> listing =
                client->ListNotificationsAsync(session, request.PageLimit(), cursor, std::nullopt, ct);
            NotificationList answer = co_await listing;
            // A missing or empty page ends the listing successfully, even if it carries a cursor.
            if (!answer.Notifications || answer.Notifications->empty())
                co_return Response<All>(std::move(notifications));
            notifications.insert(notifications.end(), answer.Notifications->begin(), answer.Notifications->end());
            // The cursor decides whether more pages follow; a full last page with no cursor ends here.
            if (answer.CacheableCursor.empty())
                co_return Response<All>(std::move(notifications));
            // Answers with the cursors a, b, a fail on the third page. The failure does not
            // include the notifications gathered so far, so a caller never takes a partial list
            // for a full one.
            if (!cursors.insert(answer.CacheableCursor).second)
                co_return FailedWith<All>(OmniraSystemException(fmt::format(
                    "[{0}] {1} the server sent the cursor '{2}' twice.", ClassId, method, answer.CacheableCursor)));
            // Set only after the repeat check, so the next round asks for the page after the one
            // just added.
            cursor = answer.CacheableCursor;
        }
        co_return FailedWith<All>(OmniraSystemException(
            fmt::format("[{0}] {1} the pages did not end after {2}.", ClassId, method, MaxPages)));
    };
    return Direct<Response<All>>(method, Refused, std::move(listAll));
}

Engine::Task<Responses::DeleteLettersResponse> MailApiClient::DeleteLettersAsync(Requests::DeleteLettersRequest request,
                                                                                 Engine::CancellationToken ct)
{
    auto remove = [client = Client(), request = std::move(request),
                   ct](SessionPtr session) -> Engine::Task<Responses::DeleteLettersResponse>
    {
        // Uses the request held by the lambda, which is needed again after the wait to build the
        // response.
        Engine::Task<> deleting = client->DeleteNotificationsAsync(session, request.IdList(), std::nullopt, ct);
        co_await deleting;
        // Reached only if the deletion did not throw. The ids are those asked for, not a list
        // confirmed by the server.
        co_return Responses::DeleteLettersResponse(request.IdList());
    };
    // The response type is given directly, without the Response wrapper the listings use, to match
    // what the interface declares for deletion.
    return Direct<Responses::DeleteLettersResponse>("DeleteLettersAsync", Refused, std::move(remove));
}

} // namespace Zandori::Omnira::Core::Systems::MailboxSystem
