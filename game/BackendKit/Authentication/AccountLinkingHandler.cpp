/*
 * Runs account linking as one chain: fetch the account, sign in at the provider, send the Google
 * token, read the account back, and only then unlink other devices. LinkAsync is the outer frame:
 * the inner steps answer expected refusals as failed responses and may throw for the rest, which
 * LinkAsync turns into a failed response. The linkage check follows the same pattern on its own.
 * Both judge a link by whether the account record's GoogleId is filled, read from the server
 * through the session handler or the client.
 */
#include "BackendKit/Authentication/AccountLinkingHandler.h"

#include "BackendKit/Authentication/AuthConstants.h"
#include "BackendKit/Authentication/Providers/PlayGamesAuthProvider.h"
#include "BackendKit/Core/ISessionHandler.h"
#include "engine/async/OperationCanceledException.h"
#include "engine/core/error/InvalidOperationException.h"
#include "engine/core/error/NotSupportedException.h"
#include "engine/storage/PreferenceStore.h"
#include "platform/gameserver/IDeviceIdentity.h"

namespace Zandori::Omnira::Authentication
{

using Utility::Responses::FailedWith;
using Utility::Responses::Response;

AccountLinkingHandler::AccountLinkingHandler(std::shared_ptr<Logger::ILogger> logger,
                                             std::shared_ptr<Platform::IGameServerClient> client,
                                             std::shared_ptr<Providers::IAuthProvider> authProvider,
                                             std::shared_ptr<Core::ISessionHandler> sessionHandler,
                                             Core::KitPlatform platform)
    : _logger(std::move(logger)), _client(std::move(client)), _authProvider(std::move(authProvider)),
      _sessionHandler(std::move(sessionHandler)), _platform(platform)
{
}

// Picks the linking path by the provider's dynamic type and is the exception boundary for it: the
// private steps may throw, callers of this method get a failed Response.
Engine::Task<Response<>> AccountLinkingHandler::LinkAsync(SessionPtr session, Engine::CancellationToken ct)
{
    auto keepAlive = weak_from_this().lock(); // lives until the call ends
    std::exception_ptr failure;
    try
    {
        auto playGames = std::dynamic_pointer_cast<Providers::PlayGamesAuthProvider>(_authProvider);
        if (!playGames)
            co_return FailedWith(Engine::NotSupportedException("Unsupported authentication provider for linking."));
        Engine::Task<Response<>> linking = HandlePlayGamesLinkingAsync(session, playGames, ct);
        co_return co_await linking;
    }
    catch (const Engine::OperationCanceledException& canceled)
    {
        // Cancellation gets its own exception of the same type, so a caller can still tell it from
        // other failures while the text says which operation was stopped.
        failure = std::make_exception_ptr(Engine::OperationCanceledException("Linking operation was canceled. " +
                                                                             Engine::Exception::FullText(canceled)));
    }
    catch (...)
    {
        failure = std::current_exception();
    }
    co_return Response<>(failure);
}

// Must run under LinkAsync, because missing account data, client errors and a failed device
// cleanup leave this coroutine as exceptions. The order matters: nothing on the server is changed
// by the client until the account was read and found unlinked and the provider has supplied a
// token.
Engine::Task<Response<>> AccountLinkingHandler::HandlePlayGamesLinkingAsync(
    SessionPtr session, std::shared_ptr<Providers::PlayGamesAuthProvider> provider, Engine::CancellationToken ct)
{
    auto keepAlive = weak_from_this().lock(); // lives until the call ends
    if (!session)
        co_return FailedWith(Engine::InvalidOperationException("Link failed: Active session is invalid or missing."));
    Engine::Task<Response<Core::ISessionHandler::AccountPtr>> fetching =
        _sessionHandler->GetFreshAccountAsync(session, ct);
    Response<Core::ISessionHandler::AccountPtr> current = co_await fetching;
    if (current.Failed())
        co_return FailedWith(Engine::Exception("Failed to fetch current account details before linking."));
    Engine::Task<Response<>> signingIn = provider->Authenticate();
    Response<> signIn = co_await signingIn;
    // The provider's own failure is passed on unchanged, so its reason reaches the caller of
    // LinkAsync.
    if (signIn.Failed())
        co_return signIn;
    if (!current.Payload() || !current.Payload()->UserRecord)
        throw Engine::Exception("Account or User is null.");
    // The id comes from the account fetched before the sign-in. A filled one ends the call here,
    // so an existing link is not replaced by a second Google account.
    const std::string googleId = current.Payload()->UserRecord->GoogleId;
    if (!googleId.empty())
        co_return FailedWith(Engine::Exception("The account is already linked to a Google account: " + googleId));
    // The token is read after Authenticate has succeeded; both an absent optional and an empty
    // string are refused before the server is called.
    if (!provider->Token() || provider->Token()->empty())
        co_return FailedWith(Engine::Exception("Google authentication token is null or empty."));
    Engine::Task<> linking = _client->LinkGoogleAsync(session, *provider->Token(), std::nullopt, ct);
    co_await linking;
    // The account is read again because the one fetched earlier predates the link. Its GoogleId is
    // the proof required before any device is removed; without it, devices could lose their login
    // to an account that has no Google login to replace it.
    Engine::Task<std::shared_ptr<Platform::GameServerAccount>> reading =
        _client->GetAccountAsync(session, std::nullopt, ct);
    std::shared_ptr<Platform::GameServerAccount> fresh = co_await reading;
    if (!fresh || !fresh->UserRecord)
        throw Engine::Exception("Account or User is null.");
    if (fresh->UserRecord->GoogleId.empty())
        co_return FailedWith(Engine::Exception("Google linking did not persist."));
    Engine::Task<> unlinking = UnlinkDevicesAsync(session, ct);
    co_await unlinking;
    co_return Response<>();
}

// Removes the account's devices except those matching this device, one after another. It reports
// by throwing, with the first error nested as the cause; devices unlinked before that error stay
// unlinked, and the Google link made earlier stays too.
Engine::Task<> AccountLinkingHandler::UnlinkDevicesAsync(SessionPtr session, Engine::CancellationToken ct)
{
    auto keepAlive = weak_from_this().lock(); // lives until the call ends
    std::exception_ptr failure;
    try
    {
        Engine::Task<Response<Core::ISessionHandler::AccountPtr>> fetching =
            _sessionHandler->GetFreshAccountAsync(session, ct);
        Response<Core::ISessionHandler::AccountPtr> account = co_await fetching;
        // This method returns no Response, so the failure inside the fetched one is rethrown to
        // reach the handler below and be wrapped like the others.
        if (account.Failed())
            std::rethrow_exception(account.Exception());
        if (!account.Payload())
            throw Engine::Exception("Account or User is null.");
        // This device keeps its id, so its guest login still finds the linked account.
        std::string ownId = _platform.Preferences.GetString(AuthConstants::PLAYER_PREFS_DEVICE_ID, "");
        std::string deviceIdentifier = _platform.Device.UniqueIdentifier();
        for (const Platform::GameServerAccount::Device& device : account.Payload()->Devices)
        {
            // Two ids count as this device: the stored one and the platform's identifier, which
            // AuthHandler uses for device logins when the provider is not the games service. With
            // devices A, B and C, stored id A and identifier B, only C is unlinked.
            if (device.Id == ownId || device.Id == deviceIdentifier)
                continue;
            Engine::Task<> unlinking = _client->UnlinkDeviceAsync(session, device.Id, std::nullopt, ct);
            co_await unlinking;
        }
        co_return;
    }
    catch (...)
    {
        failure = std::current_exception();
    }
    throw Engine::Exception("Failed to unlink devices after account linking.", failure);
}

// Answers true when the freshly fetched account carries a GoogleId, false when that field is
// empty. A failed Response means the question could not be answered and must not be read as "not
// linked". The account is fetched before the provider type is checked, so a fetch failure is the
// one reported when both apply.
Engine::Task<Response<bool>> AccountLinkingHandler::IsAccountLinkedAsync(SessionPtr session,
                                                                         Engine::CancellationToken ct)
{
    auto keepAlive = weak_from_this().lock(); // lives until the call ends
    std::exception_ptr failure;
    try
    {
        Engine::Task<Response<Core::ISessionHandler::AccountPtr>> fetching =
            _sessionHandler->GetFreshAccountAsync(session, ct);
        Response<Core::ISessionHandler::AccountPtr> account = co_await fetching;
        if (account.Failed())
            co_return FailedWith<bool>(Engine::Exception("Failed to retrieve current account data for linkage check."));
        if (!std::dynamic_pointer_cast<Providers::PlayGamesAuthProvider>(_authProvider))
            co_return FailedWith<bool>(
                Engine::Exception("Unsupported authentication provider for account linking check."));
        if (!account.Payload() || !account.Payload()->UserRecord)
            co_return FailedWith<bool>(Engine::Exception("Account or User is null."));
        co_return Response<bool>(!account.Payload()->UserRecord->GoogleId.empty());
    }
    catch (...)
    {
        failure = std::current_exception();
    }
    co_return Response<bool>(failure);
}

} // namespace Zandori::Omnira::Authentication
