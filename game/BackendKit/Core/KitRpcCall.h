#pragma once
// One call of a live-ops API client, the way every such client makes it: the session test (no
// send without a session), then either an RPC through the client's RPC handler or a call made
// straight through the game-server client, and the failure texts: a failed RPC, or a direct call
// the server refused, gets the operation's own format ({0} the client's class id, {1} the
// operation, {2} the error as text); a missing or expired session, a cancellation, a server
// that did not answer and an answer that cannot be read get the kit's shared texts. Any other
// error is the caller's to see. Used by the API clients; main thread.

#include "BackendKit/Core/AuthenticationSystem/IAuthenticator.h"
#include "BackendKit/Core/IRpcHandler.h"
#include "BackendKit/Runtime/Exceptions/InvalidSessionException.h"
#include "BackendKit/Runtime/Exceptions/OmniraSystemException.h"
#include "engine/async/OperationCanceledException.h"
#include "engine/core/error/Exception.h"
#include "platform/gameserver/ApiResponseException.h"
#include "platform/gameserver/GameServerConnectionException.h"
#include "platform/gameserver/InvalidServerAnswerException.h"

#include <fmt/format.h>

#include <memory>
#include <string>
#include <type_traits>

namespace Zandori::Omnira::Core
{

class KitRpcCall
{
public:
    struct Names
    {
        const char* ClassId;
        const char* Method;
        // The operation's failure text (a failed RPC, or a direct call the server refused) with
        // {0} class id, {1} operation and {2} the error.
        const char* FailureFormat;
    };

    // Sends `payload` to `rpcId`, reading the reply as Reply (void reads nothing).
    template <typename Reply = void>
    static Engine::Task<Utility::Responses::Response<Reply>>
    Send(Names names, std::shared_ptr<AuthenticationSystem::IAuthenticator> authenticator,
         std::shared_ptr<IRpcHandler> handler, std::string rpcId, RpcPayload payload, Engine::CancellationToken ct)
    {
        using Result = Utility::Responses::Response<Reply>;
        std::exception_ptr failure;
        try
        {
            authenticator->GetSession();
            Result reply;
            if constexpr (std::is_void_v<Reply>)
            {
                Engine::Task<Result> sending = handler->SendRequest(std::move(rpcId), std::move(payload), ct);
                reply = co_await sending;
            }
            else
            {
                Engine::Task<Result> sending = handler->SendRequest<Reply>(std::move(rpcId), std::move(payload), ct);
                reply = co_await sending;
            }
            if (reply.Failed())
                co_return Result(Failure(names, names.FailureFormat, reply.Exception()));
            co_return reply;
        }
        catch (...)
        {
            failure = std::current_exception();
        }
        std::exception_ptr translated = Translate(names, failure);
        if (!translated)
            std::rethrow_exception(failure);
        co_return Result(translated);
    }

    // Runs `call(session)` with the authenticator's session: a call straight through the
    // game-server client, whose Task<Result> gives the result itself. A session, cancellation,
    // refusal, connection or answer error becomes a failed Result (names.FailureFormat is the
    // refusal's text); any other error is rethrown. `call` lives in this call's frame until the
    // result is in, so a coroutine lambda may use its captures.
    template <typename Result, typename Call>
    static Engine::Task<Result> Direct(Names names, std::shared_ptr<AuthenticationSystem::IAuthenticator> authenticator,
                                       Call call)
    {
        std::exception_ptr failure;
        try
        {
            AuthenticationSystem::IAuthenticator::SessionPtr session = authenticator->GetSession();
            Engine::Task<Result> calling = call(std::move(session));
            Result result = co_await calling;
            co_return result;
        }
        catch (...)
        {
            failure = std::current_exception();
        }
        std::exception_ptr translated = TranslateDirect(names, failure);
        if (!translated)
            std::rethrow_exception(failure);
        co_return Result(translated);
    }

    // The kit's text for a session or cancellation error, or null for any other error.
    static std::exception_ptr Translate(Names names, const std::exception_ptr& error)
    {
        try
        {
            std::rethrow_exception(error);
        }
        catch (const Runtime::Exceptions::InvalidSessionException&)
        {
            return Failure(names, "Session is invalid or expired for [{0}]. {1}: {2}", error);
        }
        catch (const Engine::OperationCanceledException&)
        {
            return Failure(names, "[{0}] {1} request was canceled: {2}", error);
        }
        catch (...)
        {
            return nullptr;
        }
    }

    // Translate's texts, and for a direct call also the refusal (names.FailureFormat), the
    // missing answer and the unreadable answer; null for any other error.
    static std::exception_ptr TranslateDirect(Names names, const std::exception_ptr& error)
    {
        if (std::exception_ptr translated = Translate(names, error))
            return translated;
        try
        {
            std::rethrow_exception(error);
        }
        catch (const Platform::ApiResponseException&)
        {
            return Failure(names, names.FailureFormat, error);
        }
        // A server that is down or too slow is a failed call like any other, not a crash of the caller.
        catch (const Platform::GameServerConnectionException&)
        {
            return Failure(names, "[{0}] {1} got no answer: {2}", error);
        }
        catch (const Platform::InvalidServerAnswerException&)
        {
            return Failure(names, "[{0}] {1} invalid server answer: {2}", error);
        }
        catch (...)
        {
            return nullptr;
        }
    }

    static std::exception_ptr Failure(Names names, const char* format, const std::exception_ptr& error)
    {
        return std::make_exception_ptr(Runtime::Exceptions::OmniraSystemException(
            fmt::format(fmt::runtime(format), names.ClassId, names.Method, Engine::Exception::FullText(error))));
    }
};

} // namespace Zandori::Omnira::Core
