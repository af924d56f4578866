#pragma once
// The ad network as the game uses it: fetches and maps the ad to show, reporting every
// ad-network failure as a failed AdConfigResponse, and passes reports to its API client
// unchanged (no retry, no queue). Holds nothing that changes; main thread.

#include "AdNetwork/Core/AdEnvironment.h"
#include "AdNetwork/Core/IAdApiClient.h"
#include "AdNetwork/Core/IAdService.h"
#include "engine/web/HttpClient.h"

#include <memory>
#include <string>

namespace Zandori::AdService::Core
{

class AdService : public IAdService
{
public:
    // Throws AdSystemException for an empty game code.
    AdService(Engine::HttpClient& httpClient, const std::string& gameCode, AdEnvironment environment);

    Engine::Task<Responses::AdConfigResponse> GetAdConfigAsync(Requests::AdConfigRequest request,
                                                               Engine::CancellationToken token) override;
    Engine::Task<> SendImpressionEventAsync(Requests::AnalyticsEventRequest request,
                                            Engine::CancellationToken token) override;
    Engine::Task<> SendClickEventAsync(Requests::AnalyticsEventRequest request,
                                       Engine::CancellationToken token) override;
    Engine::Task<> SendFailureEventAsync(Requests::AnalyticsEventRequest request,
                                         Engine::CancellationToken token) override;
    Engine::Task<> SendUserPreferenceAsync(Requests::UserPreferenceRequest request,
                                           Engine::CancellationToken token) override;

private:
    std::unique_ptr<IAdApiClient> _apiClient;
    std::string _gameCode;
};

} // namespace Zandori::AdService::Core
