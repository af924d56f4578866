#include "PublisherSDK/BrisvaneAdEvents.h"

#include "PublisherSDK/BrisvaneAds.h"
#include "PublisherSDK/BrisvaneManager.h"
#include "PublisherSDK/BrisvanePlatformManager.h"
#include "PublisherSDK/BrisvaneRemoteConfig.h"

#include "platform/admediation/AdMediationStandIn.h"
#include "platform/attribution/AttributionSdkStandIn.h"

#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <functional>

namespace
{
Engine::PreferenceStore* Preferences()
{
    return BrisvaneManager::runtime != nullptr ? &BrisvaneManager::runtime->Preferences() : nullptr;
}

void Plugin(const char* what, const std::function<void()>& call)
{
    try
    {
        call();
    }
    catch (const std::exception& error)
    {
        Engine::Log::Warning("[BrisvaneAdEvents] {} failed: {}", what, error.what());
    }
}

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}
} // namespace

std::string BrisvaneAdEvents::RevenueCpm(double revenue)
{
    // fmt writes the shortest text that reads back the same, always with a point.
    return fmt::format("{}", revenue * 100.0 * 1000.0);
}

void BrisvaneAdEvents::RegisterRevenueHandlers()
{
    BrisvaneAds::interstitialRevenuePaid = [](const std::string&, const Platform::AdInfo& adInfo)
    { OnInterstitialAdRevenuePaidEvent(adInfo, BrisvaneAds::interstitial_placement); };
    BrisvaneAds::rewardedRevenuePaid = [](const std::string&, const Platform::AdInfo& adInfo)
    { OnRewardedAdRevenuePaidEvent(adInfo, BrisvaneAds::rewarded_placement); };
    BrisvaneAds::bannerRevenuePaid = [](const std::string&, const Platform::AdInfo& adInfo)
    { OnBannerAdRevenuePaidEvent(adInfo); };
}

void BrisvaneAdEvents::OnInterstitialAdRevenuePaidEvent(const Platform::AdInfo& adInfo,
                                                        const std::string& interstitialPlacement)
{
    BrisvaneManager::SendAdEvent("int_paid", interstitialPlacement, adInfo.NetworkName, adInfo.NetworkPlacement,
                                 adInfo.Revenue, BrisvaneAds::ClickContext(interstitialPlacement, adInfo), false);
    SendAdInfoAdjust(adInfo);
    if (!BrisvaneRemoteConfig::gameInternalSettings.firebase_ads_events_enabled)
        return;
    Plugin("firebaseAdRevenue",
           [&]
           {
               BrisvanePlatformManager::AnalyticsAdRevenue(adInfo.AdFormat, adInfo.Revenue, adInfo.NetworkName,
                                                           adInfo.AdUnitIdentifier, false);
           });
    LogAggregatedAdRevenue(adInfo.Revenue);
}

void BrisvaneAdEvents::OnRewardedAdRevenuePaidEvent(const Platform::AdInfo& adInfo,
                                                    const std::string& rewardedPlacement)
{
    BrisvaneManager::SendAdEvent("rew_paid", rewardedPlacement, adInfo.NetworkName, adInfo.NetworkPlacement,
                                 adInfo.Revenue, BrisvaneAds::ClickContext(rewardedPlacement, adInfo), false);
    SendAdInfoAdjust(adInfo);
    if (!BrisvaneRemoteConfig::gameInternalSettings.firebase_ads_events_enabled)
        return;
    Plugin("firebaseAdRevenue",
           [&]
           {
               BrisvanePlatformManager::AnalyticsAdRevenue(adInfo.AdFormat, adInfo.Revenue, adInfo.NetworkName,
                                                           adInfo.AdUnitIdentifier, false);
           });
    LogAggregatedAdRevenue(adInfo.Revenue);
}

void BrisvaneAdEvents::OnBannerAdRevenuePaidEvent(const Platform::AdInfo& adInfo)
{
    BrisvaneManager::SendAdEvent("banner_shown", "banner", adInfo.NetworkName, adInfo.NetworkPlacement, adInfo.Revenue,
                                 "", true);
    BrisvaneManager::SendAdEvent("banner_paid", "banner", adInfo.NetworkName, adInfo.NetworkPlacement, adInfo.Revenue,
                                 BrisvaneAds::ClickContext("banner", adInfo), false);
    SendAdInfoAdjust(adInfo);
    if (!BrisvaneRemoteConfig::gameInternalSettings.firebase_ads_events_enabled)
        return;
    Plugin("firebaseAdRevenue",
           [&]
           {
               BrisvanePlatformManager::AnalyticsAdRevenue(adInfo.AdFormat, adInfo.Revenue, adInfo.NetworkName,
                                                           adInfo.AdUnitIdentifier, true);
           });
}

