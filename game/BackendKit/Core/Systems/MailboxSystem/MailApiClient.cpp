#include "BackendKit/Core/Systems/MailboxSystem/MailApiClient.h"

#include "BackendKit/Core/KitRpcCall.h"
#include "BackendKit/Core/RpcHandler.h"
#include "engine/core/error/ArgumentNullException.h"
#include "platform/gameserver/ApiResponseException.h"
#include "platform/gameserver/GameServerConnectionException.h"
#include "platform/gameserver/IGameServerClient.h"
#include "platform/gameserver/InvalidServerAnswerException.h"

#include <set>

namespace Zandori::Omnira::Core::Systems::MailboxSystem
{

using Models::ResponsePayload;
using Platform::Notification;
using Platform::NotificationList;
using Runtime::Exceptions::OmniraSystemException;
using Utility::Responses::FailedWith;
using Utility::Responses::Response;

MailApiClient::MailApiClient(std::shared_ptr<Platform::IGameServerClient> client,
                             std::shared_ptr<AuthenticationSystem::IAuthenticator> authenticator,
                             std::shared_ptr<Logger::ILogger> logger)
{
    if (!client)
        throw Engine::ArgumentNullException("client");
    if (!authenticator)
        throw Engine::ArgumentNullException("authenticator");
    if (!logger)
        throw Engine::ArgumentNullException("logger");
    _client = std::move(client);
    _authenticator = std::move(authenticator);
    _logger = std::move(logger);
    _rpcHandler = std::make_shared<RpcHandler>(_logger, _client, _authenticator);
}

std::exception_ptr MailApiClient::Translate(const char* method, const std::exception_ptr& error)
{
    KitRpcCall::Names names{ClassId, method, nullptr};
    if (std::exception_ptr translated = KitRpcCall::Translate(names, error))
        return translated;
    try
    {
        std::rethrow_exception(error);
    }
    catch (const Platform::ApiResponseException&)
    {
        return KitRpcCall::Failure(names, "[{0}] {1} The server refused the call: {2}", error);
    }
    catch (const Platform::GameServerConnectionException&)
    {
        return KitRpcCall::Failure(names, "[{0}] {1} got no answer: {2}", error);
    }
    catch (const Platform::InvalidServerAnswerException&)
    {
        return KitRpcCall::Failure(names, "[{0}] {1} invalid server answer: {2}", error);
    }
    catch (...)
    {
        return nullptr;
    }
}

IMailApiClient::Result<ResponsePayload> MailApiClient::ClaimLetterAsync(Requests::ClaimLettersRequest request,
                                                                        Engine::CancellationToken ct)
{
    auto keepAlive = shared_from_this(); // lives until the call ends
    KitRpcCall::Names names{ClassId, "ClaimLetterAsync", "[{0}] RPC failed error during {1}: {2}"};
    Engine::Task<Response<ResponsePayload>> sending = KitRpcCall::Send<ResponsePayload>(
        names, _authenticator, _rpcHandler, MAILBOX_CLAIM_LETTER_RPC_ID, RpcPayload::Of(std::move(request)), ct);
    co_return co_await sending;
}

IMailApiClient::Result<ResponsePayload> MailApiClient::ReadLettersAsync(Requests::ReadLettersRequest request,
                                                                        Engine::CancellationToken ct)
{
    auto keepAlive = shared_from_this(); // lives until the call ends
    KitRpcCall::Names names{ClassId, "ReadLettersAsync", "[{0}] RPC failed durror during {1}: {2}"};
    Engine::Task<Response<ResponsePayload>> sending = KitRpcCall::Send<ResponsePayload>(
        names, _authenticator, _rpcHandler, MAILBOX_READ_LETTER_RPC_ID, RpcPayload::Of(std::move(request)), ct);
    co_return co_await sending;
}

IMailApiClient::Result<NotificationList> MailApiClient::ListLettersAsync(Requests::ListLettersRequest request,
                                                                         Engine::CancellationToken ct)
{
    auto keepAlive = shared_from_this(); // lives until the call ends
    constexpr const char* method = "ListLettersAsync";
    std::exception_ptr failure;
    try
    {
        auto session = _authenticator->GetSession();
        Engine::Task<NotificationList> listing =
            _client->ListNotificationsAsync(session, request.PageLimit(), request.Cursor(), std::nullopt, ct);
        NotificationList page = co_await listing;
        co_return Response<NotificationList>(std::move(page));
    }
    catch (...)
    {
        failure = std::current_exception();
    }
    std::exception_ptr translated = Translate(method, failure);
    if (!translated)
        std::rethrow_exception(failure);
    co_return Response<NotificationList>(translated);
}

IMailApiClient::Result<std::vector<Notification>>
MailApiClient::ListAllLettersAsync(Requests::ListAllLettersRequest request, Engine::CancellationToken ct)
{
    auto keepAlive = shared_from_this(); // lives until the call ends
    using All = std::vector<Notification>;
    constexpr const char* method = "ListAllLettersAsync";
    std::exception_ptr failure;
    try
    {
        auto session = _authenticator->GetSession();
        All notifications;
        std::optional<std::string> cursor = request.Cursor();
        std::set<std::string> cursors;
        for (int page = 0; page < MaxPages; ++page)
        {
            Engine::Task<NotificationList> listing =
                _client->ListNotificationsAsync(session, request.PageLimit(), cursor, std::nullopt, ct);
            NotificationList answer = co_await listing;
            if (!answer.Notifications || answer.Notifications->empty())
                co_return Response<All>(std::move(notifications));
            notifications.insert(notifications.end(), answer.Notifications->begin(), answer.Notifications->end());
            // The cursor decides whether more pages follow; a full last page with no cursor ends here.
            if (answer.CacheableCursor.empty())
                co_return Response<All>(std::move(notifications));
            if (!cursors.insert(answer.CacheableCursor).second)
                co_return FailedWith<All>(OmniraSystemException(fmt::format(
                    "[{0}] {1} the server sent the cursor '{2}' twice.", ClassId, method, answer.CacheableCursor)));
            cursor = answer.CacheableCursor;
        }
        co_return FailedWith<All>(OmniraSystemException(
            fmt::format("[{0}] {1} the pages did not end after {2}.", ClassId, method, MaxPages)));
    }
    catch (...)
    {
        failure = std::current_exception();
    }
    std::exception_ptr translated = Translate(method, failure);
    if (!translated)
        std::rethrow_exception(failure);
    co_return Response<All>(translated);
}

Engine::Task<Responses::DeleteLettersResponse> MailApiClient::DeleteLettersAsync(Requests::DeleteLettersRequest request,
                                                                                 Engine::CancellationToken ct)
{
    auto keepAlive = shared_from_this(); // lives until the call ends
    constexpr const char* method = "DeleteLettersAsync";
    std::exception_ptr failure;
    try
    {
        auto session = _authenticator->GetSession();
        Engine::Task<> deleting = _client->DeleteNotificationsAsync(session, request.IdList(), std::nullopt, ct);
        co_await deleting;
        co_return Responses::DeleteLettersResponse(request.IdList());
    }
    catch (...)
    {
        failure = std::current_exception();
    }
    std::exception_ptr translated = Translate(method, failure);
    if (!translated)
        std::rethrow_exception(failure);
    co_return Responses::DeleteLettersResponse(translated);
}

} // namespace Zandori::Omnira::Core::Systems::MailboxSystem
