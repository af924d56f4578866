/*
 * Holds one campaign tier as read from the remote configuration and offers its four timings
 * through IAdsTimeSettings, so code that applies overrides need not know which kind of tier it
 * has. Read fills the fields and the accessors return them unchanged.
 */
#pragma once
// Ad-timing overrides for installs whose campaign name holds one of the keywords
// ("additional_time_settings"."campaigns"). A value record of the remote configuration; main thread only.

#include "PublisherSDK/BrisvaneJsonReader.h"
#include "PublisherSDK/IAdsTimeSettings.h"

#include <optional>
#include <string>
#include <vector>

class CampaignTier : public IAdsTimeSettings
{
public:
    std::optional<std::string> id;
    std::optional<std::vector<std::string>> campaigns;
    // An empty optional and 0 differ: empty means no override, while 0 is an override of zero
    // seconds.
    std::optional<int32_t> after_first_start;
    std::optional<int32_t> after_start;
    std::optional<int32_t> after_rewarded;
    std::optional<int32_t> between_interstitial;
    // The two switches have no unset state, so a tier that never mentions them reads as false.
    bool disable_interstitial = false;
    bool disable_banner = false;

    std::optional<int> AfterFirstStart() const override { return after_first_start; }
    std::optional<int> AfterStart() const override { return after_start; }
    std::optional<int> AfterRewarded() const override { return after_rewarded; }
    std::optional<int> BetweenInterstitial() const override { return between_interstitial; }

    void Read(BrisvaneJsonReader& reader)
    {
        reader.Field("id", id);
        reader.Field("campaigns", campaigns);
        reader.Field("after_first_start", after_first_start);
        reader.Field("after_start", after_start);
        reader.Field("after_rewarded", after_rewarded);
        reader.Field("between_interstitial", between_interstitial);
        reader.Field("disable_interstitial", disable_interstitial);
        reader.Field("disable_banner", disable_banner);
    }
};
