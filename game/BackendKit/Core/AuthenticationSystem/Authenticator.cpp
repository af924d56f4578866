#include "BackendKit/Core/AuthenticationSystem/Authenticator.h"

#include "BackendKit/Logger/ILogger.h"
#include "BackendKit/Runtime/Exceptions/InvalidSessionException.h"
#include "engine/async/OperationCanceledException.h"
#include "engine/core/error/ArgumentNullException.h"
#include "engine/core/error/InvalidOperationException.h"

#include <fmt/format.h>

namespace Zandori::Omnira::Core::AuthenticationSystem
{

using Runtime::Exceptions::InvalidSessionException;
using Utility::Responses::FailedWith;
using Utility::Responses::Response;

namespace
{
// Cancellation that keeps its cause, so the caller's task ends cancelled with the reason attached.
class WrappedCancellation : public Engine::OperationCanceledException
{
public:
    WrappedCancellation(const std::string& message, std::exception_ptr inner)
        : Engine::OperationCanceledException(message), Inner(std::move(inner))
    {
    }
    std::exception_ptr Inner;
};
} // namespace

Authenticator::Authenticator(std::shared_ptr<ISessionHandler> sessionHandler, std::shared_ptr<Logger::ILogger> logger)
{
    if (!sessionHandler)
        throw Engine::ArgumentNullException("sessionHandler");
    if (!logger)
        throw Engine::ArgumentNullException("logger");
    _sessionHandler = std::move(sessionHandler);
    _logger = std::move(logger);
}

const Authenticator::AccountPtr& Authenticator::Account() const
{
    return _sessionHandler->Account();
}

Engine::Task<Response<>> Authenticator::SetSessionAsync(SessionPtr session)
{
    return _sessionHandler->SetSessionAsync(std::move(session));
}

Authenticator::SessionPtr Authenticator::TryGetSession()
{
    const SessionPtr& session = _sessionHandler->Session();
    if (session && !session->IsExpired())
        return session;
    _logger->Error(std::string("[") + SystemId + "] Could not refresh session.");
    return nullptr;
}

Authenticator::SessionPtr Authenticator::GetSession()
{
    SessionPtr session = TryGetSession();
    if (!session)
        throw InvalidSessionException(std::string("[") + SystemId + "] Session is invalid or expired.");
    return session;
}

Response<> Authenticator::SetSessionVariables(const SessionVariables* sessionVariables)
{
    return _sessionHandler->SetSessionVariables(sessionVariables);
}

Engine::Task<Response<>> Authenticator::RestoreSessionAsync(int maxRetries, std::chrono::milliseconds retryCooldown)
{
    if (maxRetries < 1)
        maxRetries = DefaultMaxRetries;
    if (retryCooldown == std::chrono::milliseconds::zero())
        retryCooldown = DefaultRetryCooldown;
    _sessionHandler->SetRetryConfiguration(maxRetries, retryCooldown);
    return _sessionHandler->AttemptRestoreSessionAsync();
}

Engine::Task<Response<>> Authenticator::AuthenticateAsync()
{
    auto keepAlive = weak_from_this().lock(); // lives until the call ends
    std::exception_ptr canceled;
    try
    {
        Engine::Task<Response<>> restoring = _sessionHandler->RestoreSessionAsync();
        Response<> restore = co_await restoring;
        if (restore.Failed())
            co_return restore;
        const SessionPtr& session = _sessionHandler->Session();
        if (!session || session->IsExpired())
            co_return FailedWith(
                Engine::InvalidOperationException(std::string("[") + SystemId + "] Session is invalid or expired."));
        co_return Response<>();
    }
    catch (const Engine::OperationCanceledException&)
    {
        canceled = std::current_exception();
    }
    throw WrappedCancellation(std::string("[") + SystemId +
                                  "] Failed to restore session: " + Engine::Exception::MessageOf(canceled),
                              canceled);
}

Engine::Task<Response<Authenticator::SessionPtr>> Authenticator::LoginAsync()
{
    auto keepAlive = weak_from_this().lock(); // lives until the call ends
    Engine::Task<Response<SessionPtr>> loggingIn = _sessionHandler->LoginAsync();
    Response<SessionPtr> login = co_await loggingIn;
    if (login.Failed())
    {
        _logger->Error(
            fmt::format("[{0}] Login failed: {1}", SystemId, Engine::Exception::FullText(login.Exception())));
        co_return Response<SessionPtr>(login.Exception());
    }
    co_return login;
}

Engine::Task<Response<>> Authenticator::LogoutAsync()
{
    auto keepAlive = weak_from_this().lock(); // lives until the call ends
    Engine::Task<Response<>> loggingOut = _sessionHandler->LogoutAsync();
    Response<> logout = co_await loggingOut;
    if (logout.Failed())
        _logger->Error(std::string("[") + SystemId +
                       "] Logout failed: " + Engine::Exception::MessageOf(logout.Exception()));
    co_return logout;
}

Engine::Task<Response<>> Authenticator::RefreshAccountAsync()
{
    return _sessionHandler->RefreshAccountAsync();
}

Engine::Task<Response<Authenticator::AccountPtr>> Authenticator::GetFreshAccountAsync(SessionPtr session,
                                                                                      Engine::CancellationToken ct)
{
    return _sessionHandler->GetFreshAccountAsync(std::move(session), ct);
}

} // namespace Zandori::Omnira::Core::AuthenticationSystem
