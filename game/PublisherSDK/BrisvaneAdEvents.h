#pragma once
// The ad layer's revenue reporting: the CPM text of every ad context (a point whatever the locale), the revenue
// handlers (the paid events, the attribution SDK and the analytics SDK), the watched-ads counters and the
// running revenue block that sends "AdsShown10" every ten full-screen impressions and survives restarts. The
// other ad events' contexts are BrisvaneAds'. Static state; main thread only.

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

    // Hands the three revenue handlers below to the ad layer (BrisvaneAds); at every SDK start.
    static void RegisterRevenueHandlers();
    // Revenue callbacks: the paid event, the attribution record, then (while "firebase_ads_events_enabled")
    // the analytics SDK's revenue and, for full-screen ads, the block of ten.
    static void OnInterstitialAdRevenuePaidEvent(const Platform::AdInfo& adInfo,
                                                 const std::string& interstitialPlacement);
    static void OnRewardedAdRevenuePaidEvent(const Platform::AdInfo& adInfo, const std::string& rewardedPlacement);
    static void OnBannerAdRevenuePaidEvent(const Platform::AdInfo& adInfo);
    // The impression's revenue to the attribution SDK, with the watched count when this impression raised it.
    static void SendAdInfoAdjust(const Platform::AdInfo& adInfo);

    // Opens the mediation SDK's debugger when the remote "mediation_debugger" flag is on.
    static void ShowMediationDebugger();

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
