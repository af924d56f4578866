/*
 * Lets AdService work against an abstract client: one call brings back the ad config as a payload,
 * the others send a report and bring back nothing but completion or an exception.
 */
#pragma once
// The ad network's HTTP endpoints as the service calls them; every failure arrives as an
// AdSystemException. Main thread.

#include "AdNetwork/Models/Payloads/AdConfigPayload.h"
#include "AdNetwork/Requests/AdConfigRequest.h"
#include "AdNetwork/Requests/AnalyticsEventRequest.h"
#include "AdNetwork/Requests/UserPreferenceRequest.h"
#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"

namespace Zandori::AdService::Core
{

class IAdApiClient
{
public:
    // AdService owns its client through a unique_ptr to this type, so deletion goes through this
    // destructor.
    virtual ~IAdApiClient() = default;
    // Request and token are taken by value, so an implementation written as a coroutine keeps its
    // own copies while it is suspended.
    virtual Engine::Task<Models::Payloads::AdConfigPayload> GetConfigAsync(Requests::AdConfigRequest request,
                                                                           Engine::CancellationToken token) = 0;
    virtual Engine::Task<> SendClickEventAsync(Requests::AnalyticsEventRequest request,
                                               Engine::CancellationToken token) = 0;
    virtual Engine::Task<> SendFailureEventAsync(Requests::AnalyticsEventRequest request,
                                                 Engine::CancellationToken token) = 0;
    virtual Engine::Task<> SendImpressionEventAsync(Requests::AnalyticsEventRequest request,
                                                    Engine::CancellationToken token) = 0;
    virtual Engine::Task<> SendUserPreferenceAsync(Requests::UserPreferenceRequest request,
                                                   Engine::CancellationToken token) = 0;
};

} // namespace Zandori::AdService::Core
