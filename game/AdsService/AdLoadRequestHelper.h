#pragma once
// Turns the ad and its configuration, as the ad network returned them, into the full-screen ad SDK's
// load request, with new look records each time. Static; main thread.

#include "AdNetwork/Core/Interstitials/AdLoadRequest.h"
#include "AdNetwork/Models/AdConfig.h"
#include "AdNetwork/Models/AdEntity.h"

class AdLoadRequestHelper
{
public:
    // Throws as the load request's checks do.
    static Zandori::AdService::Core::Interstitials::AdLoadRequest
    CreateAdLoadRequest(const Zandori::AdService::Models::AdEntity& adEntity,
                        const Zandori::AdService::Models::AdConfig& adConfig, const std::string& clickUrl,
                        const std::string& orientation, bool isRewarded);
};
