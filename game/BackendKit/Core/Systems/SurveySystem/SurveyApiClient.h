#pragma once
// The survey calls: the list asks with the game and external id as a Base64 JSON context in the
// query, the link posts the caller's facts; both go with the bearer key to the configured https
// host after the session test (nothing is sent without one). One attempt; every failure becomes
// a failed result with the web API's texts; writes no log lines. Owned by the survey system;
// main thread.

#include "BackendKit/Core/Systems/SurveySystem/ISurveyApiClient.h"
#include "BackendKit/Core/WebApi/WebApiTransport.h"

#include <memory>

namespace Engine
{
class Runtime;
}
namespace Zandori::Omnira::Core::AuthenticationSystem
{
class IAuthenticator;
}

namespace Zandori::Omnira::Core::Systems::SurveySystem
{

class SurveyApiClient final : public ISurveyApiClient, public std::enable_shared_from_this<SurveyApiClient>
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
    static Utility::Responses::Response<std::string> GetHttpResponseContent(const Engine::HttpResponse& reply);
    // The surveys of a list reply: a bare array or the "data" array of an object. An empty list is
    // an empty result; any other shape fails.
    static Utility::Responses::Response<std::vector<Models::SurveyPayload>>
    ParseAndValidateSurveys(const std::string& content);
    static std::exception_ptr CreateSystemException(const std::string& methodName, const std::exception_ptr& exception);

private:
    std::shared_ptr<AuthenticationSystem::IAuthenticator> _authenticator;
    std::string _host;
    std::string _apiKey;
    WebApi::WebApiTransport _httpClient;
};

} // namespace Zandori::Omnira::Core::Systems::SurveySystem
