#pragma once
// The player's mailbox of reward letters: notifications with the codes 1000-1002 that the game
// server itself sent, read from a listing at each new session and from the realtime socket as
// they arrive, each id held once however often it comes. Claiming a letter deletes it on the
// server, then from the list. Nothing is saved. Bound single by ServerInstaller; main thread only.

#include "BackendKit/Utility/Responses/Response.h"
#include "Server/Payloads/MailNotificationPayload.h"

#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "engine/di/Lifecycle.h"
#include "platform/gameserver/NotificationRecords.h"

#include <vector>

namespace Platform
{
class GameServerSocket;
class IGameServerClient;
} // namespace Platform
namespace Zandori::Omnira::Logger
{
class ILogger;
}
namespace Skyvarn::Server::Core
{
class SessionManager;
}

class MailBoxService final : public Engine::IInitializable, public Engine::IDisposable
{
public:
    using Interfaces = Engine::TypeList<Engine::IInitializable, Engine::IDisposable>;
    template <typename T = void> using Response = Zandori::Omnira::Utility::Responses::Response<T>;

    static constexpr int NOTIFICATIONS_LIMIT = 100;

    void Construct(Platform::GameServerSocket& socket, Platform::IGameServerClient& client,
                   Zandori::Omnira::Logger::ILogger& logger, Skyvarn::Server::Core::SessionManager& sessionManager);
    void Initialize() override;
    void Dispose() override;

    // In the order they arrived; callers must not change it.
    const std::vector<MailNotificationPayload>& MailList() const { return _mailList; }

    // Reads the first page of notifications into MailList; the result's own list stays empty.
    Engine::Task<Response<MailNotificationsPayload>> RefreshAsync();
    // Deletes the letter on the server, then from MailList. A letter no longer held fails at once,
    // so a letter (and its reward) is never claimed twice.
    Engine::Task<Response<>> DeleteAsync(MailNotificationPayload payload, Engine::CancellationToken cancellationToken);

    // The name is spelled so where the game's screens subscribe to it.
    Engine::Event<const MailNotificationPayload&> OnNotificationRecieved;
    Engine::Event<const MailNotificationPayload&> OnNotificationDeleted;

private:
    static MailNotificationPayload Create(const Platform::Notification& apiNotification);
    void OnNotificationReceived(const Platform::Notification& notification);
    void OnSessionLoaded();
    bool Holds(const std::string& id) const;

    Platform::GameServerSocket* _socket = nullptr;
    Platform::IGameServerClient* _client = nullptr;
    Zandori::Omnira::Logger::ILogger* _logger = nullptr;
    Skyvarn::Server::Core::SessionManager* _sessionManager = nullptr;
    std::vector<MailNotificationPayload> _mailList;
    // Deletions in flight, so a second claim of the same letter waits for nothing and fails.
    std::vector<std::string> _deleting;
    Engine::EventConnection _received, _sessionChange;
};
