#pragma once
// Logs the backend kit in beside the game's own guest login: each new game session (at start,
// and after the connection returned) is handed to the kit's authenticator, so the kit and the
// game hold one login and one stored token pair instead of racing two device logins for the
// shared token store; the outcome goes to the engine's log. With no server there is no session
// and so nothing to fail. Subscribes before the session manager, so the kit holds the session
// before the first metadata update goes out. Bound single by ServerInstaller; main thread only.

#include "platform/gameserver/GameServerSession.h"

#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "engine/di/Lifecycle.h"

#include <memory>

namespace Skyvarn::Server::Auth
{
class AuthManager;
}
namespace Zandori::Omnira::Core
{
class IOmniraSDK;
}

class OmniraAuthService final : public Engine::IInitializable, public Engine::IDisposable
{
public:
    using Interfaces = Engine::TypeList<Engine::IInitializable, Engine::IDisposable>;

    void Construct(Skyvarn::Server::Auth::AuthManager& authManager, Zandori::Omnira::Core::IOmniraSDK& omniraSDK);
    void Initialize() override;
    void Dispose() override;

private:
    Engine::Task<> AuthenticateOmniraSDK(std::shared_ptr<Platform::GameServerSession> session);

    Skyvarn::Server::Auth::AuthManager* _authManager = nullptr;
    Zandori::Omnira::Core::IOmniraSDK* _omniraSDK = nullptr;
    Engine::EventConnection _sessionChange;
};
