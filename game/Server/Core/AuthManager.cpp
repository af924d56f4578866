/*
 * Wraps the game-server client's login, account and logout calls so that their failures come back
 * as a Response. Send does the repeating and the first logging, and SendVoid adapts calls without
 * a result to it. AuthenticateDevice chains login, account fetch, announcement and token storage,
 * and stops at the first step that fails. Construct must run before the other methods, since the
 * logger, client and platform pointers are null until then. The source _life ties the running work
 * to this object, and Dispose cancels it.
 */
#include "Server/Core/AuthManager.h"

#include "BackendKit/Logger/ILogger.h"
#include "BackendKit/Utility/PlayerPrefs/PlayerPrefsUtility.h"
#include "PublisherSDK/BrisvaneManager.h"
#include "Server/Core/AuthConstants.h"

#include "engine/async/Delay.h"
#include "engine/async/OperationCanceledException.h"
#include "engine/core/error/Exception.h"
#include "engine/runtime/Runtime.h"
#include "engine/storage/PreferenceStore.h"
#include "platform/gameserver/GameServerConnectionException.h"
#include "platform/gameserver/IDeviceIdentity.h"
#include "platform/gameserver/IGameServerClient.h"
#include "platform/gameserver/SecureTokenStore.h"

#include <fmt/format.h>

#include <charconv>
#include <vector>

