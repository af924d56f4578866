#include "BackendKit/Core/Systems/PromotionSystem/PromotionApiClient.h"

#include "BackendKit/Core/AuthenticationSystem/IAuthenticator.h"
#include "BackendKit/Core/RpcHandler.h"
#include "BackendKit/Runtime/Exceptions/InvalidSessionException.h"
#include "BackendKit/Runtime/Exceptions/OmniraSystemException.h"
#include "engine/async/OperationCanceledException.h"
#include "engine/core/error/ArgumentNullException.h"

#include <fmt/format.h>

namespace Zandori::Omnira::Core::Systems::PromotionSystem
{

using Runtime::Exceptions::InvalidSessionException;
using Runtime::Exceptions::OmniraSystemException;
using Utility::Responses::FailedWith;
using Utility::Responses::Response;

PromotionApiClient::PromotionApiClient(std::shared_ptr<Logger::ILogger> logger,
                                       std::shared_ptr<Platform::IGameServerClient> client,
                                       std::shared_ptr<AuthenticationSystem::IAuthenticator> authenticator)
{
    if (!logger)
        throw Engine::ArgumentNullException("logger");
    if (!client)
        throw Engine::ArgumentNullException("client");
    if (!authenticator)
        throw Engine::ArgumentNullException("authenticator");
    _logger = std::move(logger);
    _client = std::move(client);
    _authenticator = std::move(authenticator);
    _rpcHandler = std::make_shared<RpcHandler>(_logger, _client, _authenticator);
}

std::exception_ptr PromotionApiClient::CreateSystemException(const std::string& methodName,
                                                             const std::exception_ptr& exception)
{
    return std::make_exception_ptr(OmniraSystemException(fmt::format(
        "[{0}] {1} request was canceled: {2}", ClassId, methodName, Engine::Exception::FullText(exception))));
}

namespace
{
// The session and cancellation failures of a call, or null for any other error (which the
// caller rethrows).
std::exception_ptr Translate(const std::exception_ptr& error, const char* method)
{
    try
    {
        std::rethrow_exception(error);
    }
    catch (const InvalidSessionException&)
    {
        return std::make_exception_ptr(OmniraSystemException(
            fmt::format("Session is invalid or expired for [{0}]. {1}: {2}", PromotionApiClient::ClassId, method,
                        Engine::Exception::FullText(error))));
    }
    catch (const Engine::OperationCanceledException&)
    {
        return PromotionApiClient::CreateSystemException(method, error);
    }
    catch (...)
    {
        return nullptr;
    }
}
} // namespace

Engine::Task<Response<Models::PromotionRewardPayload>>
PromotionApiClient::RedeemCodeAsync(Requests::RedeemPromotionCodeRequest request, Engine::CancellationToken ct)
{
    auto keepAlive = shared_from_this(); // lives until the call ends
    constexpr const char* method = "RedeemCodeAsync";
    using Reply = Models::PromotionRewardPayload;
    std::exception_ptr failure;
    try
    {
        _authenticator->GetSession();
        Engine::Task<Response<Reply>> sending =
            _rpcHandler->SendRequest<Reply>(PROMOTION_RPC_ID, RpcPayload::Of(std::move(request)), ct);
        Response<Reply> reply = co_await sending;
        if (reply.Failed())
            co_return FailedWith<Reply>(
                OmniraSystemException(fmt::format("{0} Failed to redeem provided promotion code: {1}", method,
                                                  Engine::Exception::FullText(reply.Exception()))));
        co_return reply;
    }
    catch (...)
    {
        failure = std::current_exception();
    }
    std::exception_ptr translated = Translate(failure, method);
    if (!translated)
        std::rethrow_exception(failure);
    co_return Response<Reply>(translated);
}

Engine::Task<Response<>> PromotionApiClient::UpdateCreatorCodeAsync(Requests::UpdateCreatorCodeRequest request,
                                                                    Engine::CancellationToken ct)
{
    auto keepAlive = shared_from_this(); // lives until the call ends
    constexpr const char* method = "UpdateCreatorCodeAsync";
    std::exception_ptr failure;
    try
    {
        _authenticator->GetSession();
        Engine::Task<Response<>> sending =
            _rpcHandler->SendRequest(PROMOTION_RPC_ID, RpcPayload::Of(std::move(request)), ct);
        Response<> reply = co_await sending;
        if (reply.Failed())
            co_return FailedWith<>(OmniraSystemException(fmt::format("{0} Failed update the creator code: {1}", method,
                                                                     Engine::Exception::FullText(reply.Exception()))));
        co_return reply;
    }
    catch (...)
    {
        failure = std::current_exception();
    }
    std::exception_ptr translated = Translate(failure, method);
    if (!translated)
        std::rethrow_exception(failure);
    co_return Response<>(translated);
}

} // namespace Zandori::Omnira::Core::Systems::PromotionSystem
