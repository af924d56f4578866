/*
 * Keeps the list of reward letters in step with the server. Letters come in by two routes, the
 * socket's event and the listing that RefreshAsync reads, and both end in OnNotificationReceived,
 * which filters, checks and stores them. DeleteAsync takes them out again, using _deleting to mark
 * ids whose server call is still running. Construct has to come before Initialize, which
 * subscribes through the stored pointers; Dispose ends both subscriptions.
 */
#include "Server/Services/MailBoxService.h"

#include "BackendKit/Logger/ILogger.h"
#include "Server/Core/SessionManager.h"

#include "engine/async/OperationCanceledException.h"
#include "engine/core/error/FormatException.h"
#include "engine/core/time/DateTime.h"
#include "platform/gameserver/GameServerSocket.h"
#include "platform/gameserver/IGameServerClient.h"

#include <algorithm>
#include <stdexcept>

namespace
{
// A letter that tried to be a claimed reward twice over.
class LetterGoneException final : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Awaits the task and drops its result and any exception. RefreshAsync returns ordinary failures
// as a response but rethrows a cancellation, which ends here because nobody awaits the refresh.
template <typename T> Engine::Task<> UnobservedRefresh(Engine::Task<T> task)
{
    try
    {
        co_await task;
    }
    catch (...)
    {
    }
}
} // namespace

void MailBoxService::Construct(Platform::GameServerSocket& socket, Platform::IGameServerClient& client,
                               Zandori::Omnira::Logger::ILogger& logger,
                               Skyvarn::Server::Core::SessionManager& sessionManager)
{
    _socket = &socket;
    _client = &client;
    _logger = &logger;
    _sessionManager = &sessionManager;
}

void MailBoxService::Initialize()
{
    _received = _socket->OnReceivedNotification.Subscribe([this](const Platform::Notification& notification)
                                                          { OnNotificationReceived(notification); });
    _sessionChange = _sessionManager->OnSessionChange.Subscribe([this] { OnSessionLoaded(); });
}

void MailBoxService::Dispose()
{
    _socket->OnReceivedNotification.Unsubscribe(_received);
    _sessionManager->OnSessionChange.Unsubscribe(_sessionChange);
}

void MailBoxService::OnSessionLoaded()
{
    Engine::Task<Response<MailNotificationsPayload>> refreshing = RefreshAsync();
    Engine::Task<> unobserved = UnobservedRefresh(std::move(refreshing));
    unobserved.Forget();
}

bool MailBoxService::Holds(const std::string& id) const
{
    return std::any_of(_mailList.begin(), _mailList.end(), [&](const auto& letter) { return letter.Id == id; });
}

Engine::Task<MailBoxService::Response<MailNotificationsPayload>> MailBoxService::RefreshAsync()
{
    std::exception_ptr failure;
    try
    {
        Engine::Task<Platform::NotificationList> listing = _client->ListNotificationsAsync(
            _sessionManager->Session(), NOTIFICATIONS_LIMIT, std::nullopt, std::nullopt);
        // Each listed entry goes through the same checks as a live one; a letter refused there is
        // logged and the loop goes on to the next.
        Platform::NotificationList page = co_await listing;
        // Only this first page is read.
        if (page.Notifications)
            for (const Platform::Notification& notification : *page.Notifications)
                OnNotificationReceived(notification);
        co_return Response<MailNotificationsPayload>(MailNotificationsPayload{});
    }
    catch (const Engine::OperationCanceledException&)
    {
        // A cancellation reaches the awaiter as an exception; other failures are stored and
        // returned as a failed response.
        throw;
    }
    catch (...)
    {
        failure = std::current_exception();
    }
    co_return Response<MailNotificationsPayload>(failure);
}

MailNotificationPayload MailBoxService::Create(const Platform::Notification& apiNotification)
{
    // With exceptions turned off, parse marks bad text as discarded, and it is reported below as a
    // FormatException like the other content errors.
    nlohmann::json content = nlohmann::json::parse(apiNotification.Content, nullptr, false);
    if (content.is_discarded())
        throw Engine::FormatException("The letter's content is not JSON");
    MailNotificationPayload letter;
    letter.Content = MailNotificationContentPayload::FromJson(content);
    // Only a readable creation time is asked for; the time itself is not kept.
    if (!Engine::DateTime::ParseIso(apiNotification.CreateTime))
        throw Engine::FormatException("Unable to parse CreateTime from notification.");
    letter.Id = apiNotification.Id;
    letter.Subject = apiNotification.Subject;
    letter.Code = apiNotification.Code;
    letter.Sender = apiNotification.SenderId;
    letter.Persistent = apiNotification.Persistent;
    return letter;
}

void MailBoxService::OnNotificationReceived(const Platform::Notification& notification)
{
    // Both ends count: 1000, 1001 and 1002 pass, while 999 and 1003 are dropped without a log
    // entry.
    if (notification.Code < 1000 || notification.Code > 1002)
        return;
    // The listing at a new session brings back letters the socket already delivered.
    if (Holds(notification.Id))
        return;
    try
    {
        // Rewards are granted from the letter's own numbers, so only the server may send one: a
        // letter from another player is no reward.
        if (!notification.SenderId.empty())
            throw std::runtime_error("the letter was sent by a player (" + notification.SenderId +
                                     "), not by the server");
        // Create throws before anything is stored, so an unreadable letter never enters the list.
        // Storing comes before the event, so a subscriber that reads MailList already finds the
        // letter.
        MailNotificationPayload letter = Create(notification);
        _mailList.push_back(letter);
        OnNotificationRecieved.Invoke(letter);
    }
    catch (const std::exception& error)
    {
        _logger->Error(std::string("ERROR:: Couldn't create LetterMessagePayload: ") + error.what());
    }
}

Engine::Task<MailBoxService::Response<>> MailBoxService::DeleteAsync(MailNotificationPayload payload,
                                                                     Engine::CancellationToken cancellationToken)
{
    if (!Holds(payload.Id) || std::find(_deleting.begin(), _deleting.end(), payload.Id) != _deleting.end())
        co_return Response<>(std::make_exception_ptr(
            LetterGoneException("[MailBoxService] The letter " + payload.Id + " is no longer in the mailbox")));
    // Marked before the co_await, so a second call for the same id made while the server is
    // answering is refused by the check above.
    _deleting.push_back(payload.Id);
    std::exception_ptr failure;
    try
    {
        Engine::Task<> deleting = _client->DeleteNotificationsAsync(_sessionManager->Session(), {payload.Id},
                                                                    std::nullopt, cancellationToken);
        co_await deleting;
    }
    catch (...)
    {
        failure = std::current_exception();
    }
    // Cleared on success and failure alike, so a letter whose deletion failed can be tried again.
    std::erase(_deleting, payload.Id);
    if (failure)
    {
        try
        {
            // Rethrown only to sort it by type: a cancellation leaves as an exception, anything
            // else becomes a failed response.
            std::rethrow_exception(failure);
        }
        catch (const Engine::OperationCanceledException&)
        {
            throw;
        }
        catch (...)
        {
        }
        co_return Response<>(failure);
    }
    // The list may have changed during the co_await, so the letter is looked up only now. An equal
    // letter is preferred; failing that, one with the same id, for a payload whose other fields
    // differ.
    auto held = std::find(_mailList.begin(), _mailList.end(), payload);
    if (held == _mailList.end())
        held = std::find_if(_mailList.begin(), _mailList.end(),
                            [&](const auto& letter) { return letter.Id == payload.Id; });
    if (held != _mailList.end())
        _mailList.erase(held);
    OnNotificationDeleted.Invoke(payload);
    co_return Response<>();
}
