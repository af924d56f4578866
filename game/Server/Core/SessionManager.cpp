/*
 * Keeps the session and account that AuthManager announces and passes the news on. In a login the
 * account arrives first and is only stored; the session follows, starts the socket and sends the
 * stored account through OnAccountUpdate again, which then releases the metadata update. Construct
 * must run before Initialize, which creates the cancellation source those updates depend on.
 */
#include "Server/Core/SessionManager.h"

#include "Server/Core/AuthManager.h"

#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "platform/gameserver/GameServerSocket.h"

namespace Skyvarn::Server::Core
{

void SessionManager::Construct(Auth::AuthManager& authManager, Platform::GameServerSocket& socket,
                               Engine::Runtime& runtime)
{
    _authManager = &authManager;
    _socket = &socket;
    _runtime = &runtime;
}

void SessionManager::Initialize()
{
    _logout = _authManager->OnLogout.Subscribe([this] { Logout(); });
    _accountUpdate = _authManager->OnAccountUpdate.Subscribe([this](AccountPtr account) { OnAccountUpdate(account); });
    _sessionChange = _authManager->OnSessionChange.Subscribe([this](SessionPtr session) { OnSessionChanged(session); });
    // Linked to application exit, so a metadata update is cancelled by quitting as well as by
    // Dispose.
    _cancellationTokenSource = std::make_unique<Engine::CancellationTokenSource>(
        Engine::CancellationTokenSource::CreateLinkedTokenSource(_runtime->ApplicationExitToken()));
}

void SessionManager::Dispose()
{
    _authManager->OnLogout.Unsubscribe(_logout);
    _authManager->OnAccountUpdate.Unsubscribe(_accountUpdate);
    _authManager->OnSessionChange.Unsubscribe(_sessionChange);
    if (_cancellationTokenSource)
        _cancellationTokenSource->Cancel();
    _cancellationTokenSource.reset();
}

// Clears local state only; it does not log out on the server.
void SessionManager::Logout()
{
    _session.reset();
    _account.reset();
    _metadataDue = false;
    // The socket belongs to the session that ended.
    _socket->Close();
}

void SessionManager::ClearSession()
{
    Logout();
}

void SessionManager::OnSessionChanged(SessionPtr session)
{
    _session = std::move(session);
    _metadataDue = true;
    // Started but not awaited, so subscribers told next cannot count on an open socket.
    ConnectSocket();
    // A service that fails on the news must not cost the others the metadata update.
    try
    {
        OnSessionChange.Invoke();
    }
    catch (const std::exception& error)
    {
        Engine::Log::Error("[SessionManager] A session subscriber failed: {}", error.what());
    }
    // The argument is a copy of the pointer, so moving it back into _account keeps the same
    // account.
    OnAccountUpdate(_account);
}

void SessionManager::OnAccountUpdate(AccountPtr account)
{
    _account = std::move(account);
    if (!_account || !_session || !_cancellationTokenSource || !_metadataDue)
        return;
    // Cleared before the event, so an account update raised by a subscriber cannot start a second
    // one.
    _metadataDue = false;
    OnMetadataUpdateDue.Invoke(_cancellationTokenSource->Token());
}

void SessionManager::ConnectSocket()
{
    Engine::Task<> connecting = _socket->ConnectAsync(_session, true, CONNECT_TIMEOUT, "en");
    // Connect holds the task as its parameter until it ends and catches its standard exceptions,
    // as nobody awaits the result.
    Connect(connecting).Forget();
}

Engine::Task<> SessionManager::Connect(Engine::Task<> connecting)
{
    // Online play goes on without the socket; say why it is missing, once per attempt.
    try
    {
        co_await connecting;
    }
    catch (const std::exception& error)
    {
        Engine::Log::Warning("[SessionManager] The realtime socket did not connect: {}", error.what());
    }
}

} // namespace Skyvarn::Server::Core
