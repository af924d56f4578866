#include "BackendKit/Core/Systems/PersonalizerSystem/PersonalizerApiClient.h"

#include "BackendKit/Core/AuthenticationSystem/IAuthenticator.h"
#include "BackendKit/Core/RpcHandler.h"
#include "BackendKit/Runtime/Exceptions/InvalidSessionException.h"
#include "BackendKit/Runtime/Exceptions/OmniraSystemException.h"
#include "engine/async/OperationCanceledException.h"
#include "engine/core/error/ArgumentNullException.h"

#include <fmt/format.h>

namespace Zandori::Omnira::Core::Systems::PersonalizerSystem
{

using Runtime::Exceptions::InvalidSessionException;
using Runtime::Exceptions::OmniraSystemException;
using Utility::Responses::FailedWith;
using Utility::Responses::Response;

PersonalizerApiClient::PersonalizerApiClient(std::shared_ptr<Platform::IGameServerClient> client,
                                             std::shared_ptr<AuthenticationSystem::IAuthenticator> authenticator,
                                             std::shared_ptr<Logger::ILogger> logger)
{
    if (!client)
        throw Engine::ArgumentNullException("client");
    if (!authenticator)
        throw Engine::ArgumentNullException("authenticator");
    if (!logger)
        throw Engine::ArgumentNullException("logger");
    _client = std::move(client);
    _authenticator = std::move(authenticator);
    _logger = std::move(logger);
    _rpcHandler = std::make_shared<RpcHandler>(_logger, _client, _authenticator);
}

std::exception_ptr PersonalizerApiClient::CreateSystemException(const std::string& methodName,
                                                                const std::exception_ptr& exception)
{
    return std::make_exception_ptr(OmniraSystemException(fmt::format(
        "[{0}] {1} request was canceled: {2}", ClassId, methodName, Engine::Exception::FullText(exception))));
}

Engine::Task<Response<nlohmann::ordered_json>>
PersonalizerApiClient::GetPersonalizerConfigAsync(Requests::GetPersonalizerConfigRequest request,
                                                  Engine::CancellationToken ct)
{
    auto keepAlive = shared_from_this(); // lives until the call ends
    constexpr const char* method = "GetPersonalizerConfigAsync";
    using Reply = nlohmann::ordered_json;
    std::exception_ptr failure;
    try
    {
        _authenticator->GetSession();
        Engine::Task<Response<Reply>> sending =
            _rpcHandler->SendRequest<Reply>(PERSONALIZER_GET_CONFIG_RPC, RpcPayload::Of(std::move(request)), ct);
        Response<Reply> reply = co_await sending;
        if (reply.Failed())
            co_return FailedWith<Reply>(
                OmniraSystemException(fmt::format("[{0}] {1} Failed to retrieve Personalizer configuration. {2}",
                                                  ClassId, method, Engine::Exception::FullText(reply.Exception()))));
        co_return reply;
    }
    catch (const InvalidSessionException&)
    {
        failure = std::make_exception_ptr(
            OmniraSystemException(fmt::format("Session is invalid or expired for [{0}]. {1}: {2}", ClassId, method,
                                              Engine::Exception::FullText(std::current_exception()))));
    }
    catch (const Engine::OperationCanceledException&)
    {
        failure = CreateSystemException(method, std::current_exception());
    }
    co_return Response<Reply>(failure);
}

} // namespace Zandori::Omnira::Core::Systems::PersonalizerSystem
