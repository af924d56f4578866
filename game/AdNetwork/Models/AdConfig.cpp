/*
 * Checks the constructor's arguments in a fixed order and stops at the first bad one, so the
 * exception names a single problem even when several values are wrong. The switches and the
 * close-button delay are stored as given.
 */
#include "AdNetwork/Models/AdConfig.h"

#include "AdNetwork/AdSystemException.h"
#include "AdNetwork/AdText.h"

#include <fmt/format.h>

namespace Zandori::AdService::Models
{

AdConfig::AdConfig(bool enabled, bool disableIfNoAdsPurchased, int showCloseAdButtonAfterTimeInSeconds,
                   bool allowCloseAdOutsideScreen, int maxImpressionsPerSession, std::string placement,
                   std::string orientation, std::string templateName, Models::AdVisuals adVisuals,
                   InterstitialModels::InterstitialConfig interstitialConfig, Models::Bundles bundles)
    : _enabled(enabled), _disableIfNoAdsPurchased(disableIfNoAdsPurchased),
      _showCloseAdButtonAfterTimeInSeconds(showCloseAdButtonAfterTimeInSeconds),
      _allowCloseAdOutsideScreen(allowCloseAdOutsideScreen), _maxImpressionsPerSession(maxImpressionsPerSession)
{
    // Zero is accepted; -1 throws, with "Received: -1" in the message.
    if (maxImpressionsPerSession < 0)
        throw AdSystemException(fmt::format("[{0}] MaxImpressionsPerSession cannot be negative. Received: {1}",
                                            "AdConfig", maxImpressionsPerSession));
    if (AdText::IsBlank(placement))
        throw AdSystemException("[AdConfig] Placement cannot be null or empty.");
    if (AdText::IsBlank(orientation))
        throw AdSystemException("[AdConfig] Orientation cannot be null or empty.");
    if (AdText::IsBlank(templateName))
        throw AdSystemException("[AdConfig] Template cannot be null or empty.");
    // Moved only after the checks, which still read the strings. These members were
    // default-constructed before the body ran, so AdVisuals, InterstitialConfig and Bundles must
    // stay default-constructible unless they move to the initialiser list.
    _placement = std::move(placement);
    _orientation = std::move(orientation);
    _template = std::move(templateName);
    _adVisuals = std::move(adVisuals);
    _interstitialConfig = std::move(interstitialConfig);
    _bundles = std::move(bundles);
}

} // namespace Zandori::AdService::Models
