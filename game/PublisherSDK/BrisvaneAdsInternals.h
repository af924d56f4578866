/*
 * Carries the ad unit ids and watch switches as one value filled by a single Read call, with empty
 * ids and the header-bidding switch off as the starting state.
 */
#pragma once
// Ad-mediation and header-bidding ids of the remote configuration ("ad_internals"). Main thread only.

#include "PublisherSDK/BrisvaneJsonReader.h"

#include <optional>
#include <string>

class BrisvaneAdsInternals
{
public:
    // The ids have two empty states, no value and "". Code that uses one has to treat both as "not
    // set", for example through value_or("").
    std::optional<std::string> banner_id = "";
    std::optional<std::string> interstitial_id = "";
    std::optional<std::string> rewarded_id = "";
    // Separate from disable_banner in BrisvaneAdsConfig and opposite in sense: there true turns
    // the banner off, here true turns it on.
    bool banner_enabled = true;
    int32_t appharbr_inter_ad_time_limit = 30;
    std::optional<std::string> appharbr_api_key = "";
    bool appharbr_enabled = false;
    bool appharbr_interstitial_watch = false;
    bool appharbr_rewarded_watch = false;
    bool appharbr_banner_watch = false;
    std::optional<std::string> amazon_app_id = "";
    std::optional<std::string> amazon_banner_id = "";
    std::optional<std::string> amazon_banner_tablet_id = "";
    // The spelling "interstital" is also in the key that Read looks up. The string has to match
    // the configuration letter for letter, so changing it on this side alone would leave the id
    // empty.
    std::optional<std::string> amazon_interstital_id = "";
    std::optional<std::string> amazon_rewarded_id = "";

    void Read(BrisvaneJsonReader& reader)
    {
        reader.Field("banner_id", banner_id);
        reader.Field("interstitial_id", interstitial_id);
        reader.Field("rewarded_id", rewarded_id);
        reader.Field("banner_enabled", banner_enabled);
        reader.Field("appharbr_inter_ad_time_limit", appharbr_inter_ad_time_limit);
        reader.Field("appharbr_api_key", appharbr_api_key);
        reader.Field("appharbr_enabled", appharbr_enabled);
        reader.Field("appharbr_interstitial_watch", appharbr_interstitial_watch);
        reader.Field("appharbr_rewarded_watch", appharbr_rewarded_watch);
        reader.Field("appharbr_banner_watch", appharbr_banner_watch);
        reader.Field("amazon_app_id", amazon_app_id);
        reader.Field("amazon_banner_id", amazon_banner_id);
        reader.Field("amazon_banner_tablet_id", amazon_banner_tablet_id);
        reader.Field("amazon_interstital_id", amazon_interstital_id);
        reader.Field("amazon_rewarded_id", amazon_rewarded_id);
    }
};