namespace Skyvarn::Server::Auth
{

namespace
{
// An exception_ptr cannot be read directly, so it is rethrown and caught by type. It must not be
// null: rethrowing a null pointer is undefined behaviour.
std::string MessageOf(const std::exception_ptr& error)
{
    try
    {
        std::rethrow_exception(error);
    }
    catch (const std::exception& caught)
    {
        return caught.what();
    }
    catch (...)
    {
        return "unknown error";
    }
}

bool IsCanceled(const std::exception_ptr& error)
{
    try
    {
        std::rethrow_exception(error);
    }
    catch (const Engine::OperationCanceledException&)
    {
        return true;
    }
    catch (...)
    {
        return false;
    }
}

// Two to four dot-separated non-negative integers; none when the text is not such a version.
std::optional<std::vector<int>> ParseVersion(const std::string& text)
{
    std::vector<int> parts;
    size_t start = 0;
    // With <= a trailing dot gets one more round: "1.2." ends with start = 4 = size, the empty
    // part is refused and the text is no version. With < the loop would stop there and accept it
    // as 1.2.
    while (start <= text.size())
    {
        size_t dot = text.find('.', start);
        std::string_view part(text.data() + start, (dot == std::string::npos ? text.size() : dot) - start);
        int value = 0;
        auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        // from_chars stops at the first character that is no digit, so the end check refuses "3b".
        // It reports overflow through error, and it accepts a minus sign, hence the test for
        // negative values.
        if (part.empty() || error != std::errc() || end != part.data() + part.size() || value < 0)
            return std::nullopt;
        parts.push_back(value);
        if (dot == std::string::npos)
            break;
        start = dot + 1;
    }
    // "5" and "1.2.3.4.5" pass the loop and are refused here.
    if (parts.size() < 2 || parts.size() > 4)
        return std::nullopt;
    return parts;
}
} // namespace

void AuthManager::Dispose()
{
    // The null check lets Dispose run on an object that was never constructed through Construct.
    if (_client != nullptr)
        _client->OnSessionRefreshed.Unsubscribe(_refreshed);
    // Reaches the login and account calls through the token they were given, and the waits in Send
    // through its linked source.
    _life.Cancel();
}

void AuthManager::Construct(Zandori::Omnira::Logger::ILogger& logger, Platform::IGameServerClient& client,
                            Zandori::Omnira::Core::KitPlatform& platform)
{
    // Only addresses are kept, so all three objects must outlive this one.
    _logger = &logger;
    _client = &client;
    _platform = &platform;
    // The client refreshes sessions on its own; without storing the new tokens the stored login
    // would go stale and every later restore would fail.
    _refreshed = _client->OnSessionRefreshed.Subscribe([this](const Platform::GameServerSession& session)
                                                       { StoreTokens(session); });
}

Platform::GameServerSession::Variables AuthManager::MakeSessionVariables(const std::string& deviceId,
                                                                         const std::string& appVersion)
{
    Platform::GameServerSession::Variables variables;
    variables.push_back({"device_id", deviceId});
    if (std::optional<std::vector<int>> parts = ParseVersion(appVersion))
    {
        int build = parts->size() > 2 ? (*parts)[2] : -1;
        variables.push_back({"version", fmt::format("{}.{}.{}", (*parts)[0], (*parts)[1], build)});
        variables.push_back({"test_group", parts->size() > 3 ? std::to_string((*parts)[3]) : std::string()});
    }
    else
    {
        variables.push_back({"version", appVersion});
        variables.push_back({"test_group", ""});
    }
    return variables;
}

// Callers test for cancellation separately, because only the connection exception and types
// derived from it count here.
bool AuthManager::IsUnreachable(const std::exception_ptr& error)
{
    try
    {
        std::rethrow_exception(error);
    }
    catch (const Platform::GameServerConnectionException&)
    {
        return true;
    }
    catch (...)
    {
        return false;
    }
}

// The stored id wins over the device's own, so the login keeps its id even if the device later
// reports another one.
std::string AuthManager::DeviceId()
{
    std::string stored = _platform->Preferences.GetString(AuthConstants::PLAYER_PREFS_DEVICE_ID);
    if (!stored.empty())
        return stored;
    std::string id = _platform->Device.UniqueIdentifier();
    _platform->Preferences.SetString(AuthConstants::PLAYER_PREFS_DEVICE_ID, id);
    return id;
}

const Platform::GameServerSession::Variables& AuthManager::SessionVariables()
{
    // Built at the first login and kept, so a later change of appVersion does not reach the
    // variables of this object.
    if (!_sessionVariables)
        _sessionVariables = MakeSessionVariables(_platform->Device.UniqueIdentifier(),
                                                 BrisvaneManager::appVersion.value_or(std::string()));
    return *_sessionVariables;
}

std::string AuthManager::AuthToken() const
{
    return _platform->Tokens.GetString(AuthConstants::PLAYER_PREFS_AUTH_TOKEN);
}

std::string AuthManager::RefreshToken() const
{
    return _platform->Tokens.GetString(AuthConstants::PLAYER_PREFS_REFRESH_TOKEN);
}

bool AuthManager::Restorable() const
{
    // Both tokens are needed; one alone does not count as a stored login. The store is read on
    // each call, so the answer follows StoreTokens and Logout at once.
    return !AuthToken().empty() && !RefreshToken().empty();
}

void AuthManager::SetProviderAuth(bool value)
{
    Zandori::Omnira::Utility::PlayerPrefs::PlayerPrefsUtility::SetBool(
        _platform->Preferences, AuthConstants::PLAYER_PREFS_PROVIDER_AUTH, value);
    _platform->Preferences.Save();
}

// Runs after a login and whenever the client refreshes a session. Both tokens are written
// together, so the stored pair comes from one session.
void AuthManager::StoreTokens(const Platform::GameServerSession& session)
{
    _platform->Tokens.SetString(AuthConstants::PLAYER_PREFS_AUTH_TOKEN, session.AuthToken());
    _platform->Tokens.SetString(AuthConstants::PLAYER_PREFS_REFRESH_TOKEN, session.RefreshToken());
}

void AuthManager::UpdateSession(const SessionPtr& session)
{
    // The session is live on the server whatever a subscriber does: a throwing subscriber is
    // logged and the tokens stored all the same, so the stored login and the session that was
    // announced never differ.
    std::exception_ptr failure;
    try
    {
        OnSessionChange.Invoke(session);
    }
    catch (...)
    {
        failure = std::current_exception();
    }
    StoreTokens(*session);
    if (failure)
        _logger->Error("[AuthManager] A session subscriber failed: " + MessageOf(failure));
}

void AuthManager::LogFailure(const std::exception_ptr& error)
{
    // Cancellation and an unreachable server stay silent here; the callers decide whether they are
    // worth a line.
    if (!IsCanceled(error) && !IsUnreachable(error))
        _logger->Error(Engine::Exception::FullText(error));
}

// Takes a function rather than a task because each try needs a new task. Any failure except a
// cancellation is tried again, whatever its cause. A wait follows each failed try, the seventh
// too, so giving up takes at least 7 x 2 s = 14 s. Failures of the call are returned in the
// Response, not thrown.
template <typename T>
Engine::Task<AuthManager::Response<T>> AuthManager::Send(std::function<Engine::Task<T>()> call,
                                                         Engine::CancellationToken token)
{
    // Either the caller's token or Dispose ends the waits. Callers that pass {} leave only Dispose
    // to do so.
    Engine::CancellationTokenSource linked =
        Engine::CancellationTokenSource::CreateLinkedTokenSource(token, _life.Token());
    Engine::CancellationToken waits = linked.Token();
    std::exception_ptr last;
    for (int tries = 0; tries < RETRY_COUNT; ++tries)
    {
        try
        {
            // Inside the try, so an exception thrown while the task is being made counts as a
            // failed try too.
            Engine::Task<T> calling = call();
            T value = co_await calling;
            co_return Response<T>(std::move(value));
        }
        catch (...)
        {
            last = std::current_exception();
        }
        if (IsCanceled(last))
            break;
        // Real time: a paused game must not stretch the wait.
        Engine::Task<> waiting = Engine::DelayRealtime(_platform->Runtime.Tasks(), RETRY_DELAY / 1000.0, waits);
        try
        {
            co_await waiting;
        }
        catch (...)
        {
            // The cancellation replaces the error of the last try, so callers see a cancelled
            // operation and do not report a failure.
            last = std::current_exception();
            break;
        }
    }
    // Reached only after a catch, so last is never null here.
    LogFailure(last);
    co_return Response<T>(last);
}

Engine::Task<AuthManager::Response<>> AuthManager::SendVoid(std::function<Engine::Task<>()> call,
                                                            Engine::CancellationToken token)
{
    // Send must have a value to return, so the call is wrapped to yield true, which is then
    // discarded. A coroutine lambda reads its captures from the closure object; Send holds its
    // copy of the function until the task has ended, which keeps call alive.
    std::function<Engine::Task<bool>()> wrapped = [call]() -> Engine::Task<bool>
    {
        Engine::Task<> calling = call();
        co_await calling;
        co_return true;
    };
    Engine::Task<Response<bool>> sending = Send<bool>(wrapped, token);
    Response<bool> result = co_await sending;
    if (result.Failed())
        co_return Response<>(result.Exception());
    co_return Response<>();
}

Engine::Task<AuthManager::Response<AuthManager::SessionPtr>> AuthManager::AuthenticateDevice()
{
    std::function<Engine::Task<SessionPtr>()> login = [this]
    { return _client->AuthenticateDeviceAsync(DeviceId(), std::nullopt, true, SessionVariables(), _life.Token()); };
    Engine::Task<Response<SessionPtr>> sending = Send<SessionPtr>(login, {});
    Response<SessionPtr> result = co_await sending;
    if (result.Failed())
    {
        if (!IsCanceled(result.Exception()) && !IsUnreachable(result.Exception()))
            _logger->Error("[AuthManager] Device authentication failed: " + MessageOf(result.Exception()));
        co_return Response<SessionPtr>(result.Exception());
    }
    SessionPtr session = result.Payload();
    // The account comes before the session is announced. If it cannot be fetched the whole login
    // fails: no session is announced and no token is stored.
    Engine::Task<Response<>> fetching = RefreshAccount(session);
    Response<> account = co_await fetching;
    if (account.Failed())
        co_return Response<SessionPtr>(account.Exception());
    UpdateSession(session);
    // Set only after a complete login, so a failed one leaves the earlier flag as it was.
    SetProviderAuth(false);
    co_return Response<SessionPtr>(session);
}

Engine::Task<AuthManager::Response<>> AuthManager::RefreshAccount(SessionPtr session)
{
    // The captured shared pointer keeps the session alive through all tries.
    std::function<Engine::Task<AccountPtr>()> fetch = [this, session]
    { return _client->GetAccountAsync(session, std::nullopt, _life.Token()); };
    Engine::Task<Response<AccountPtr>> sending = Send<AccountPtr>(fetch, {});
    Response<AccountPtr> result = co_await sending;
    if (result.Failed())
    {
        if (!IsCanceled(result.Exception()) && !IsUnreachable(result.Exception()))
            _logger->Error("[Auth] Failed retrieve account: " + MessageOf(result.Exception()));
        co_return Response<>(result.Exception());
    }
    OnAccountUpdate.Invoke(result.Payload());
    co_return Response<>();
}

Engine::Task<AuthManager::Response<>> AuthManager::Logout(SessionPtr session, Engine::CancellationToken token)
{
    std::function<Engine::Task<>()> logout = [this, session, token]
    { return _client->SessionLogoutAsync(session, token); };
    Engine::Task<Response<>> sending = SendVoid(logout, token);
    Response<> result = co_await sending;
    if (result.Failed())
    {
        // Unlike the other calls, a cancelled logout throws instead of returning a failed
        // Response.
        if (IsCanceled(result.Exception()))
            std::rethrow_exception(result.Exception());
        // An unreachable server is reported here too, though Send stays silent about it. The
        // tokens are kept and OnLogout is not raised.
        _logger->Error(
            fmt::format("[{0}] Logout failed: {1}", "AuthManager", Engine::Exception::FullText(result.Exception())));
        co_return result;
    }
    // The tokens go before the event, so subscribers already find them deleted. The device id
    // stays, and the next guest login uses it again.
    _platform->Tokens.DeleteKey(AuthConstants::PLAYER_PREFS_AUTH_TOKEN);
    _platform->Tokens.DeleteKey(AuthConstants::PLAYER_PREFS_REFRESH_TOKEN);
    OnLogout.Invoke();
    co_return Response<>();
}

} // namespace Skyvarn::Server::Auth
