/*
 * Turns ad callbacks into analytics. Part of the code builds JSON contexts for ad events; the rest
 * handles a paid impression, which goes to BrisvaneManager first, then to the attribution SDK and,
 * if the remote settings allow, to Firebase. Interstitial and rewarded revenue is also summed and
 * sent as one event per full block of ads. Sum and count live in static members and are mirrored
 * in the preference store, so LoadRevenueData has to run before the first such ad; otherwise the
 * next save overwrites the stored progress.
 */
#include "PublisherSDK/BrisvaneAdEvents.h"

#include "PublisherSDK/BrisvaneManager.h"
#include "PublisherSDK/BrisvanePlatformManager.h"
#include "PublisherSDK/BrisvaneRemoteConfig.h"

#include "platform/attribution/AttributionSdkStandIn.h"

#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include <nlohmann/json.hpp>

namespace
{
// Null while the manager has no runtime. Callers test for that and skip the storage, so the ad
// events themselves can still be built and sent.
Engine::PreferenceStore* Preferences()
{
    return BrisvaneManager::runtime != nullptr ? &BrisvaneManager::runtime->Preferences() : nullptr;
}

std::string Dump(const nlohmann::ordered_json& json)
{
    // Indent -1 gives one compact line. The replace handler matters because names and messages
    // come from ad networks: invalid UTF-8 becomes the replacement character, where the default
    // handler would throw and lose the event.
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The members every ad context ends with.
void AdMembers(nlohmann::ordered_json& context, const Platform::AdInfo& adInfo)
{
    // ordered_json writes members in the order of insertion, so the order of these assignments is
    // the order in the sent text. Callers add their own members before this call, and
    // ClosedContext adds one after it.
    context["network"] = adInfo.NetworkName;
    context["ad_unit_identifier"] = adInfo.AdUnitIdentifier;
    context["network_placement"] = adInfo.NetworkPlacement;
    context["creative_identifier"] = adInfo.CreativeIdentifier;
    context["ad_info_placement"] = adInfo.Placement;
    context["revenue_cpm"] = BrisvaneAdEvents::RevenueCpm(adInfo.Revenue);
}

// Runs the call at once, so lambdas may capture the caller's locals by reference. A std::exception
// becomes a warning carrying the given label, and the code after the call goes on, such as the
// revenue sum that follows the Firebase report.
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
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for bytes outside ASCII. The text came by value, so the caller's
    // string stays unchanged.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}
} // namespace

// The revenue is multiplied by 100,000 and returned as text, so 0.25 gives 25000. The contexts
// therefore carry it as a JSON string, not a number.
std::string BrisvaneAdEvents::RevenueCpm(double revenue)
{
    // fmt writes the shortest text that reads back the same, always with a point.
    return fmt::format("{}", revenue * 100.0 * 1000.0);
}

namespace
{
// The loaded context; the review context has the review creative id after the creative's.
std::string LoadedOrReviewContext(const Platform::AdInfo& adInfo, const std::string* adReviewCreativeId)
{
    nlohmann::ordered_json context;
    context["waterfall_info_name"] = adInfo.WaterfallInfo.Name;
    context["waterfall_info_latency"] = std::to_string(adInfo.WaterfallInfo.LatencyMillis);
    context["network"] = adInfo.NetworkName;
    context["ad_unit_identifier"] = adInfo.AdUnitIdentifier;
    context["network_placement"] = adInfo.NetworkPlacement;
    context["creative_identifier"] = adInfo.CreativeIdentifier;
    // A null pointer means the loaded context and leaves the member out altogether. An empty id is
    // still written, as an empty string.
    if (adReviewCreativeId != nullptr)
        context["ad_review_creative_id"] = *adReviewCreativeId;
    context["ad_info_placement"] = adInfo.Placement;
    context["revenue_cpm"] = BrisvaneAdEvents::RevenueCpm(adInfo.Revenue);
    return Dump(context);
}
} // namespace

std::string BrisvaneAdEvents::LoadedContext(const Platform::AdInfo& adInfo)
{
    return LoadedOrReviewContext(adInfo, nullptr);
}

std::string BrisvaneAdEvents::ReviewContext(const Platform::AdInfo& adInfo, const std::string& adReviewCreativeId)
{
    return LoadedOrReviewContext(adInfo, &adReviewCreativeId);
}

// Takes the placement the game asked for and writes it first; the placement named by the ad info
// itself comes later as ad_info_placement, and the two can differ.
std::string BrisvaneAdEvents::PaidContext(const std::string& placement, const Platform::AdInfo& adInfo)
{
    nlohmann::ordered_json context;
    context["placement"] = placement;
    AdMembers(context, adInfo);
    return Dump(context);
}

std::string BrisvaneAdEvents::ClosedContext(const std::string& placement, const Platform::AdInfo& adInfo,
                                            double adDurationSeconds)
{
    // Same members as PaidContext in the same order, with the duration as the last one. It is
    // whole seconds as text: 2.5 gives "2" and 3.5 gives "4", because halves go to the even
    // neighbour.
    nlohmann::ordered_json context;
    context["placement"] = placement;
    AdMembers(context, adInfo);
    // nearbyint rounds in the default mode: to nearest, halves to even.
    context["duration"] = fmt::format("{}", static_cast<int64_t>(std::nearbyint(adDurationSeconds)));
    return Dump(context);
}

std::string BrisvaneAdEvents::BannerContext(const Platform::AdInfo& adInfo)
{
    return PaidContext("banner", adInfo);
}

// Differs from SerializeErrorData only in the latency, which is a string here and a number there.
// Merging the two would change the type in one of the sent events.
std::string BrisvaneAdEvents::RewardedFailureContext(const Platform::AdErrorInfo& error)
{
    nlohmann::ordered_json context;
    context["error_info"] = error.ToString();
    context["waterfall_info_name"] = error.WaterfallInfo.Name;
    context["waterfall_info_latency"] = std::to_string(error.WaterfallInfo.LatencyMillis);
    return Dump(context);
}

std::string BrisvaneAdEvents::SerializeErrorData(const Platform::AdErrorInfo& error)
{
    nlohmann::ordered_json context;
    context["error_info"] = error.ToString();
    context["waterfall_info_name"] = error.WaterfallInfo.Name;
    context["waterfall_info_latency"] = error.WaterfallInfo.LatencyMillis;
    return Dump(context);
}

std::string BrisvaneAdEvents::WaterfallList(const Platform::AdWaterfallInfo& waterfall)
{
    // Created explicitly as an array so that a waterfall without responses gives [] and not null.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const Platform::AdNetworkResponse& response : waterfall.NetworkResponses)
    {
        nlohmann::ordered_json element;
        element["network_name"] = response.NetworkName;
        element["ad_load_state"] = Platform::AdLoadStateName(response.LoadState);
        element["latency"] = std::to_string(response.LatencyMillis);
        // Both stay empty when the response has no error, and both members are written anyway, so
        // every element has the same five members.
        std::string code, message;
        if (response.Error)
        {
            const char* name = Platform::AdErrorCodeName(response.Error->Code);
            // A code without a known name is sent as its number, so the event still tells which
            // error it was.
            code = name != nullptr ? name : std::to_string(static_cast<int32_t>(response.Error->Code));
            message = response.Error->Message;
        }
        element["error_code"] = code;
        element["error_message"] = message;
        list.push_back(std::move(element));
    }
    return Dump(list);
}

void BrisvaneAdEvents::SendWaterfallInfo(const std::string& eventName, const Platform::AdInfo& adInfo)
{
    BrisvaneManager::SendEvent(eventName, WaterfallList(adInfo.WaterfallInfo), true);
}

void BrisvaneAdEvents::SendWaterfallErrorInfo(const std::string& eventName, const Platform::AdErrorInfo& error)
{
    BrisvaneManager::SendEvent(eventName, WaterfallList(error.WaterfallInfo), true);
}

std::string BrisvaneAdEvents::NetworkInfo(const std::vector<Platform::MediatedNetworkInfo>& networks)
{
    // Created as an object so that an empty network list gives {} and not null. Networks are keyed
    // by name: if a name occurs twice, the later versions replace the earlier ones.
    nlohmann::ordered_json byName = nlohmann::ordered_json::object();
    for (const Platform::MediatedNetworkInfo& network : networks)
    {
        nlohmann::ordered_json versions;
        versions["AdapterVersion"] = network.AdapterVersion;
        versions["SdkVersion"] = network.SdkVersion;
        byName[network.Name] = std::move(versions);
    }
    nlohmann::ordered_json document;
    document["network_info"] = std::move(byName);
    return Dump(document);
}

void BrisvaneAdEvents::SendNetworkSdkInfo(const std::vector<Platform::MediatedNetworkInfo>& networks)
{
    BrisvaneManager::SendEvent("networks_info", NetworkInfo(networks), true);
}

void BrisvaneAdEvents::OnInterstitialAdRevenuePaidEvent(const Platform::AdInfo& adInfo,
                                                        const std::string& interstitialPlacement)
{
    // The manager's event and the attribution record go out before the settings check below, so
    // switching off the Firebase ad events stops neither. It does stop the revenue sum, which
    // comes after the check.
    BrisvaneManager::SendAdEvent("int_paid", interstitialPlacement, adInfo.NetworkName, adInfo.NetworkPlacement,
                                 adInfo.Revenue, PaidContext(interstitialPlacement, adInfo), false);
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

// The same sequence as for interstitials with another event name. Both feed the same sum and
// count, so one block can mix the two kinds of ad.
void BrisvaneAdEvents::OnRewardedAdRevenuePaidEvent(const Platform::AdInfo& adInfo,
                                                    const std::string& rewardedPlacement)
{
    BrisvaneManager::SendAdEvent("rew_paid", rewardedPlacement, adInfo.NetworkName, adInfo.NetworkPlacement,
                                 adInfo.Revenue, PaidContext(rewardedPlacement, adInfo), false);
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
    // A banner sends two events for one paid impression, the first with an empty context and the
    // second with the full one. Banner revenue is not added to the block sum, so there is no
    // LogAggregatedAdRevenue call at the end.
    BrisvaneManager::SendAdEvent("banner_shown", "banner", adInfo.NetworkName, adInfo.NetworkPlacement, adInfo.Revenue,
                                 "", true);
    BrisvaneManager::SendAdEvent("banner_paid", "banner", adInfo.NetworkName, adInfo.NetworkPlacement, adInfo.Revenue,
                                 BannerContext(adInfo), false);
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
    // CountWatchedAds must run before the counter is read, since it leaves the new count in the
    // shared watchedAdsCounter. For a placement of neither kind the counter still holds the value
    // of an earlier ad, so the impression count is left unset.
    if (CountWatchedAds(adInfo.Placement))
        record.AdImpressionsCount = watchedAdsCounter;
    if (BrisvaneManager::runtime != nullptr)
        Platform::AttributionSdkStandIn::Ensure(*BrisvaneManager::runtime).TrackAdRevenue(std::move(record));
}

bool BrisvaneAdEvents::FindAdsWatchedCounter(const std::string& keyword, const std::string& data)
{
    // Matches the keyword anywhere in the text and ignores case, so "rewarded" is found in
    // "Shop_Rewarded_x2".
    return Lower(data).find(Lower(keyword)) != std::string::npos;
}

int32_t BrisvaneAdEvents::IncreaseWatchedAdsCounter(const std::string& counterName)
{
    Engine::PreferenceStore* preferences = Preferences();
    if (preferences == nullptr)
        return 0;
    // A missing entry counts as 0, so the first ad gives 1 and a stored 4 gives 5. Saving at once
    // keeps the total if the app is killed right after the ad.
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
    // Rewarded is tested first, so a placement such as "int_rewarded" counts as rewarded and
    // raises only that counter.
    if (FindAdsWatchedCounter("rewarded", *placment))
        counter = WatchedRewardedCounter;
    // The game's interstitial placements are named "int_...", so "interstitial" alone would count none.
    else if (FindAdsWatchedCounter("interstitial", *placment) || Lower(*placment).starts_with("int_"))
        counter = WatchedInterstitialCounter;
    // Any other placement, for example "banner", raises no counter and leaves watchedAdsCounter as
    // it was.
    if (counter == nullptr)
        return false;
    watchedAdsCounter = IncreaseWatchedAdsCounter(counter);
    return true;
}

void BrisvaneAdEvents::LogAggregatedAdRevenue(double revenue)
{
    ++_counterForAdsRevenue;
    _sumAdsRewarded += revenue;
    // Saved before the block check, so an ad is kept across a restart even when the block is not
    // yet full.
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
    // The block starts again whether or not the event was sent; a failed send drops this block's
    // sum and does not retry it. The second save is needed because the first one stored the full
    // block.
    _counterForAdsRevenue = 0;
    _sumAdsRewarded = 0.0;
    SaveRevenueData();
}

void BrisvaneAdEvents::SaveRevenueData()
{
    Engine::PreferenceStore* preferences = Preferences();
    if (preferences == nullptr)
        return;
    // The sum is stored as text in its shortest exact form, so LoadRevenueData reads back the same
    // double, and neither side depends on the locale's decimal sign.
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
    // The whole text must be a number: "1.5x" parses up to the x, so the end check rejects it.
    // Empty text is the normal case before the first save and gets no warning. The loaded count is
    // kept even when the sum falls back to 0.
    if (text.empty() || error != std::errc() || at != end)
    {
        if (!text.empty())
            Engine::Log::Warning("[BrisvaneAdEvents] The stored revenue sum is unreadable; it counts as 0");
        sum = 0.0;
    }
    _sumAdsRewarded = sum;
}

// Clears only the values in memory. The stored sum, count and watched-ad totals remain, and
// LoadRevenueData brings the first two back.
void BrisvaneAdEvents::ResetForNewRun()
{
    watchedAdsCounter = 0;
    _counterForAdsRevenue = 0;
    _sumAdsRewarded = 0.0;
}
