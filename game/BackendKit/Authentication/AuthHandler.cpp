/*
 * Turns a login, a stored token pair or a device id into a server session and keeps the stored
 * login in step with it. RestoreAsync is the widest path: it tries the stored tokens first and
 * falls back to LoginAsync or a device login, chosen by the stored provider flag. Successful
 * logins write the tokens first and the flag second, because setting the flag is also what saves
 * the token store. Session variables set beforehand are shared by both kinds of login, so they
 * must be set before the login that should carry them. Exceptions from the server calls are caught
 * and returned as failed responses.
 */
#include "BackendKit/Authentication/AuthHandler.h"

#include "BackendKit/Authentication/AuthConstants.h"
#include "BackendKit/Authentication/Providers/IAuthProvider.h"
#include "BackendKit/Authentication/Providers/PlayGamesAuthProvider.h"
#include "BackendKit/Runtime/Exceptions/InvalidSessionException.h"
#include "BackendKit/Utility/PlayerPrefs/PlayerPrefsUtility.h"
#include "engine/core/Log.h"
#include "engine/core/error/InvalidOperationException.h"
#include "engine/storage/PreferenceStore.h"
#include "platform/gameserver/ApiResponseException.h"
#include "platform/gameserver/IDeviceIdentity.h"
#include "platform/gameserver/SecureTokenStore.h"

#include <fmt/format.h>

