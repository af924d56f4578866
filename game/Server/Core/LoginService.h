#pragma once
// Decides when the game logs in as a guest and keeps the outcome: a login at start, Terminated
// when the internet connection goes, a new login when it returns, Ready after a logout. A
// failed login is tried again with a growing pause (real time) while the connection stays up.
// With no server to reach the game plays offline: one line says so, no error is written. Only the latest
// login's answer counts: one overtaken by a newer login (begun when the connection came back) is logged and
// dropped, so its late failure cannot undo the newer one's success.
// Bound single by ServerInstaller; main thread only.

#include "Server/Core/LoginState.h"

#include "engine/async/CancellationTokenSource.h"
#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "engine/di/Lifecycle.h"

#include <cstdint>
#include <memory>
#include <string>

class SateliteService;

namespace Engine
{
class Runtime;
}

namespace Skyvarn::Server::Auth
{
class AuthManager;
}

namespace Skyvarn::Server::Core
{

class LoginService final : public Engine::IInitializable, public Engine::IDisposable
{
public:
    using Interfaces = Engine::TypeList<Engine::IInitializable, Engine::IDisposable>;

    // Pause before the first retry of a failed login, doubled after each, at most the maximum.
    static constexpr double FirstRetrySeconds = 15.0;
    static constexpr double MaxRetrySeconds = 600.0;
    static constexpr const char* OfflineLine = "[LoginService] No game server could be reached; playing offline.";

    void Construct(Auth::AuthManager& authManager, SateliteService& sateliteService, Engine::Runtime& runtime);
    void Initialize() override;
    void Dispose() override;

    Engine::Task<> Login();
    Engine::Task<> LogInAsGuest();

    LoginState State() const { return _state; }

    Engine::Event<> OnLoginAsGuestRequest;
    Engine::Event<bool> OnLoginAsGuestResponse;

private:
    void Start();
    void OnConnected();
    void OnDisconnected();
    void OnLogout();
    void ScheduleRetry();
    void DropOvertaken(const std::string& outcome);
    void CancelRetry();
    Engine::Task<> RetryAfter(double seconds, Engine::CancellationToken token);

    LoginState _state = LoginState::None;
    // Counts logins begun; only the latest one's answer sets the state or schedules a retry.
    uint64_t _latestAttempt = 0;
    Auth::AuthManager* _authManager = nullptr;
    SateliteService* _sateliteService = nullptr;
    Engine::Runtime* _runtime = nullptr;
    Engine::EventConnection _logout, _connected, _disconnected;
    std::unique_ptr<Engine::CancellationTokenSource> _retry;
    double _retrySeconds = FirstRetrySeconds;
    bool _offlineReported = false;
    bool _connectionUp = true;
    bool _disposed = false;
};

} // namespace Skyvarn::Server::Core
