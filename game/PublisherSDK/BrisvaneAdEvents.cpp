#include "PublisherSDK/BrisvaneAdEvents.h"

#include "PublisherSDK/BrisvaneManager.h"
#include "PublisherSDK/BrisvanePlatformManager.h"

#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>

namespace
{
Engine::PreferenceStore* Preferences()
{
    return BrisvaneManager::runtime != nullptr ? &BrisvaneManager::runtime->Preferences() : nullptr;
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
