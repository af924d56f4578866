/*
 * Holds the current session and account and moves them together. Login, restore and
 * SetSessionAsync each put a session into _session, let RefreshAccountAsync read the account with
 * it, and clear the session again if that read fails; OnSessionChange fires once both are in
 * place. AttemptRestoreSessionAsync repeats RestoreSessionAsync until it succeeds or the attempt
 * limit is reached. That limit starts at 0, so SetRetryConfiguration has to run before the first
 * series.
 */
#include "BackendKit/Core/SessionHandler.h"

#include "BackendKit/Authentication/AuthConstants.h"
#include "BackendKit/Authentication/IAuthHandler.h"
#include "BackendKit/Logger/ILogger.h"
#include "BackendKit/Runtime/Exceptions/InvalidSessionException.h"
#include "BackendKit/Runtime/Exceptions/OmniraSystemException.h"
#include "engine/async/CancellationTokenSource.h"
#include "engine/async/Delay.h"
#include "engine/async/TaskCanceledException.h"
#include "engine/core/error/InvalidOperationException.h"
#include "engine/runtime/Runtime.h"
#include "engine/storage/PreferenceStore.h"
#include "platform/gameserver/IDeviceIdentity.h"

#include <fmt/format.h>

namespace Zandori::Omnira::Core
{

using Runtime::Exceptions::InvalidSessionException;
using Runtime::Exceptions::OmniraSystemException;
using Utility::Responses::FailedWith;
using Utility::Responses::Response;

SessionHandler::SessionHandler(std::shared_ptr<Engine::CancellationTokenSource> cancellationTokenSource,
                               std::shared_ptr<Authentication::IAuthHandler> authHandler,
                               std::shared_ptr<Platform::IGameServerClient> client,
                               std::shared_ptr<Logger::ILogger> logger, KitPlatform platform)
    : _cancellationTokenSource(std::move(cancellationTokenSource)), _authHandler(std::move(authHandler)),
      _client(std::move(client)), _logger(std::move(logger)), _platform(platform)
{
}

// Once an id is stored it wins over the device's own identifier, so restores keep using the same
// id even if the device later reports another.
std::string SessionHandler::DeviceId()
{
    std::string id = _platform.Preferences.GetString(Authentication::AuthConstants::PLAYER_PREFS_DEVICE_ID, "");
    if (id.empty())
    {
        id = _platform.Device.UniqueIdentifier();
        _platform.Preferences.SetString(Authentication::AuthConstants::PLAYER_PREFS_DEVICE_ID, id);
    }
    return id;
}

Engine::CancellationToken SessionHandler::CancellationToken() const
{
    return _cancellationTokenSource->Token();
}

Engine::Task<Response<>> SessionHandler::SetSessionAsync(SessionPtr session)
{
    // lock() gives null instead of throwing when no shared_ptr owns the handler; in that case the
    // caller has to keep it alive until the task ends.
    auto keepAlive = weak_from_this().lock(); // lives until the call ends
    if (!session)
    {
        _logger->Error("[SessionHandler] Cannot set session: Passed session is null.");
        co_return FailedWith(InvalidSessionException("Cannot set session: Passed session is null."));
    }
    // Stored before the refresh because RefreshAccountAsync reads the member and takes no
    // argument. Session() therefore shows the new session while the account is still being read,
    // and a failed read leaves null, not the session held before.
    _session = session;
    Engine::Task<Response<>> refreshing = RefreshAccountAsync();
    Response<> refresh = co_await refreshing;
    if (refresh.Failed())
    {
        _session = nullptr;
        co_return refresh;
    }
    OnSessionChange.Invoke();
    co_return Response<>();
}

Response<> SessionHandler::SetSessionVariables(const SessionVariables* sessionVariables)
{
    return _authHandler->SetSessionVariables(sessionVariables);
}

// maxRetries counts all attempts, the first included: 3 means at most three restores with two
// pauses between them. Neither value is checked here, and a limit of 0 or less makes the series
// fail without trying. A running series reads both members afresh on each round, so a change takes
// effect in the middle of it.
void SessionHandler::SetRetryConfiguration(int maxRetries, std::chrono::milliseconds retryCooldown)
{
    _maxRetries = maxRetries;
    _retryCooldown = retryCooldown;
}

Engine::Task<Response<SessionHandler::SessionPtr>> SessionHandler::LoginAsync()
{
    auto keepAlive = weak_from_this().lock(); // lives until the call ends
    Engine::Task<Response<SessionPtr>> loggingIn = _authHandler->LoginAsync();
    Response<SessionPtr> login = co_await loggingIn;
    if (login.Failed())
        co_return Response<SessionPtr>(login.Exception());
    // A failed login returns above this line, so the session held before is still in place then;
    // from here on it is replaced.
    _session = login.Payload();
    Engine::Task<Response<>> refreshing = RefreshAccountAsync();
    Response<> refresh = co_await refreshing;
    if (refresh.Failed())
    {
        _session = nullptr;
        co_return Response<SessionPtr>(refresh.Exception());
    }
    OnSessionChange.Invoke();
    // Reads the member after the listeners have run, so a session they put in place is the one
    // returned.
    co_return Response<SessionPtr>(_session);
}

Engine::Task<Response<>> SessionHandler::RefreshAccountAsync()
{
    auto keepAlive = weak_from_this().lock(); // lives until the call ends
    if (!_session)
    {
        const char* text = "[SessionHandler] Cannot refresh account: Session is null.";
        _logger->Error(text);
        co_return FailedWith(Engine::InvalidOperationException(text));
    }
    // Carries whatever was thrown out of the catch block, to be logged and then wrapped as the
    // cause of the failed response. Cancellation takes the same route as any other error.
    std::exception_ptr failure;
    try
    {
        // The token is fetched inside the try on purpose of order: with the source disposed
        // CancellationToken() throws, and that too has to come back as a failed response.
        Engine::Task<AccountPtr> reading = _client->GetAccountAsync(_session, std::nullopt, CancellationToken());
        AccountPtr account = co_await reading;
        // Assigned after the await, so a failed read leaves the earlier account untouched.
        _account = account;
        co_return Response<>();
    }
    catch (...)
    {
        failure = std::current_exception();
    }
    _logger->Error(
        fmt::format("[{0}] Failed retrieve account: {1}", "SessionHandler", Engine::Exception::FullText(failure)));
    co_return FailedWith(OmniraSystemException("[SessionHandler] Failed to retrieve account.", failure));
}

Engine::Task<Response<>> SessionHandler::LogoutAsync()
{
    auto keepAlive = weak_from_this().lock(); // lives until the call ends
    // The session goes to the auth handler as it stands, null included. It is dropped only after a
    // successful answer, so a failed logout leaves it available for another call.
    Engine::Task<Response<>> loggingOut = _authHandler->LogoutAsync(_session);
    Response<> logout = co_await loggingOut;
    if (logout.Failed())
        co_return logout;
    _session = nullptr;
    co_return Response<>();
}

// Works on the caller's session and token, not on the stored session or the kit's own token.
// Unlike SetSessionAsync it adopts the session only after the account has been read, so a failure
// changes neither member.
Engine::Task<Response<SessionHandler::AccountPtr>> SessionHandler::GetFreshAccountAsync(SessionPtr session,
                                                                                        Engine::CancellationToken ct)
{
    auto keepAlive = weak_from_this().lock(); // lives until the call ends
    if (!session)
    {
        const char* text = "[SessionHandler] Cannot fetch account: Passed session is null.";
        _logger->Error(text);
        co_return FailedWith<AccountPtr>(InvalidSessionException(text));
    }
    std::exception_ptr failure;
    try
    {
        Engine::Task<AccountPtr> reading = _client->GetAccountAsync(session, std::nullopt, ct);
        AccountPtr fresh = co_await reading;
        _session = session;
        _account = fresh;
        OnSessionChange.Invoke();
        co_return Response<AccountPtr>(fresh);
    }
    catch (...)
    {
        failure = std::current_exception();
    }
    _logger->Error(
        fmt::format("[{0}] Failed to refresh account: {1}", "SessionHandler", Engine::Exception::FullText(failure)));
    co_return FailedWith<AccountPtr>(OmniraSystemException("[SessionHandler] Failed to refresh account.", failure));
}

Engine::Task<Response<>> SessionHandler::RestoreSessionAsync()
{
    auto keepAlive = weak_from_this().lock(); // lives until the call ends
    // A session that has not expired ends the call at once: the account is not read again and
    // OnSessionChange does not fire.
    if (_session && !_session->IsExpired())
        co_return Response<>();
    std::string deviceId = DeviceId();
    Engine::Task<Response<SessionPtr>> restoring = _authHandler->RestoreAsync(deviceId);
    Response<SessionPtr> restore = co_await restoring;
    // On this path the expired session, if there was one, stays in _session. Only a failed account
    // read further down clears it.
    if (restore.Failed())
        co_return Response<>(restore.Exception());
    _session = restore.Payload();
    Engine::Task<Response<>> refreshing = RefreshAccountAsync();
    Response<> refresh = co_await refreshing;
    if (refresh.Failed())
    {
        _session = nullptr;
        co_return Response<>(refresh.Exception());
    }
    OnSessionChange.Invoke();
    co_return Response<>();
}

// Runs restores one after another with a pause after each failure but the last. With a limit of 3
// and a cooldown of 500 ms, attempts 1 and 2 log a warning and wait half a second each, and
// attempt 3 returns the final error without waiting.
Engine::Task<Response<>> SessionHandler::AttemptRestoreSessionAsync()
{
    auto keepAlive = weak_from_this().lock(); // lives until the call ends
    int attemptCount = 0;
    std::exception_ptr canceled;
    std::exception_ptr unexpected;
    try
    {
        while (true)
        {
            // Reached when the limit is 0 or less at the start, or was lowered during a pause. An
            // ordinary last failure returns from the second check, which still has the restore's
            // own error to report.
            if (attemptCount >= _maxRetries)
                co_return FailedWith(OmniraSystemException(
                    fmt::format("[{0}] Session restore failed after {1} attempts. No successful restore.",
                                "SessionHandler", _maxRetries)));
            ++attemptCount;
            Engine::Task<Response<>> restoring = RestoreSessionAsync();
            Response<> restore = co_await restoring;
            if (!restore.Failed())
            {
                // OnInitialized fires once in the handler's life, however many series succeed. The
                // flag is set first, so a listener that asks Initialized() already gets true.
                if (!_initialized)
                {
                    _initialized = true;
                    OnInitialized.Invoke();
                }
                co_return Response<>();
            }
            // Tested before the pause, so the last failure is reported without sitting through
            // another cooldown.
            if (attemptCount >= _maxRetries)
            {
                std::string text =
                    fmt::format("[{0}] Session restore failed after {1} attempts. ", "SessionHandler", _maxRetries) +
                    "Final error: " + Engine::Exception::MessageOf(restore.Exception());
                _logger->Error(text);
                co_return FailedWith(OmniraSystemException(text));
            }
            _logger->Warning(fmt::format("[{0}] Restore failed on attempt {1}. Retrying in {2}ms...", "SessionHandler",
                                         attemptCount, _retryCooldown.count()));
            Engine::CancellationToken token = CancellationToken();
            // The delay takes seconds. Dividing by 1000.0 rather than 1000 keeps the fraction:
            // 1500 ms becomes 1.5, where whole-number division would give 1.
            Engine::Task<> pause =
                Engine::DelayRealtime(_platform.Runtime.Tasks(), _retryCooldown.count() / 1000.0, token);
            co_await pause;
        }
    }
    catch (const Engine::TaskCanceledException&)
    {
        // This is where a pause cut short by cancellation arrives. A cancelled account read does
        // not, since RefreshAccountAsync has already made it a failed response, which counts as
        // one failed attempt.
        canceled = std::current_exception();
    }
    catch (...)
    {
        unexpected = std::current_exception();
    }
    if (canceled)
    {
        const char* text = "[SessionHandler] Restore session operation canceled.";
        _logger->Error(text);
        co_return FailedWith(OmniraSystemException(text, canceled));
    }
    _logger->Error("[SessionHandler] Unexpected error during restore: " + Engine::Exception::MessageOf(unexpected) +
                   ". Retrying...");
    co_return FailedWith(OmniraSystemException(
        "[SessionHandler] Unexpected critical error during restore. See InnerException for details. ", unexpected));
}

void SessionHandler::Dispose()
{
    // Makes a second call harmless. The source is shared with whoever passed it in, so it may
    // already have been disposed elsewhere.
    if (_cancellationTokenSource->IsDisposed())
        return;
    // Cancelling has to come before disposing, so that pauses and reads waiting on the token are
    // told to stop.
    if (!_cancellationTokenSource->IsCancellationRequested())
        _cancellationTokenSource->Cancel();
    _cancellationTokenSource->Dispose();
}

} // namespace Zandori::Omnira::Core
