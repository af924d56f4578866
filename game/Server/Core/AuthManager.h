#pragma once
// The game's own guest login on the game server: a device login by the stored device id (the
// account made on first use) with the session variables device_id, version and test_group,
// the account fetch, the token store and logout, each call tried up to 7 times 2 s apart (real
// time). Announces the account, then the session, then stores the tokens, which it shares with
// the kit (owner-only token store; never logged), and also stores tokens the client refreshed
// on its own. An unreachable server is left to the login state machine to report. Bound single
// by ServerInstaller; main thread only.

#include "BackendKit/Core/KitPlatform.h"
#include "BackendKit/Utility/Responses/Response.h"

#include "engine/async/CancellationToken.h"
#include "engine/async/CancellationTokenSource.h"
#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "engine/di/Lifecycle.h"
#include "platform/gameserver/GameServerAccount.h"
#include "platform/gameserver/GameServerSession.h"

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Platform
{
class IGameServerClient;
}
namespace Zandori::Omnira::Logger
{
class ILogger;
}

namespace Skyvarn::Server::Auth
{

class AuthManager final : public Engine::IDisposable
{
public:
    using Interfaces = Engine::TypeList<Engine::IDisposable>;
    using SessionPtr = std::shared_ptr<Platform::GameServerSession>;
    using AccountPtr = std::shared_ptr<Platform::GameServerAccount>;
    template <typename T = void> using Response = Zandori::Omnira::Utility::Responses::Response<T>;

    static constexpr int RETRY_COUNT = 7;
    static constexpr int RETRY_DELAY = 2000;

    AuthManager() = default;
    AuthManager(const AuthManager&) = delete;
    AuthManager& operator=(const AuthManager&) = delete;

    void Construct(Zandori::Omnira::Logger::ILogger& logger, Platform::IGameServerClient& client,
                   Zandori::Omnira::Core::KitPlatform& platform);
    // Stops following the client's own refreshes and ends the calls and waits still running
    // (cancelled), so none resumes after the context is gone.
    void Dispose() override;

    Engine::Task<Response<SessionPtr>> AuthenticateDevice();
    Engine::Task<Response<>> RefreshAccount(SessionPtr session);
    // The caller's token cancels the call and the waits between tries.
    Engine::Task<Response<>> Logout(SessionPtr session, Engine::CancellationToken token);
    bool Restorable() const;

    // The session variables of a device login for an application version: "version" is
    // major.minor.build and "test_group" the revision of a numeric version; a version that is
    // not numeric (the remote configuration may set any text) goes out as it stands.
    static Platform::GameServerSession::Variables MakeSessionVariables(const std::string& deviceId,
                                                                       const std::string& appVersion);
    // True for a failure that means no server answered, which the game takes as playing offline.
    static bool IsUnreachable(const std::exception_ptr& error);

    Engine::Event<SessionPtr> OnSessionChange;
    Engine::Event<AccountPtr> OnAccountUpdate;
    Engine::Event<> OnLogout;

private:
    std::string DeviceId();
    const Platform::GameServerSession::Variables& SessionVariables();
    std::string AuthToken() const;
    std::string RefreshToken() const;
    void SetProviderAuth(bool value);
    void UpdateSession(const SessionPtr& session);
    void StoreTokens(const Platform::GameServerSession& session);
    void LogFailure(const std::exception_ptr& error);

    template <typename T>
    Engine::Task<Response<T>> Send(std::function<Engine::Task<T>()> call, Engine::CancellationToken token);
    Engine::Task<Response<>> SendVoid(std::function<Engine::Task<>()> call, Engine::CancellationToken token);

    std::optional<Platform::GameServerSession::Variables> _sessionVariables;
    Zandori::Omnira::Logger::ILogger* _logger = nullptr;
    Platform::IGameServerClient* _client = nullptr;
    Zandori::Omnira::Core::KitPlatform* _platform = nullptr;
    Engine::EventConnection _refreshed;
    Engine::CancellationTokenSource _life;
};

} // namespace Skyvarn::Server::Auth
