/*
 * Keeps the shown name in step with the current session and sends renames to the game server as
 * coroutines nobody awaits. Initialize subscribes to session changes, and each change cancels the
 * running work through one shared token source, replaces that source and adopts the new session. A
 * rename has two stages, the account update and then the metadata mark. The user id in
 * _nameChosenPendingFor links them, so an unfinished mark is resent from OnSessionChanged.
 * Construct must run before Initialize, because the stored pointers are used without checks.
 */
#include "Server/Services/UsernameService.h"

#include "BackendKit/Logger/ILogger.h"
#include "Server/Core/SessionManager.h"
#include "Server/Services/Server/UserMetadataService.h"

#include "engine/async/OperationCanceledException.h"
#include "engine/runtime/Runtime.h"
#include "platform/gameserver/ApiResponseException.h"
#include "platform/gameserver/IGameServerClient.h"

namespace
{
// Unobserved by design: the change reports through the service's events.
Engine::Task<> Unobserved(Engine::Task<> task)
{
    try
    {
        // Whatever the task throws ends here, including the cancellation that the coroutines below
        // rethrow, so a forgotten task never finishes with an exception.
        co_await task;
    }
    catch (...)
    {
    }
}
} // namespace

void UsernameService::Construct(Platform::IGameServerClient& client, Zandori::Omnira::Logger::ILogger& logger,
                                Skyvarn::Server::Core::SessionManager& sessionManager,
                                Skyvarn::Server::Services::UserMetadataService& userMetadataService,
                                Engine::Runtime& runtime)
{
    _client = &client;
    _logger = &logger;
    _sessionManager = &sessionManager;
    _userMetadataService = &userMetadataService;
    _runtime = &runtime;
}

void UsernameService::Initialize()
{
    // The default name stands until a session supplies one.
    _username = DEFAULT_NAME;
    _sessionChange = _sessionManager->OnSessionChange.Subscribe([this] { OnSessionChanged(); });
    // Called by hand once, because a session opened before the subscription raises no event for
    // this service.
    OnSessionChanged();
}

void UsernameService::Dispose()
{
    // Unsubscribing comes first, so no later session change can create a new token source after
    // the last one is cancelled.
    _sessionManager->OnSessionChange.Unsubscribe(_sessionChange);
    CancelTokenSource();
}

void UsernameService::CreateTokenSource()
{
    // Linked to the application's exit token, so work started with this source stops on a session
    // change or on exit, whichever comes first.
    _cancellationTokenSource = std::make_unique<Engine::CancellationTokenSource>(
        Engine::CancellationTokenSource::CreateLinkedTokenSource(_runtime->ApplicationExitToken()));
}

void UsernameService::CancelTokenSource()
{
    // Cancelled before it is released, since dropping the source alone would not tell the running
    // coroutines to stop. With no source this does nothing, so repeated calls are harmless.
    if (_cancellationTokenSource)
        _cancellationTokenSource->Cancel();
    _cancellationTokenSource.reset();
}

void UsernameService::OnSessionChanged()
{
    // The old source is cancelled before the new one exists, so work for the previous session
    // stops while work started below gets a fresh token.
    CancelTokenSource();
    CreateTokenSource();
    _session = _sessionManager->Session();
    // When the session goes away the last known name stays; it does not fall back to the default.
    if (_session)
        _username = _session->Username();
    // The mark is resent only to the user it belongs to. If it is pending for user A and B signs
    // in, nothing is sent and the id is kept until A returns.
    if (_session && !_nameChosenPendingFor.empty() && _session->UserId() == _nameChosenPendingFor)
    {
        Engine::Task<> marking = MarkNameChosenAsync(_cancellationTokenSource->Token());
        Engine::Task<> unobserved = Unobserved(std::move(marking));
        unobserved.Forget();
    }
}

