#pragma once
// One RPC of a live-ops API client, the way every such client makes it: the session test (no
// send without a session), the send through the client's RPC handler, and the failure texts:
// a failed send gets the operation's own format ({0} the client's class id, {1} the operation,
// {2} the error as text), a missing or expired session and a cancellation get the kit's shared
// texts. Any other error is the caller's to see. Used by the API clients; main thread.

#include "BackendKit/Core/AuthenticationSystem/IAuthenticator.h"
#include "BackendKit/Core/IRpcHandler.h"
#include "BackendKit/Runtime/Exceptions/InvalidSessionException.h"
#include "BackendKit/Runtime/Exceptions/OmniraSystemException.h"
#include "engine/async/OperationCanceledException.h"
#include "engine/core/error/Exception.h"

#include <fmt/format.h>

#include <memory>
#include <string>

namespace Zandori::Omnira::Core
{

class KitRpcCall
{
public:
    struct Names
    {
        const char* ClassId;
        const char* Method;
        // The operation's failure text with {0} class id, {1} operation and {2} the error.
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

    static std::exception_ptr Failure(Names names, const char* format, const std::exception_ptr& error)
    {
        return std::make_exception_ptr(Runtime::Exceptions::OmniraSystemException(
            fmt::format(fmt::runtime(format), names.ClassId, names.Method, Engine::Exception::FullText(error))));
    }
};

} // namespace Zandori::Omnira::Core
