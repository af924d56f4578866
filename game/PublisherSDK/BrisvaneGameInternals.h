/*
 * Holds the on/off switches of the remote configuration as plain bools whose initial values stand
 * until Read passes each one by reference to the JSON reader, under a key spelled like the member.
 */
#pragma once
// The SDK's switches in the remote configuration ("internals"). Main thread only.

#include "PublisherSDK/BrisvaneJsonReader.h"

class BrisvaneGameInternals
{
public:
    bool gdpr_enabled = false;
    bool native_rate_us = true;
    bool offline_time_enabled = false;
    bool banner_enabled = true;
    bool interstitial_enabled = true;
    bool rewarded_enabled = true;
    bool notification_enabled = false;
    bool firebase_ads_events_enabled = true;
    bool use_banner_version_settings = false;
    // When true, BrisvaneIAPManager marks a new purchase as forwarded by the server and does not
    // track its revenue from the client; when false, the client tracks it if a token is found.
    bool s2s_adjust_iap_events = true;
    bool events_disable_all = false;
    bool events_disable_custom = false;
    bool appharbr_enabled = false;
    bool use_appharbr_version_settings = false;

    // A new switch needs a line here as well as a member; without it the switch keeps its initial
    // value whatever the configuration says.
    void Read(BrisvaneJsonReader& reader)
    {
        reader.Field("gdpr_enabled", gdpr_enabled);
        reader.Field("native_rate_us", native_rate_us);
        reader.Field("offline_time_enabled", offline_time_enabled);
        reader.Field("banner_enabled", banner_enabled);
        reader.Field("interstitial_enabled", interstitial_enabled);
        reader.Field("rewarded_enabled", rewarded_enabled);
        reader.Field("notification_enabled", notification_enabled);
        reader.Field("firebase_ads_events_enabled", firebase_ads_events_enabled);
        reader.Field("use_banner_version_settings", use_banner_version_settings);
        reader.Field("s2s_adjust_iap_events", s2s_adjust_iap_events);
        reader.Field("events_disable_all", events_disable_all);
        reader.Field("events_disable_custom", events_disable_custom);
        reader.Field("appharbr_enabled", appharbr_enabled);
        reader.Field("use_appharbr_version_settings", use_appharbr_version_settings);
    }
};
