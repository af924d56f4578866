#pragma once
// What the game holds of the ad network: fetch the ad to show (failures come back in the
// response, not thrown) and pass on reports of what became of it. Main thread.

#include "AdNetwork/Requests/AdConfigRequest.h"
#include "AdNetwork/Requests/AnalyticsEventRequest.h"
#include "AdNetwork/Requests/UserPreferenceRequest.h"
#include "AdNetwork/Responses/AdConfigResponse.h"
#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"

namespace Zandori::AdService::Core
{

class IAdService
{
public:
    virtual ~IAdService() = default;
    virtual Engine::Task<Responses::AdConfigResponse> GetAdConfigAsync(Requests::AdConfigRequest request,
                                                                       Engine::CancellationToken token) = 0;
    virtual Engine::Task<> SendImpressionEventAsync(Requests::AnalyticsEventRequest request,
                                                    Engine::CancellationToken token) = 0;
    virtual Engine::Task<> SendClickEventAsync(Requests::AnalyticsEventRequest request,
                                               Engine::CancellationToken token) = 0;
    virtual Engine::Task<> SendFailureEventAsync(Requests::AnalyticsEventRequest request,
                                                 Engine::CancellationToken token) = 0;
    virtual Engine::Task<> SendUserPreferenceAsync(Requests::UserPreferenceRequest request,
                                                   Engine::CancellationToken token) = 0;
};

} // namespace Zandori::AdService::Core
