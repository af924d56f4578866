#include "BackendKit/Core/Systems/SurveySystem/SurveyApiClient.h"

#include "BackendKit/Core/AuthenticationSystem/IAuthenticator.h"
#include "BackendKit/Core/Systems/SurveySystem/Responses/GenerateUrlResponse.h"
#include "BackendKit/Runtime/Exceptions/OmniraSystemException.h"
#include "engine/core/error/ArgumentNullException.h"
#include "engine/core/error/FormatException.h"
#include "engine/serialization/Base64.h"
#include "engine/web/UrlEscape.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace Zandori::Omnira::Core::Systems::SurveySystem
{

using Utility::Responses::FailedWith;
using Utility::Responses::Response;

SurveyApiClient::SurveyApiClient(std::shared_ptr<AuthenticationSystem::IAuthenticator> authenticator, std::string host,
                                 std::string apiKey, Engine::Runtime& runtime)
    : _httpClient(runtime, host, apiKey)
{
    if (!authenticator)
        throw Engine::ArgumentNullException("authenticator");
    _authenticator = std::move(authenticator);
    _host = std::move(host);
    _apiKey = std::move(apiKey);
}

Engine::HttpRequest SurveyApiClient::CreateSurveyRequest(const Requests::GetSurveysRequest& request)
{
    nlohmann::ordered_json context;
    context["game"] = request.Game();
    context["external_id"] = request.ExternalId();
    // Base64 leaves only "+", "/" and "=" to escape for the query.
    std::string encoded = Engine::UrlEscape::Component(Engine::Base64::Encode(context.dump()));
    return Engine::HttpRequest::Get(std::string(OMNIRA_VERSION) + "/surveys?context=" + encoded);
}

Response<std::string> SurveyApiClient::GetHttpResponseContent(const Engine::HttpResponse& reply)
{
    return WebApi::WebApiTransport::GetHttpResponseContent(reply, ClassId);
}

std::exception_ptr SurveyApiClient::CreateSystemException(const std::string& methodName,
                                                          const std::exception_ptr& exception)
{
    return WebApi::WebApiTransport::CancelledFailure(ClassId, methodName, exception);
}

Response<std::vector<Models::SurveyPayload>> SurveyApiClient::ParseAndValidateSurveys(const std::string& content)
{
    size_t first = content.find_first_not_of(" \t\r\n\f\v");
    char lead = first == std::string::npos ? '\0' : content[first];
    std::optional<std::vector<Models::SurveyPayload>> surveys;
    if (lead == '{' || lead == '[')
    {
        nlohmann::json json = nlohmann::json::parse(content, nullptr, false);
        if (json.is_discarded())
            throw Engine::FormatException("The survey reply is not JSON.");
        if (lead == '[')
            surveys = Models::SurveyPayload::ListFromJson(json);
        else if (auto data = json.find("data"); data != json.end() && data->is_array())
            surveys = Models::SurveyPayload::ListFromJson(*data);
    }
    // No surveys on offer is an answer like any other, not a failure.
    if (!surveys)
        return FailedWith<std::vector<Models::SurveyPayload>>(Runtime::Exceptions::OmniraSystemException(
            fmt::format("[{}] ParseAndValidateSurveys returned null or empty payload.", ClassId)));
    return Response<std::vector<Models::SurveyPayload>>(std::move(*surveys));
}

ISurveyApiClient::Result<std::vector<Models::SurveyPayload>>
SurveyApiClient::GetSurveysAsync(Requests::GetSurveysRequest request, Engine::CancellationToken ct)
{
    auto keepAlive = shared_from_this(); // lives until the call ends
    using List = std::vector<Models::SurveyPayload>;
    constexpr const char* method = "GetSurveysAsync";
    std::exception_ptr failure;
    try
    {
        _authenticator->GetSession();
        Engine::HttpRequest get = CreateSurveyRequest(request);
        Engine::Task<Engine::HttpResponse> sending = _httpClient.SendWithKey(std::move(get), ct);
        Engine::HttpResponse reply = co_await sending;
        Response<std::string> text = GetHttpResponseContent(reply);
        if (text.Failed())
            co_return Response<List>(text.Exception());
        co_return ParseAndValidateSurveys(text.Payload());
    }
    catch (...)
    {
        failure = std::current_exception();
    }
    co_return Response<List>(WebApi::WebApiTransport::Failure(failure, ClassId, method));
}

ISurveyApiClient::Result<std::string>
SurveyApiClient::GenerateSurveyUrlAsync(Requests::GenerateSurveyUrlRequest request, Engine::CancellationToken ct)
{
    auto keepAlive = shared_from_this(); // lives until the call ends
    constexpr const char* method = "GenerateSurveyUrlAsync";
    std::exception_ptr failure;
    try
    {
        _authenticator->GetSession();
        Engine::HttpRequest post = Engine::HttpRequest::PostJson(SURVEY_URL_PATH, request.Payload().ToJsonText());
        Engine::Task<Engine::HttpResponse> sending = _httpClient.SendWithKey(std::move(post), ct);
        Engine::HttpResponse reply = co_await sending;
        Response<std::string> text = GetHttpResponseContent(reply);
        if (text.Failed())
            co_return text;
        Responses::GenerateUrlResponse link = Responses::GenerateUrlResponse::FromText(text.Payload());
        if (!link.Url || link.Url->empty())
            co_return FailedWith<std::string>(Runtime::Exceptions::OmniraSystemException(
                fmt::format("[{}] GenerateSurveyUrlAsync returned null or empty URL.", ClassId)));
        co_return Response<std::string>(std::move(*link.Url));
    }
    catch (...)
    {
        failure = std::current_exception();
    }
    co_return Response<std::string>(WebApi::WebApiTransport::Failure(failure, ClassId, method));
}

} // namespace Zandori::Omnira::Core::Systems::SurveySystem
