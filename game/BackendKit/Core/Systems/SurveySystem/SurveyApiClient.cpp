/*
 * Turns the two survey calls into web API requests and the list reply into payloads. Each call
 * hands its work to the WebApiClient base under its own name: the list call brings a request
 * builder and a parser, the link call a path and a reply type. The builder and the parser are
 * static and depend only on their arguments.
 */
#include "BackendKit/Core/Systems/SurveySystem/SurveyApiClient.h"

#include "BackendKit/Core/Systems/SurveySystem/Responses/GenerateUrlResponse.h"
#include "BackendKit/Runtime/Exceptions/OmniraSystemException.h"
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
    : WebApiClient(ClassId, std::move(authenticator), std::move(host), apiKey, runtime)
{
}

Engine::HttpRequest SurveyApiClient::CreateSurveyRequest(const Requests::GetSurveysRequest& request)
{
    // Ordered, so "game" is written before "external_id". A game "a" and external id "b" give 30
    // bytes of JSON, which Base64 turns into 40 characters without padding.
    nlohmann::ordered_json context;
    context["game"] = request.Game();
    context["external_id"] = request.ExternalId();
    // Base64 leaves only "+", "/" and "=" to escape for the query.
    std::string encoded = Engine::UrlEscape::Component(Engine::Base64::Encode(context.dump()));
    return Engine::HttpRequest::Get(std::string(OMNIRA_VERSION) + "/surveys?context=" + encoded);
}

Response<std::vector<Models::SurveyPayload>> SurveyApiClient::ParseAndValidateSurveys(const std::string& content)
{
    // The first non-blank character picks the shape. An empty or blank reply has none, gets '\0'
    // and ends in the failed result below without being parsed.
    size_t first = content.find_first_not_of(" \t\r\n\f\v");
    char lead = first == std::string::npos ? '\0' : content[first];
    std::optional<std::vector<Models::SurveyPayload>> surveys;
    if (lead == '{' || lead == '[')
    {
        nlohmann::json json = nlohmann::json::parse(content, nullptr, false);
        // Broken JSON throws, whereas valid JSON of another shape, such as {"data": null}, leaves
        // surveys unset and returns a failed Response.
        if (json.is_discarded())
            throw Engine::FormatException("The survey reply is not JSON.");
        // Both [] and {"data": []} set an empty vector; the optional is what tells an empty list
        // from no list.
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
    // The closure owns the request, because the parameter is gone once this method returns. The
    // URL is built when the closure runs.
    auto get = [request = std::move(request), ct](WebApi::WebApiTransport& transport)
    { return transport.SendWithKey(CreateSurveyRequest(request), ct); };
    return Call<std::vector<Models::SurveyPayload>>("GetSurveysAsync", std::move(get), &ParseAndValidateSurveys);
}

ISurveyApiClient::Result<std::string>
SurveyApiClient::GenerateSurveyUrlAsync(Requests::GenerateSurveyUrlRequest request, Engine::CancellationToken ct)
{
    return PostForLink<Responses::GenerateUrlResponse>("GenerateSurveyUrlAsync", SURVEY_URL_PATH, std::move(request),
                                                       ct);
}

} // namespace Zandori::Omnira::Core::Systems::SurveySystem