namespace Zandori::Omnira::Authentication
{

using Runtime::Exceptions::InvalidSessionException;
using Utility::PlayerPrefs::PlayerPrefsUtility;
using Utility::Responses::FailedWith;
using Utility::Responses::Response;

namespace
{
std::string TextOf(const std::exception_ptr& error)
{
    return Engine::Exception::FullText(error);
}
} // namespace

AuthHandler::AuthHandler(std::shared_ptr<Platform::IGameServerClient> client,
                         std::shared_ptr<Providers::IAuthProvider> authProvider, Core::KitPlatform platform)
    : _client(std::move(client)), _authProvider(std::move(authProvider)), _platform(platform)
{
}

// Without a stored flag this reads false, which sends RestoreAsync to the device login.
bool AuthHandler::ProviderAuth() const
{
    return PlayerPrefsUtility::GetBool(_platform.Preferences, AuthConstants::PLAYER_PREFS_PROVIDER_AUTH, false);
}

// Saves both stores, not just the preferences: tokens put in place by UpdateTokens are written out
// here. Call it after UpdateTokens, or the new tokens are left unsaved.
void AuthHandler::SetProviderAuth(bool value)
{
    _platform.Preferences.SetInt(AuthConstants::PLAYER_PREFS_PROVIDER_AUTH, value ? 1 : 0);
    _platform.Preferences.Save();
    _platform.Tokens.Save();
}

std::string AuthHandler::AuthToken() const
{
    return _platform.Tokens.GetString(AuthConstants::PLAYER_PREFS_AUTH_TOKEN);
}

std::string AuthHandler::RefreshToken() const
{
    return _platform.Tokens.GetString(AuthConstants::PLAYER_PREFS_REFRESH_TOKEN);
}

// Sets both tokens without saving. The caller has to follow with SetProviderAuth or a direct save
// of the token store.
void AuthHandler::UpdateTokens(const Platform::GameServerSession& session)
{
    _platform.Tokens.SetString(AuthConstants::PLAYER_PREFS_AUTH_TOKEN, session.AuthToken());
    _platform.Tokens.SetString(AuthConstants::PLAYER_PREFS_REFRESH_TOKEN, session.RefreshToken());
}

// Keeps a copy, so the caller's map may go away afterwards. Null and empty maps are both refused
// and leave the earlier variables in place; a new map replaces the old one whole, without merging
// keys.
Response<> AuthHandler::SetSessionVariables(const SessionVariables* sessionVariables)
{
    if (sessionVariables == nullptr || sessionVariables->empty())
        return FailedWith(Engine::InvalidOperationException("[AuthHandler] Session variables cannot be null."));
    _sessionVariables[LAST_SESSION_KEY] = *sessionVariables;
    return Response<>();
}

// Returns a copy, which lets the logins move it into the client call while the stored map stays
// for later logins. With nothing set yet, it stores an empty entry and returns an empty map.
AuthHandler::SessionVariables AuthHandler::GetSessionVariables()
{
    auto it = _sessionVariables.find(LAST_SESSION_KEY);
    if (it != _sessionVariables.end())
        return it->second;
    _sessionVariables[LAST_SESSION_KEY] = {};
    return {};
}

Engine::Task<Response<AuthHandler::SessionPtr>> AuthHandler::AuthenticateDeviceAsync(std::string deviceId)
{
    auto keepAlive = weak_from_this().lock(); // lives until the call ends
    std::exception_ptr failure;
    try
    {
        SessionVariables variables = GetSessionVariables();
        Engine::Task<SessionPtr> authenticating =
            _client->AuthenticateDeviceAsync(deviceId, std::nullopt, true, std::move(variables));
        SessionPtr session = co_await authenticating;
        // A missing session is thrown so that it takes the same route as a client error: caught
        // below, logged and returned as a failed response, with stored tokens and flag untouched.
        if (!session)
            throw Engine::InvalidOperationException("The server gave no session.");
        UpdateTokens(*session);
        // Records a device login, so a later restore that needs a new login uses the device id
        // again.
        SetProviderAuth(false);
        co_return Response<SessionPtr>(session);
    }
    catch (...)
    {
        failure = std::current_exception();
    }
    Engine::Log::Error("[AuthHandler] Device authentication failed: {}", TextOf(failure));
    co_return Response<SessionPtr>(failure);
}

// Does the server half of a login and expects the provider to be signed in already. It stores
// neither tokens nor the flag; LoginAsync does that once this has succeeded.
Engine::Task<Response<AuthHandler::SessionPtr>> AuthHandler::Login(std::shared_ptr<Providers::IAuthProvider> provider,
                                                                   SessionVariables sessionVariables)
{
    auto keepAlive = weak_from_this().lock(); // lives until the call ends
    std::exception_ptr failure;
    try
    {
        if (!provider->Authenticated())
            co_return FailedWith<SessionPtr>(InvalidSessionException("[AuthHandler] User login failed."));
        // The dynamic type decides the login: the games-service provider logs in with its Google
        // token, every other provider with the device's identifier. This branch returns or throws
        // on each path, so the session variables are moved only once.
        if (auto playGames = std::dynamic_pointer_cast<Providers::PlayGamesAuthProvider>(provider))
        {
            Engine::Task<SessionPtr> authenticating = _client->AuthenticateGoogleAsync(
                playGames->Token().value_or(std::string()), std::nullopt, true, std::move(sessionVariables));
            SessionPtr session = co_await authenticating;
            if (!session)
            {
                Engine::Log::Error("AuthHandler Failed to authenticate with Google Play Games.");
                co_return FailedWith<SessionPtr>(
                    InvalidSessionException("[AuthHandler] Failed to authenticate with Google Play Games."));
            }
            co_return Response<SessionPtr>(session);
        }
        Engine::Task<SessionPtr> authenticating = _client->AuthenticateDeviceAsync(
            _platform.Device.UniqueIdentifier(), std::nullopt, true, std::move(sessionVariables));
        SessionPtr session = co_await authenticating;
        if (!session)
        {
            Engine::Log::Error("Failed to authenticate with device ID.");
            co_return FailedWith<SessionPtr>(
                InvalidSessionException("AuthHandler Failed to authenticate with device ID."));
        }
        co_return Response<SessionPtr>(session);
    }
    catch (...)
    {
        failure = std::current_exception();
    }
    Engine::Log::Error("{}", TextOf(failure));
    co_return Response<SessionPtr>(failure);
}

// Signs in at the provider first, because Login refuses a provider that is not authenticated, then
// logs in on the server and stores the result.
Engine::Task<Response<AuthHandler::SessionPtr>> AuthHandler::LoginAsync()
{
    auto keepAlive = weak_from_this().lock(); // lives until the call ends
    std::exception_ptr failure;
    try
    {
        Engine::Task<Response<>> signingIn = _authProvider->Authenticate();
        Response<> signIn = co_await signingIn;
        if (signIn.Failed())
            co_return FailedWith<SessionPtr>(InvalidSessionException("[AuthHandler] User login failed." +
                                                                     Engine::Exception::FullText(signIn.Exception())));
        Engine::Task<Response<SessionPtr>> loggingIn = Login(_authProvider, GetSessionVariables());
        Response<SessionPtr> login = co_await loggingIn;
        if (login.Failed())
            co_return Response<SessionPtr>(login.Exception());
        // The payload can be dereferenced here, since Login turns a null session into a failure
        // and that case has returned above.
        UpdateTokens(*login.Payload());
        SetProviderAuth(true);
        co_return login;
    }
    catch (...)
    {
        failure = std::current_exception();
    }
    co_return FailedWith<SessionPtr>(
        InvalidSessionException(fmt::format("[{0}] User login failed: {1}", "AuthHandler", TextOf(failure))));
}

// Has three outcomes: a session, null when the server refuses the stored login, or an exception.
// RestoreAsync depends on the difference, as null leads to a new login and an exception ends the
// restore.
Engine::Task<AuthHandler::SessionPtr> AuthHandler::AttemptRefreshAsync(SessionPtr session)
{
    auto keepAlive = weak_from_this().lock(); // lives until the call ends
    std::exception_ptr failure;
    try
    {
        Engine::Task<SessionPtr> refreshing = _client->SessionRefreshAsync(session, std::nullopt);
        SessionPtr fresh = co_await refreshing;
        co_return fresh;
    }
    catch (const Platform::ApiResponseException& error)
    {
        // For example, 401 gives null and so a new login, while 503 is logged and rethrown.
        // Exceptions of other types are not caught here and go straight to RestoreAsync.
        if (error.StatusCode() == 401 || error.StatusCode() == 404)
            co_return nullptr;
        failure = std::current_exception();
        Engine::Log::Error("[AuthHandler] Session restore failed: {}", TextOf(failure));
    }
    std::rethrow_exception(failure);
}

// Tries the cheapest way first: no stored tokens means a device login, an unexpired session is
// refreshed, and anything refused or expired leads to a new login. The device id matters only on
// the device paths.
Engine::Task<Response<AuthHandler::SessionPtr>> AuthHandler::RestoreAsync(std::string deviceId)
{
    auto keepAlive = weak_from_this().lock(); // lives until the call ends
    std::exception_ptr failure;
    try
    {
        std::string authToken = AuthToken();
        std::string refreshToken = RefreshToken();
        // Both must be empty to count as no stored login; a single remaining token still goes on
        // to the rebuild below. The provider flag is not looked at in this case.
        if (authToken.empty() && refreshToken.empty())
        {
            Engine::Task<Response<SessionPtr>> device = AuthenticateDeviceAsync(deviceId);
            co_return co_await device;
        }
        SessionPtr restored = Platform::GameServerSession::Restore(authToken, refreshToken);
        if (!restored)
            throw Engine::InvalidOperationException("The stored auth token is empty.");

        SessionPtr fresh;
        // An expired session skips the refresh, leaving fresh null, so it takes the same new-login
        // path as a refused one.
        if (!restored->IsExpired())
        {
            Engine::Task<SessionPtr> refreshing = AttemptRefreshAsync(restored);
            fresh = co_await refreshing;
        }
        // An expired login, or one the server no longer knows (refresh refused with 401 or
        // 404), is replaced by a new login, so the stored tokens do not lock the kit out.
        if (!fresh)
        {
            // The flag repeats the kind of the last login, so a player who came in through the
            // provider is not moved to the device login. Both calls store their own tokens and
            // flag, hence the direct return.
            if (ProviderAuth())
            {
                Engine::Task<Response<SessionPtr>> provider = LoginAsync();
                co_return co_await provider;
            }
            Engine::Task<Response<SessionPtr>> device = AuthenticateDeviceAsync(deviceId);
            co_return co_await device;
        }
        UpdateTokens(*fresh);
        // The refresh does not change the kind of login, so the flag stays as it is and the tokens
        // need this save of their own.
        _platform.Tokens.Save();
        co_return Response<SessionPtr>(fresh);
    }
    catch (...)
    {
        // A refresh that throws, say on a 503, ends here before any token was replaced, so a later
        // restore can try the same stored login again.
        failure = std::current_exception();
    }
    std::string text = TextOf(failure);
    Engine::Log::Error("[AuthHandler] Session restore failed: {}", text);
    co_return FailedWith<SessionPtr>(InvalidSessionException("[AuthHandler] Session restore failed." + text));
}

// The server logout comes first: if it throws, the stored tokens are kept and the failure is
// returned. The provider flag and the session variables are left alone either way.
Engine::Task<Response<>> AuthHandler::LogoutAsync(SessionPtr session)
{
    auto keepAlive = weak_from_this().lock(); // lives until the call ends
    std::exception_ptr failure;
    try
    {
        Engine::Task<> loggingOut = _client->SessionLogoutAsync(session);
        co_await loggingOut;
        _platform.Tokens.DeleteKey(AuthConstants::PLAYER_PREFS_AUTH_TOKEN);
        _platform.Tokens.DeleteKey(AuthConstants::PLAYER_PREFS_REFRESH_TOKEN);
        co_return Response<>();
    }
    catch (...)
    {
        failure = std::current_exception();
    }
    Engine::Log::Error("[AuthHandler] Logout failed: {}", TextOf(failure));
    co_return Response<>(failure);
}

} // namespace Zandori::Omnira::Authentication
