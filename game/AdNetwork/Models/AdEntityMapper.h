#pragma once
// Turns the ad network's configuration answer into the checked models. Every failure, a
// missing "template", "popup" or "native" included, comes out as one AdSystemException
// "[AdEntityMapper] Failed to map AdConfigPayload: ..." wrapping the cause. Stateless; any thread.

#include "AdNetwork/Models/AdConfig.h"
#include "AdNetwork/Models/AdEntity.h"
#include "AdNetwork/Models/Payloads/AdConfigPayload.h"

#include <utility>

namespace Zandori::AdService::Models
{

class AdEntityMapper
{
public:
    static std::pair<AdEntity, AdConfig> MapAdConfig(const Payloads::AdConfigPayload& payload);

    static AdConfig MapToAdConfig(const Payloads::AdConfigPayload& payload, AdVisuals visuals,
                                  InterstitialModels::InterstitialConfig interstitial, Models::Bundles bundles);
    static AdVisuals MapToAdVisuals(const Payloads::VisualsPayload& visuals);
    static Models::Bundles MapToBundles(const Payloads::BundlesPayload& bundles);
    static InterstitialModels::InterstitialConfig
    MapToInterstitialAdConfig(const Payloads::InterstitialConfigPayload& native, const std::string& iosStoreId);
    static InterstitialModels::InterstitialVisualsConfig
    MapToInterstitialVisualsConfig(const Payloads::InterstitialVisualsPayload& visuals);
};

} // namespace Zandori::AdService::Models
