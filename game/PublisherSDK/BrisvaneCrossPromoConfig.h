/*
 * Holds the house-ad limits and switches as a plain value with defaults, filled by one Read call.
 */
#pragma once
// House-ad settings of the remote configuration ("ads_cross_promo"). Main thread only.

#include "PublisherSDK/BrisvaneJsonReader.h"

#include <optional>
#include <string>

class BrisvaneCrossPromoConfig
{
public:
    int32_t showCrossPromoAfterInterstitialCount = 0;
    float showCrossPromoAfterTimeSeconds = 0.0f;
    std::optional<std::string> gameIdCode = "";
    // Starts as true, so house ads count as disabled until the configuration delivers false.
    bool disableCrossPromo = true;
    int32_t timeToShowClose = 0;
    bool allowCloseOutside = true;
    int32_t testGroup = 1;

    // These keys are in camel case, unlike the underscored keys of the other ad settings, and must
    // match the configuration exactly.
    void Read(BrisvaneJsonReader& reader)
    {
        reader.Field("showCrossPromoAfterInterstitialCount", showCrossPromoAfterInterstitialCount);
        reader.Field("showCrossPromoAfterTimeSeconds", showCrossPromoAfterTimeSeconds);
        reader.Field("gameIdCode", gameIdCode);
        reader.Field("disableCrossPromo", disableCrossPromo);
        reader.Field("timeToShowClose", timeToShowClose);
        reader.Field("allowCloseOutside", allowCloseOutside);
        reader.Field("testGroup", testGroup);
    }
};
