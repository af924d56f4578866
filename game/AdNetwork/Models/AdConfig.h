#pragma once
// How a house ad is shown: the pop-up switches and caps, its placement, orientation and
// template, and both presentations' looks. Checked when built (AdSystemException): the cap is
// not negative, placement, orientation and template are not blank. Immutable; any thread.

#include "AdNetwork/Models/AdVisuals.h"
#include "AdNetwork/Models/Bundles.h"
#include "AdNetwork/Models/InterstitialModels/InterstitialConfig.h"

#include <string>

namespace Zandori::AdService::Models
{

class AdConfig
{
public:
    AdConfig(bool enabled, bool disableIfNoAdsPurchased, int showCloseAdButtonAfterTimeInSeconds,
             bool allowCloseAdOutsideScreen, int maxImpressionsPerSession, std::string placement,
             std::string orientation, std::string templateName, AdVisuals adVisuals,
             InterstitialModels::InterstitialConfig interstitialConfig, Models::Bundles bundles);

    bool Enabled() const { return _enabled; }
    bool DisableIfNoAdsPurchased() const { return _disableIfNoAdsPurchased; }
    int ShowCloseAdButtonAfterTimeInSeconds() const { return _showCloseAdButtonAfterTimeInSeconds; }
    bool AllowCloseAdOutsideScreen() const { return _allowCloseAdOutsideScreen; }
    int MaxImpressionsPerSession() const { return _maxImpressionsPerSession; }
    const std::string& Placement() const { return _placement; }
    const std::string& Orientation() const { return _orientation; }
    const std::string& Template() const { return _template; }
    const Models::AdVisuals& AdVisuals() const { return _adVisuals; }
    const InterstitialModels::InterstitialConfig& InterstitialConfig() const { return _interstitialConfig; }
    const Models::Bundles& Bundles() const { return _bundles; }

private:
    bool _enabled;
    bool _disableIfNoAdsPurchased;
    int _showCloseAdButtonAfterTimeInSeconds;
    bool _allowCloseAdOutsideScreen;
    int _maxImpressionsPerSession;
    std::string _placement;
    std::string _orientation;
    std::string _template;
    Models::AdVisuals _adVisuals;
    InterstitialModels::InterstitialConfig _interstitialConfig;
    Models::Bundles _bundles;
};

} // namespace Zandori::AdService::Models
