/*
 * Runs guest logins from four triggers: Initialize, a returning connection, the retry timer and
 * outside callers of Login or LogInAsGuest. They all end in LogInAsGuest, which makes one attempt
 * and, when it fails, may have ScheduleRetry start the next. The handlers and the timer coordinate
 * through _state, the attempt counter and the single pending retry. Construct must come before
 * Initialize, and Initialize before any event can arrive.
 */
#include "Server/Core/LoginService.h"

#include "GameSystems/SateliteService/SateliteService.h"
#include "Server/Core/AuthManager.h"

#include "engine/async/Delay.h"
#include "engine/async/OperationCanceledException.h"
#include "engine/core/Log.h"
#include "engine/core/error/Exception.h"
#include "engine/runtime/Runtime.h"

#include <algorithm>

namespace Skyvarn::Server::Core
{

namespace
{
// Nobody awaits a login started by an event: its failure has been reported already.
Engine::Task<> Unobserved(Engine::Task<> login)
{
    try
    {
        co_await login;
    }
    catch (...)
    {
    }
}
} // namespace

void LoginService::Construct(Auth::AuthManager& authManager, SateliteService& sateliteService, Engine::Runtime& runtime)
{
    _authManager = &authManager;
    _sateliteService = &sateliteService;
    _runtime = &runtime;
}

void LoginService::Initialize()
{
    // Subscribed before the first login, so a connection change or logout during it is noticed.
    _logout = _authManager->OnLogout.Subscribe([this] { OnLogout(); });
    _connected = _sateliteService->OnConnectionAvailable.Subscribe([this] { OnConnected(); });
    _disconnected = _sateliteService->OnConnectionLost.Subscribe([this] { OnDisconnected(); });
    _state = LoginState::Ready;
    Start();
}

void LoginService::Dispose()
{
    // Set first, so that an attempt still running takes any failure from now on as closing down
    // and schedules no retry.
    _disposed = true;
    _authManager->OnLogout.Unsubscribe(_logout);
    _sateliteService->OnConnectionAvailable.Unsubscribe(_connected);
    _sateliteService->OnConnectionLost.Unsubscribe(_disconnected);
    CancelRetry();
}

void LoginService::Start()
{
    Engine::Task<> login = Login();
    Unobserved(login).Forget();
}

Engine::Task<> LoginService::Login()
{
    Engine::Task<> login = LogInAsGuest();
    co_await login;
}

Engine::Task<> LoginService::LogInAsGuest()
{
    // A retry still waiting would otherwise start a second login beside this one.
    CancelRetry();
    // Taken before the first co_await. If login 1 is out when the connection drops and returns,
    // login 2 raises the counter to 2, and login 1 finds 1 != 2 when its answer comes.
    const uint64_t attempt = ++_latestAttempt;
    // Raised before the state changes, so subscribers still read the previous state.
    OnLoginAsGuestRequest.Invoke();
    _state = LoginState::InProgress;
    Engine::Task<Auth::AuthManager::Response<Auth::AuthManager::SessionPtr>> authenticating =
        _authManager->AuthenticateDevice();
    Auth::AuthManager::Response<Auth::AuthManager::SessionPtr> result = co_await authenticating;
    const bool overtaken = attempt != _latestAttempt;
    if (!result.Failed())
    {
        if (overtaken)
        {
            DropOvertaken("succeeded");
            co_return;
        }
        _state = LoginState::Successful;
        // Success alone resets the pause, and it lets the offline line be written again at the
        // next outage.
        _retrySeconds = FirstRetrySeconds;
        _offlineReported = false;
        OnLoginAsGuestResponse.Invoke(true);
        co_return;
    }
    std::exception_ptr error = result.Exception();
    bool canceled = false;
    try
    {
        std::rethrow_exception(error);
    }
    catch (const Engine::OperationCanceledException&)
    {
        canceled = true;
    }
    catch (...)
    {
    }
    // Tested before the overtaken case, so a cancelled attempt is never logged. The state is left
    // alone when a newer login owns it.
    if (canceled || _disposed)
    {
        // The application is closing: nothing failed, nothing to report or retry.
        if (!overtaken)
            _state = LoginState::Ready;
        std::rethrow_exception(error);
    }
    if (overtaken)
    {
        DropOvertaken("failed: " + Engine::Exception::FullText(error));
        std::rethrow_exception(error);
    }
    if (Auth::AuthManager::IsUnreachable(error))
    {
        // No server is not a fault of the game: one line, then offline play.
        if (!_offlineReported)
            Engine::Log::Info("{}", OfflineLine);
        _offlineReported = true;
    }
    else
    {
        std::string text = Engine::Exception::FullText(error);
        Engine::Log::Error("{}", text);
        Engine::Log::Error("Login Failed {0}", text);
    }
    // Must be set before ScheduleRetry, since RetryAfter starts a login only from Ready.
    _state = LoginState::Ready;
    OnLoginAsGuestResponse.Invoke(false);
    ScheduleRetry();
    std::rethrow_exception(error);
}

void LoginService::DropOvertaken(const std::string& outcome)
{
    // A newer login began while this one was out (the connection came back, or a retry ran): that one owns the
    // state and the retries, and this late answer must not undo its outcome.
    Engine::Log::Info("[LoginService] A login overtaken by a newer one {}; its answer is dropped.", outcome);
}

void LoginService::OnConnected()
{
    _connectionUp = true;
    // A login that is running or has succeeded is left alone, so a repeated event does not start
    // another.
    if (_state == LoginState::Ready || _state == LoginState::Terminated)
        Start();
}

void LoginService::OnDisconnected()
{
    _connectionUp = false;
    CancelRetry();
    _state = LoginState::Terminated;
}

// Starts no login of its own; from Ready the next connection event may do so.
void LoginService::OnLogout()
{
    CancelRetry();
    _state = LoginState::Ready;
}

void LoginService::ScheduleRetry()
{
    // While offline no retry is set and the pause does not grow; OnConnected starts the next login
    // instead.
    if (!_connectionUp || !_sateliteService->InternetAvailable())
        return;
    CancelRetry();
    _retry = std::make_unique<Engine::CancellationTokenSource>();
    double seconds = _retrySeconds;
    // The current pause is read before doubling, so the waits run 15, 30, 60, 120, 240, 480, then
    // 600 s, as 960 is capped.
    _retrySeconds = std::min(_retrySeconds * 2.0, MaxRetrySeconds);
    Engine::Task<> waiting = RetryAfter(seconds, _retry->Token());
    waiting.Forget();
}

void LoginService::CancelRetry()
{
    if (_retry)
        _retry->Cancel();
    _retry.reset();
}

Engine::Task<> LoginService::RetryAfter(double seconds, Engine::CancellationToken token)
{
    Engine::Task<> waiting = Engine::DelayRealtime(_runtime->Tasks(), seconds, token);
    try
    {
        co_await waiting;
    }
    catch (...)
    {
        // A cancelled wait ends quietly; whoever cancelled it has already taken over.
        co_return;
    }
    // The state may have changed during the wait, for instance through a lost connection.
    if (_state == LoginState::Ready)
        Start();
}

} // namespace Skyvarn::Server::Core