void BrisvaneAdEvents::SendAdInfoAdjust(const Platform::AdInfo& adInfo)
{
    Platform::AttributionAdRevenue record;
    record.Source = AttributionSource;
    record.Revenue = adInfo.Revenue;
    record.Currency = "USD";
    record.AdRevenueNetwork = adInfo.NetworkName;
    record.AdRevenuePlacement = adInfo.Placement;
    if (CountWatchedAds(adInfo.Placement))
        record.AdImpressionsCount = watchedAdsCounter;
    if (BrisvaneManager::runtime != nullptr)
        Platform::AttributionSdkStandIn::Ensure(*BrisvaneManager::runtime).TrackAdRevenue(std::move(record));
}

void BrisvaneAdEvents::ShowMediationDebugger()
{
    if (BrisvaneRemoteConfig::mediation_debugger && BrisvaneManager::runtime != nullptr)
        Platform::AdMediationStandIn::Ensure(*BrisvaneManager::runtime).ShowMediationDebugger();
}

bool BrisvaneAdEvents::FindAdsWatchedCounter(const std::string& keyword, const std::string& data)
{
    return Lower(data).find(Lower(keyword)) != std::string::npos;
}

int32_t BrisvaneAdEvents::IncreaseWatchedAdsCounter(const std::string& counterName)
{
    Engine::PreferenceStore* preferences = Preferences();
    if (preferences == nullptr)
        return 0;
    const int32_t count = preferences->GetInt(counterName, 0) + 1;
    preferences->SetInt(counterName, count);
    preferences->Save();
    return count;
}

bool BrisvaneAdEvents::CountWatchedAds(const std::optional<std::string>& placment)
{
    if (!placment || placment->empty())
        return false;
    const char* counter = nullptr;
    if (FindAdsWatchedCounter("rewarded", *placment))
        counter = WatchedRewardedCounter;
    // The game's interstitial placements are named "int_...", so "interstitial" alone would count none.
    else if (FindAdsWatchedCounter("interstitial", *placment) || Lower(*placment).starts_with("int_"))
        counter = WatchedInterstitialCounter;
    if (counter == nullptr)
        return false;
    watchedAdsCounter = IncreaseWatchedAdsCounter(counter);
    return true;
}

void BrisvaneAdEvents::LogAggregatedAdRevenue(double revenue)
{
    ++_counterForAdsRevenue;
    _sumAdsRewarded += revenue;
    SaveRevenueData();
    if (_counterForAdsRevenue != RevenueBlock)
        return;
    try
    {
        BrisvanePlatformManager::AnalyticsCustomLogEvent("AdsShown10", {{"RevenueAdsShown10", _sumAdsRewarded}});
    }
    catch (const std::exception& error)
    {
        Engine::Log::Warning("[BrisvaneAdEvents] AdsShown10 could not be sent: {}", error.what());
    }
    _counterForAdsRevenue = 0;
    _sumAdsRewarded = 0.0;
    SaveRevenueData();
}

void BrisvaneAdEvents::SaveRevenueData()
{
    Engine::PreferenceStore* preferences = Preferences();
    if (preferences == nullptr)
        return;
    preferences->SetString(RevenueSumKey, fmt::format("{}", _sumAdsRewarded));
    preferences->SetInt(RevenueCountKey, _counterForAdsRevenue);
    preferences->Save();
}

void BrisvaneAdEvents::LoadRevenueData()
{
    Engine::PreferenceStore* preferences = Preferences();
    if (preferences == nullptr)
        return;
    _counterForAdsRevenue = preferences->GetInt(RevenueCountKey, 0);
    const std::string text = preferences->GetString(RevenueSumKey);
    double sum = 0.0;
    const char* end = text.data() + text.size();
    auto [at, error] = std::from_chars(text.data(), end, sum);
    if (text.empty() || error != std::errc() || at != end)
    {
        if (!text.empty())
            Engine::Log::Warning("[BrisvaneAdEvents] The stored revenue sum is unreadable; it counts as 0");
        sum = 0.0;
    }
    _sumAdsRewarded = sum;
}

void BrisvaneAdEvents::ResetForNewRun()
{
    watchedAdsCounter = 0;
    _counterForAdsRevenue = 0;
    _sumAdsRewarded = 0.0;
}
