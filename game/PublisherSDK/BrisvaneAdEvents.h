#pragma once
// What the ad layer reports: the ad events' contexts (built with the JSON writer, the CPM written with a point
// whatever the locale), the waterfall and network-version events, the revenue handlers (to analytics, the
// attribution SDK and the analytics SDK), the watched-ads counters and the running revenue block that sends
// "AdsShown10" every ten full-screen impressions and survives restarts. Static state; main thread only.

#include "platform/admediation/AdMediationRecords.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class BrisvaneAdEvents
{
public:
    static constexpr const char* WatchedInterstitialCounter = "WATCHED_INTERSTITIAL_AD_COUNTER";
    static constexpr const char* WatchedRewardedCounter = "WATCHED_REWARDED_AD_COUNTER";
    static constexpr const char* RevenueSumKey = "brisvane_revenue10x_sum";
    static constexpr const char* RevenueCountKey = "brisvane_revenue10x_count";
    static constexpr int32_t RevenueBlock = 10;

    static constexpr const char* AttributionSource = "applovin_max_sdk";

    static inline int32_t watchedAdsCounter = 0;
    static inline int32_t _counterForAdsRevenue = 0;
    static inline double _sumAdsRewarded = 0.0;

    // "revenue_cpm": the revenue in US dollars x 100 x 1000 (the CPM in US cents), shortest decimal text with
    // a point.
    static std::string RevenueCpm(double revenue);

    // The ad events' contexts: JSON objects of string values, members in the order the events define.
    static std::string LoadedContext(const Platform::AdInfo& adInfo);
    static std::string ReviewContext(const Platform::AdInfo& adInfo, const std::string& adReviewCreativeId);
    // Paid and click contexts; `placement` is the ad layer's interstitial or rewarded placement.
    static std::string PaidContext(const std::string& placement, const Platform::AdInfo& adInfo);
    // The paid context and "duration", the show's length in whole seconds (halves to even).
    static std::string ClosedContext(const std::string& placement, const Platform::AdInfo& adInfo,
                                     double adDurationSeconds);
    // Banner paid and banner click: the placement is "banner".
    static std::string BannerContext(const Platform::AdInfo& adInfo);
    static std::string RewardedFailureContext(const Platform::AdErrorInfo& error);
    // {"error_info", "waterfall_info_name", "waterfall_info_latency" (a number)}.
    static std::string SerializeErrorData(const Platform::AdErrorInfo& error);
    // [{"network_name", "ad_load_state", "latency", "error_code", "error_message"}, ...]; "[]" for none.
    static std::string WaterfallList(const Platform::AdWaterfallInfo& waterfall);
    static void SendWaterfallInfo(const std::string& eventName, const Platform::AdInfo& adInfo);
    static void SendWaterfallErrorInfo(const std::string& eventName, const Platform::AdErrorInfo& error);
    // {"network_info": {name: {"AdapterVersion", "SdkVersion"}}}; a repeated name replaces the earlier entry.
    static std::string NetworkInfo(const std::vector<Platform::MediatedNetworkInfo>& networks);
    // "networks_info", once at start-up.
    static void SendNetworkSdkInfo(const std::vector<Platform::MediatedNetworkInfo>& networks);

    // Revenue callbacks: the paid event, the attribution record, then (while "firebase_ads_events_enabled")
    // the analytics SDK's revenue and, for full-screen ads, the block of ten.
    static void OnInterstitialAdRevenuePaidEvent(const Platform::AdInfo& adInfo,
                                                 const std::string& interstitialPlacement);
    static void OnRewardedAdRevenuePaidEvent(const Platform::AdInfo& adInfo, const std::string& rewardedPlacement);
    static void OnBannerAdRevenuePaidEvent(const Platform::AdInfo& adInfo);
    // The impression's revenue to the attribution SDK, with the watched count when this impression raised it.
    static void SendAdInfoAdjust(const Platform::AdInfo& adInfo);

    // Raises the counter the placement names ("rewarded", else "interstitial" or an "int_" placement; any
    // letter case) and sets watchedAdsCounter; false (nothing raised) for other or empty placements.
    static bool CountWatchedAds(const std::optional<std::string>& placment);
    static bool FindAdsWatchedCounter(const std::string& keyword, const std::string& data);
    static int32_t IncreaseWatchedAdsCounter(const std::string& counterName);

    // One full-screen impression into the block; the tenth sends "AdsShown10" with the sum and starts over.
    static void LogAggregatedAdRevenue(double revenue);
    static void SaveRevenueData();
    // At SDK start-up: an unreadable sum counts as 0, the count is kept.
    static void LoadRevenueData();

    static void ResetForNewRun();
};
