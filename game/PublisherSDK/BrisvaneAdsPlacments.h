#pragma once
// One per-placement switch of the remote configuration ("ads_placements"): only the exact status "on"
// lets interstitials show for the placement. Main thread only.

#include "PublisherSDK/BrisvaneJsonReader.h"

#include <optional>
#include <string>

class BrisvaneAdsPlacments
{
public:
    std::optional<std::string> placement;
    std::optional<std::string> status;
    std::optional<std::string> type;

    void Read(BrisvaneJsonReader& reader)
    {
        reader.Field("placement", placement);
        reader.Field("status", status);
        reader.Field("type", type);
    }
};
