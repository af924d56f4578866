#include "BackendKit/Core/Systems/SupportSystem/SupportApiClient.h"

#include "BackendKit/Core/AuthenticationSystem/IAuthenticator.h"
#include "BackendKit/Core/Systems/SupportSystem/Responses/GenerateUrlResponse.h"
#include "BackendKit/Runtime/Exceptions/OmniraSystemException.h"
#include "engine/core/error/ArgumentNullException.h"

#include <fmt/format.h>

namespace Zandori::Omnira::Core::Systems::SupportSystem
{

using Utility::Responses::FailedWith;
using Utility::Responses::Response;

SupportApiClient::SupportApiClient(std::shared_ptr<AuthenticationSystem::IAuthenticator> authenticator,
                                   std::string host, const std::string& apiKey, Engine::Runtime& runtime)
    : _httpClient(runtime, std::move(host), apiKey)
{
    if (!authenticator)
        throw Engine::ArgumentNullException("authenticator");
    _authenticator = std::move(authenticator);
}

Response<std::string> SupportApiClient::GetHttpResponseContent(const Engine::HttpResponse& reply)
{
    return WebApi::WebApiTransport::GetHttpResponseContent(reply, ClassId);
}

std::exception_ptr SupportApiClient::CreateSystemException(const std::string& methodName,
                                                           const std::exception_ptr& exception)
{
    return WebApi::WebApiTransport::CancelledFailure(ClassId, methodName, exception);
}

Engine::Task<Response<std::string>>
SupportApiClient::GenerateHelpRequestUrlAsync(Requests::GenerateHelpRequestUrlRequest request,
                                              Engine::CancellationToken ct)
{
    auto keepAlive = shared_from_this(); // lives until the call ends
    constexpr const char* method = "GenerateHelpRequestUrlAsync";
    std::exception_ptr failure;
    try
    {
        _authenticator->GetSession();
        Engine::HttpRequest post = Engine::HttpRequest::PostJson(HELP_REQUEST_PATH, request.Payload().ToJsonText());
        Engine::Task<Engine::HttpResponse> sending = _httpClient.SendWithKey(std::move(post), ct);
        Engine::HttpResponse reply = co_await sending;
        Response<std::string> text = GetHttpResponseContent(reply);
        if (text.Failed())
            co_return text;
        Responses::GenerateUrlResponse link = Responses::GenerateUrlResponse::FromText(text.Payload());
        if (!link.Url || link.Url->empty())
            co_return FailedWith<std::string>(Runtime::Exceptions::OmniraSystemException(
                fmt::format("[{}] GenerateHelpRequestUrlAsync returned null or empty URL.", ClassId)));
        co_return Response<std::string>(std::move(*link.Url));
    }
    catch (...)
    {
        failure = std::current_exception();
    }
    co_return Response<std::string>(WebApi::WebApiTransport::Failure(failure, ClassId, method));
}

} // namespace Zandori::Omnira::Core::Systems::SupportSystem
