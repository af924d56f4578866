#pragma once
// The survey calls: the list asks with the game and external id as a Base64 JSON context in the
// query, the link posts the caller's facts; both go with the bearer key to the configured https
// host after the session test (nothing is sent without one). One attempt; every failure becomes
// a failed result with the web API's texts; writes no log lines. Owned by the survey system;
// main thread.

#include "BackendKit/Core/Systems/SurveySystem/ISurveyApiClient.h"
#include "BackendKit/Core/WebApi/WebApiClient.h"

namespace Zandori::Omnira::Core::Systems::SurveySystem
{

class SurveyApiClient final : public ISurveyApiClient, public WebApi::WebApiClient
{
public:
    static constexpr const char* ClassId = "SurveyApiClient";
    static constexpr const char* OMNIRA_VERSION = "/api/v1";
    static constexpr const char* SURVEY_URL_PATH = "/api/v1/surveys/generate-url";

    // Throws Engine::ArgumentNullException for a missing authenticator.
    SurveyApiClient(std::shared_ptr<AuthenticationSystem::IAuthenticator> authenticator, std::string host,
                    std::string apiKey, Engine::Runtime& runtime);

    Result<std::vector<Models::SurveyPayload>> GetSurveysAsync(Requests::GetSurveysRequest request,
                                                               Engine::CancellationToken ct) override;
    Result<std::string> GenerateSurveyUrlAsync(Requests::GenerateSurveyUrlRequest request,
                                               Engine::CancellationToken ct) override;

    // The list call's request: path and query ("/api/v1/surveys?context=...").
    static Engine::HttpRequest CreateSurveyRequest(const Requests::GetSurveysRequest& request);
    // The surveys of a list reply: a bare array or the "data" array of an object. An empty list is
    // an empty result; any other shape fails.
    static Utility::Responses::Response<std::vector<Models::SurveyPayload>>
    ParseAndValidateSurveys(const std::string& content);
};

} // namespace Zandori::Omnira::Core::Systems::SurveySystem
