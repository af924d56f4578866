#pragma once
// The ad network's HTTP client: posts the configuration request and the event reports as
// compact JSON and reads the configuration answer. Each failure is wrapped in an
// AdSystemException whose message says where it happened ("[AdApiClient] ...") and keeps the
// caught error as its cause. Nothing is retried or cached. Main thread; shares one HttpClient.

#include "AdNetwork/Core/AdEnvironment.h"
#include "AdNetwork/Core/IAdApiClient.h"
#include "engine/web/HttpClient.h"

#include <nlohmann/json.hpp>

#include <string>

namespace Zandori::AdService::Core
{

class AdApiClient : public IAdApiClient
{
public:
    static constexpr const char* ClassId = "AdApiClient";
    // The most bytes of an answer to an analytics event or preference.
    static constexpr uint64_t EventAnswerMaxBodyBytes = 64 * 1024;

    AdApiClient(Engine::HttpClient& httpClient, std::string gameCode, AdEnvironment environment);

    Engine::Task<Models::Payloads::AdConfigPayload> GetConfigAsync(Requests::AdConfigRequest request,
                                                                   Engine::CancellationToken token) override;
    Engine::Task<> SendClickEventAsync(Requests::AnalyticsEventRequest request,
                                       Engine::CancellationToken token) override;
    Engine::Task<> SendFailureEventAsync(Requests::AnalyticsEventRequest request,
                                         Engine::CancellationToken token) override;
    Engine::Task<> SendImpressionEventAsync(Requests::AnalyticsEventRequest request,
                                            Engine::CancellationToken token) override;
    Engine::Task<> SendUserPreferenceAsync(Requests::UserPreferenceRequest request,
                                           Engine::CancellationToken token) override;

    // The bodies as sent, for the wire-format checks.
    static std::string ConfigBody(const std::string& gameCode, const Requests::AdConfigRequest& request);
    static std::string EventBody(const Requests::AnalyticsEventRequest& request);
    static std::string PreferenceBody(const Requests::UserPreferenceRequest& request);

private:
    std::string BaseUrl() const;
    static nlohmann::ordered_json ExtractPayload(const Requests::AnalyticsEventRequest& request);
    Engine::Task<std::string> SendRequestAsync(std::string jsonPayload, Engine::CancellationToken token);
    Engine::Task<Engine::HttpResponse> SendAnalyticsEventAsync(std::string jsonPayload, std::string apiPath,
                                                               Engine::CancellationToken token);
    Engine::Task<> SendEventAsync(std::string jsonPayload, const char* pattern, Engine::CancellationToken token);

    Engine::HttpClient& _httpClient;
    std::string _gameCode;
    AdEnvironment _environment;
};

} // namespace Zandori::AdService::Core
