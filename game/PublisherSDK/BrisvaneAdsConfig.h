/*
 * Gathers the interstitial timings and the interstitial and banner switches in one plain value,
 * whose defaults stand until Read hands the fields to the JSON reader.
 */
#pragma once
// The ad pacing of the remote configuration ("ad_config"); times in whole seconds. The country and
// campaign tiers (BrisvaneRemoteConfig) change the timing fields after each load. Main thread only.

#include "PublisherSDK/AdsAdditionalSettings.h"
#include "PublisherSDK/BrisvaneJsonReader.h"

#include <optional>
#include <string>
#include <vector>

class BrisvaneAdsConfig
{
public:
    int32_t after_start = 30;
    int32_t between_interstitial = 35;
    // Starts without a value, so "no list given" can be told apart from a list that is empty.
    std::optional<std::vector<int32_t>> between_interstitial_array;
    int32_t after_rewarded = 45;
    int32_t after_first_start = 0;
    std::optional<AdsAdditionalSettings> additional_time_settings;
    bool test_ads = false;
    std::optional<std::string> banner_position = "bottom";
    bool banner_background_on = true;
    bool disable_interstitial = false;
    bool disable_banner = false;

    // A new field needs its own line here, otherwise it keeps its default whatever the
    // configuration says. The key strings belong to the configuration's format: a member may be
    // renamed freely, a string may not.
    void Read(BrisvaneJsonReader& reader)
    {
        reader.Field("after_start", after_start);
        reader.Field("between_interstitial", between_interstitial);
        reader.Field("between_interstitial_array", between_interstitial_array);
        reader.Field("after_rewarded", after_rewarded);
        reader.Field("after_first_start", after_first_start);
        reader.Field("additional_time_settings", additional_time_settings);
        reader.Field("test_ads", test_ads);
        reader.Field("banner_position", banner_position);
        reader.Field("banner_background_on", banner_background_on);
        reader.Field("disable_interstitial", disable_interstitial);
        reader.Field("disable_banner", disable_banner);
    }
};
