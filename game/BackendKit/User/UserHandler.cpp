/*
 * Reads the player's metadata from the cached account and writes changes back through an RPC. An
 * update passes through three steps: UpdateSessionVariablesAsync builds a request from the
 * session, UpdateMetadataAsync merges it with what GetMetadata reads, and the merged whole is
 * sent. Exceptions caught on the way are logged and returned as failed results, with the cause
 * kept as the inner exception.
 */
#include "BackendKit/User/UserHandler.h"

#include "BackendKit/Core/IRpcHandler.h"
#include "BackendKit/Core/ISessionHandler.h"
#include "BackendKit/Logger/ILogger.h"
#include "BackendKit/Runtime/Exceptions/InvalidSessionException.h"
#include "BackendKit/Runtime/Exceptions/OmniraSystemException.h"
#include "BackendKit/User/UserConstants.h"

#include <fmt/format.h>

namespace Zandori::Omnira::User
{

using Payloads::UserMetadata;
using Runtime::Exceptions::InvalidSessionException;
using Runtime::Exceptions::OmniraSystemException;
using Utility::Responses::FailedWith;
using Utility::Responses::Response;

UserHandler::UserHandler(std::shared_ptr<Logger::ILogger> logger, std::shared_ptr<Core::IRpcHandler> rpcHandler,
                         std::shared_ptr<Core::ISessionHandler> sessionHandler)
    : _logger(std::move(logger)), _sessionHandler(std::move(sessionHandler)), _rpcHandler(std::move(rpcHandler))
{
}

void UserHandler::LogFailure(const char* operation, const std::exception_ptr& error)
{
    _logger->Error(fmt::format("[{0}] {1} error : {2}", "UserHandler", operation, Engine::Exception::FullText(error)));
}

Response<UserMetadata> UserHandler::GetMetadata()
{
    try
    {
        const auto& account = _sessionHandler->Account();
        // A missing account or user record returns at once with a plain exception and no log line;
        // only errors thrown in this block reach the handler that logs.
        if (!account || !account->UserRecord)
            return FailedWith<UserMetadata>(Engine::Exception("Account or user is null"));
        // Parsed anew on each call; text that is not valid metadata throws and is handled below.
        return Response<UserMetadata>(UserMetadata::FromJsonText(account->UserRecord->Metadata));
    }
    catch (...)
    {
        std::exception_ptr error = std::current_exception();
        LogFailure("GetMetadata", error);
        return FailedWith<UserMetadata>(OmniraSystemException("[UserHandler] GetMetadata failed.", error));
    }
}

Engine::Task<Response<>> UserHandler::UpdateMetadataAsync(UserMetadata request)
{
    // The lock gives null, without throwing, when no shared_ptr owns this object; the caller must
    // then keep it alive itself.
    auto keepAlive = weak_from_this().lock(); // lives until the call ends
    std::exception_ptr failure;
    try
    {
        Response<UserMetadata> current = GetMetadata();
        // Sending without the stored values would replace them with defaults, so nothing is sent
        // when they cannot be read.
        if (current.Failed())
            co_return FailedWith(OmniraSystemException(
                "[UserHandler] UpdateMetadataAsync failed to get existing metadata.", current.Exception()));
        UserMetadata::Variables lastSession = current.Payload().LastSession.value_or(UserMetadata::Variables{});
        // Presence decides, not the value: a request holding false overrides a stored true.
        bool overrideFlag =
            request.Override.has_value() ? *request.Override : current.Payload().Override.value_or(false);
        // The list is replaced, not merged by key. With a=1, b=2 stored, a request of b=3 sends
        // only b=3, while an empty or absent list sends a=1, b=2 again.
        if (request.LastSession && !request.LastSession->empty())
            lastSession = *request.LastSession;
        UserMetadata metadata{overrideFlag, std::move(lastSession)};
        Engine::Task<Response<>> sending =
            _rpcHandler->SendRequest(UserConstants::UPDATE_METADATA, Core::RpcPayload::Of(metadata), {});
        Response<> sent = co_await sending;
        // A failed result from the RPC handler is passed on unchanged and is not logged here.
        co_return sent;
    }
    catch (...)
    {
        failure = std::current_exception();
    }
    LogFailure("UpdateMetadataAsync", failure);
    co_return FailedWith(OmniraSystemException("[UserHandler] UpdateMetadataAsync failed.", failure));
}

Engine::Task<Response<>> UserHandler::UpdateSessionVariablesAsync()
{
    auto keepAlive = weak_from_this().lock(); // lives until the call ends
    std::exception_ptr failure;
    try
    {
        const auto& session = _sessionHandler->Session();
        if (!session)
        {
            const char* text = "[UserHandler] Cannot update session variables: Session is null.";
            _logger->Warning(text);
            // Returned unwrapped, so that callers can recognise the exception type.
            co_return FailedWith(InvalidSessionException(text));
        }
        // The variables are copied into the request before the first suspension, so the session
        // reference is not used after it. The unset override makes UpdateMetadataAsync keep the
        // stored flag, or send false if there is none.
        UserMetadata request{std::nullopt, session->Vars()};
        Engine::Task<Response<>> updating = UpdateMetadataAsync(std::move(request));
        Response<> updated = co_await updating;
        co_return updated;
    }
    catch (...)
    {
        failure = std::current_exception();
    }
    LogFailure("UpdateSessionVariablesAsync", failure);
    co_return FailedWith(OmniraSystemException("[UserHandler] UpdateSessionVariablesAsync failed.", failure));
}

} // namespace Zandori::Omnira::User