Engine::Task<> UsernameService::MarkNameChosenAsync(Engine::CancellationToken cancellationToken)
{
    std::exception_ptr unmarked;
    try
    {
        Engine::Task<> marking = _userMetadataService->UpdateMetadata({true}, cancellationToken);
        co_await marking;
        // Cleared only after the update succeeds; a cancelled or failed attempt keeps the id for
        // the next session.
        _nameChosenPendingFor.clear();
    }
    catch (const Engine::OperationCanceledException&)
    {
        throw;
    }
    catch (...)
    {
        unmarked = std::current_exception();
    }
    if (unmarked)
        LogMarkFailure(unmarked);
}

void UsernameService::LogMarkFailure(std::exception_ptr failure)
{
    // An exception_ptr has no readable message, so it is rethrown here to reach what(). Exceptions
    // not derived from std::exception are dropped without a log line.
    try
    {
        std::rethrow_exception(failure);
    }
    catch (const std::exception& error)
    {
        _logger->Error(std::string("[UsernameService] The chosen name was not marked in the metadata: ") +
                       error.what());
    }
    catch (...)
    {
    }
}

void UsernameService::RequestChangeUserName(bool force)
{
    if (!force)
    {
        // The flag has three states: without a value the answer is not known yet and nothing is
        // asked, true means a name was chosen, and only false raises the request.
        const std::optional<bool>& chosen = _userMetadataService->Metadata().CustomUserName;
        if (!chosen.has_value() || *chosen)
            return;
    }
    OnRequestChangeUserName.Invoke();
}

void UsernameService::ChangeUserName(const std::string& newUserName)
{
    // Before Initialize and after Dispose there is no source, so the change runs with a default
    // token that session changes do not cancel.
    Engine::CancellationToken token =
        _cancellationTokenSource ? _cancellationTokenSource->Token() : Engine::CancellationToken();
    Engine::Task<> changing = ChangeUserNameAsync(newUserName, token);
    Engine::Task<> unobserved = Unobserved(std::move(changing));
    unobserved.Forget();
}

// Takes the name by value, because the coroutine can outlive the string behind the reference given
// to ChangeUserName.
Engine::Task<> UsernameService::ChangeUserNameAsync(std::string username, Engine::CancellationToken cancellationToken)
{
    bool accepted = false;
    try
    {
        Engine::Task<> renaming = _client->UpdateAccountAsync(_session, username, std::nullopt, cancellationToken);
        co_await renaming;
        // The server has the new name from here on: show it whatever happens to the rest.
        accepted = true;
        _username = username;
        // Until the metadata says so the first-name pick would ask again: a mark that does not get through
        // (cancelled by a session change, or failed) is sent again with the player's next session.
        _nameChosenPendingFor = _session ? _session->UserId() : std::string();
        std::exception_ptr unmarked;
        // The inner try keeps a failed mark away from the outer handlers, which would report a
        // failed rename although the server has accepted the name.
        try
        {
            Engine::Task<> marking = _userMetadataService->UpdateMetadata({true}, cancellationToken);
            co_await marking;
            _nameChosenPendingFor.clear();
        }
        catch (const Engine::OperationCanceledException&)
        {
            throw;
        }
        catch (...)
        {
            unmarked = std::current_exception();
        }
        if (unmarked)
            LogMarkFailure(unmarked);
        // Raised once the mark has finished, whether it succeeded or failed.
        OnUsernameChanged.Invoke();
        co_return;
    }
    catch (const Engine::OperationCanceledException&)
    {
        // Tells the two stages apart: a cancel during the mark still announces the new name, while
        // a cancel during the account update raises no event.
        if (accepted)
            OnUsernameChanged.Invoke();
        throw;
    }
    catch (const Platform::ApiResponseException& refused)
    {
        std::string message = refused.what();
        // The reason is recognised by the exact message text, so any other wording is reported as
        // Other.
        bool taken = message == "Username is already in use." || message == "Username already exists.";
        OnUsernameChangeFailed.Invoke(taken ? UsernameChangeFailReason::AlreadyExists
                                            : UsernameChangeFailReason::Other);
    }
    catch (const std::exception& error)
    {
        OnUsernameChangeFailed.Invoke(UsernameChangeFailReason::Other);
        _logger->Error(std::string("[UsernameService] ChangeUserNameAsync. Exception: ") + error.what());
    }
}
