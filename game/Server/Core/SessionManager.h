#pragma once
// The game's current game-server session and account for every online service: follows
// AuthManager's account, session and logout, connects the realtime socket for each new session
// (a new connection each time), tells the services the session changed, and then asks for one
// user-metadata update (OnMetadataUpdateDue) per session, once both session and account are
// known. A logout forgets both and closes the socket. Bound single by ServerInstaller; main thread only.

#include "engine/async/CancellationTokenSource.h"
#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "engine/di/Lifecycle.h"
#include "platform/gameserver/GameServerAccount.h"
#include "platform/gameserver/GameServerSession.h"

#include <memory>

namespace Engine
{
class Runtime;
}
namespace Platform
{
class GameServerSocket;
}
namespace Skyvarn::Server::Auth
{
class AuthManager;
}

namespace Skyvarn::Server::Core
{

class SessionManager final : public Engine::IInitializable, public Engine::IDisposable
{
public:
    using Interfaces = Engine::TypeList<Engine::IInitializable, Engine::IDisposable>;
    using SessionPtr = std::shared_ptr<Platform::GameServerSession>;
    using AccountPtr = std::shared_ptr<Platform::GameServerAccount>;

    static constexpr int CONNECT_TIMEOUT = 30;

    void Construct(Auth::AuthManager& authManager, Platform::GameServerSocket& socket, Engine::Runtime& runtime);
    void Initialize() override;
    void Dispose() override;

    const SessionPtr& Session() const { return _session; }
    const AccountPtr& Account() const { return _account; }

    void Logout();
    void ClearSession();

    // A new session was taken over (the account, when known, is already set).
    Engine::Event<> OnSessionChange;
    // Session and account are both known after a new session or account: the user-metadata
    // service sends one update, cancelled through the token when the application quits.
    Engine::Event<Engine::CancellationToken> OnMetadataUpdateDue;

private:
    void OnSessionChanged(SessionPtr session);
    void OnAccountUpdate(AccountPtr account);
    void ConnectSocket();
    Engine::Task<> Connect(Engine::Task<> connecting);

    Auth::AuthManager* _authManager = nullptr;
    Platform::GameServerSocket* _socket = nullptr;
    Engine::Runtime* _runtime = nullptr;
    std::unique_ptr<Engine::CancellationTokenSource> _cancellationTokenSource;
    SessionPtr _session;
    AccountPtr _account;
    // The held session has not had its metadata update yet. A new login's account arrives while
    // the session before it is still held; without this mark that account would start an update
    // for the old session as well.
    bool _metadataDue = false;
    Engine::EventConnection _logout, _accountUpdate, _sessionChange;
};

} // namespace Skyvarn::Server::Core
