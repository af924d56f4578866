// In this file, in order:
//   start-up: mediation, clocks, Init and its routine, loading interstitials and rewarded ads
//   and their load events
//   interstitial pacing and showing, and its display events
//   rewarded ads: showing, the reward, and their display events
//   banner: enabling, creation, show and hide, auto refresh, its events
//   reset for a new run, destroy

#include "PublisherSDK/BrisvaneAds.h"

#include "PublisherSDK/BrisvaneAdEvents.h"
#include "PublisherSDK/BrisvaneHeaderBidding.h"
#include "PublisherSDK/BrisvaneManager.h"
#include "PublisherSDK/BrisvanePlatformManager.h"
#include "PublisherSDK/BrisvaneRemoteConfig.h"

#include "platform/admediation/AdMediationStandIn.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/runtime/Runtime.h"
#include "engine/storage/PreferenceStore.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace
{
// A setting that is absent becomes empty text, and the code reads empty as "off": an empty ad unit
// makes the fetch methods return at once, and an empty amazon_app_id selects the direct load.
std::string AdSetting(const std::optional<std::string>& value)
{
    return value.value_or("");
}

// Gives 0 without a runtime, the same as for a key that was never stored, so
// IsFirstGameInstallation answers true in both cases.
int32_t StoredInt(const char* key)
{
    return BrisvaneManager::runtime == nullptr ? 0 : BrisvaneManager::runtime->Preferences().GetInt(key, 0);
}

// Ends the longer first-start delay for good: TimeAfterStart uses after_first_start only while
// this key reads 0. It is called when an interstitial starts and when a closed rewarded ad ends
// the start phase. Save follows at once, so the mark does not wait for a later write.
void SetFirstInstallationDone()
{
    if (BrisvaneManager::runtime == nullptr)
        return;
    Engine::PreferenceStore& preferences = BrisvaneManager::runtime->Preferences();
    preferences.SetInt(BrisvaneAds::FirstInstallationKey, 1);
    preferences.Save();
}

// Event sends never stop an ad handler.
template <typename Send> void Report(const char* eventName, Send&& send)
{
    try
    {
        send();
    }
    catch (const std::exception& error)
    {
        Engine::Log::Warning("[BrisvaneAds] {} could not be sent: {}", eventName, error.what());
    }
}

// For events with no impression behind them; Full below adds the network, its placement and the
// revenue from the ad's info. Both go through Report, so an exception thrown by the send ends as a
// warning in the log.
void Short(const char* eventName, const std::string& placement, const std::string& context, bool batch)
{
    Report(eventName, [&] { BrisvaneManager::SendAdEvent(eventName, placement, context, batch); });
}

void Full(const char* eventName, const std::string& placement, const Platform::AdInfo& adInfo,
          const std::string& context, bool batch)
{
    Report(eventName,
           [&]
           {
               BrisvaneManager::SendAdEvent(eventName, placement, adInfo.NetworkName, adInfo.NetworkPlacement,
                                            adInfo.Revenue, context, batch);
           });
}

void Manager(const char* eventName, const std::string& context)
{
    Report(eventName, [&] { BrisvaneManager::SendEvent(eventName, context, true); });
}

std::string DumpAdJson(const nlohmann::ordered_json& json)
{
    // Compact output with no indentation. The replace handler puts U+FFFD in place of invalid
    // UTF-8; the default handler would throw on it, and placements or campaign names come from
    // outside this class.
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
} // namespace

// Null exactly when there is no runtime. Code that can run without one checks the result, while
// code that runs after Init, which requires a runtime, uses it directly.
Platform::AdMediationStandIn* BrisvaneAds::Mediation()
{
    return BrisvaneManager::runtime == nullptr ? nullptr
                                               : &Platform::AdMediationStandIn::Ensure(*BrisvaneManager::runtime);
}

float BrisvaneAds::BannerScreenHeight()
{
    Platform::AdMediationStandIn* mediation = Mediation();
    return mediation != nullptr ? mediation->BannerStripHeight() : 0.0f;
}

// The clock for pacing: gameStartTime, timeSinceLastInterstitial and timeSinceLastRewarded all
// hold its readings, so intervals must be worked out with it and not with RealNow.
float BrisvaneAds::UnscaledNow()
{
    return BrisvaneManager::runtime == nullptr ? 0.0f : BrisvaneManager::runtime->GetTime().UnscaledTime();
}

// The clock for show lengths and for the deadlines of InitRoutine and LateRewardRoutine. Its
// readings must not be mixed with the pacing marks.
float BrisvaneAds::RealNow()
{
    return BrisvaneManager::runtime == nullptr ? 0.0f : BrisvaneManager::runtime->GetTime().RealtimeSinceStartup();
}

void BrisvaneAds::Init()
{
    // A call without a runtime leaves _initStarted false, so a later call can still start the ads.
    // Once it is set, further calls do nothing until ResetForNewRun.
    if (_initStarted || BrisvaneManager::runtime == nullptr)
        return;
    _initStarted = true;
    Engine::GameObject& object = BrisvaneManager::runtime->Scenes().PersistentScene().CreateGameObject(ObjectName);
    adsInstance = object.AddComponent<BrisvaneAds>();
    // All three marks begin at the same moment, so the gaps after an interstitial or a rewarded ad
    // count from start-up until the first such ad moves them.
    gameStartTime = UnscaledNow();
    timeSinceLastInterstitial = gameStartTime;
    timeSinceLastRewarded = gameStartTime;
    adsInstance->StartRoutine(adsInstance->InitRoutine());
}

// Start-up runs in a fixed order: remote config gives the ad unit ids, the mediation SDK starts,
// the manager finishes its own start-up, and only then are the ad formats set up. Each wait
// suspends the routine, so the game keeps running meanwhile.
Engine::Routine BrisvaneAds::InitRoutine()
{
    auto configured = Engine::WaitUntil{[] { return BrisvaneRemoteConfig::initialized; }};
    co_await configured;
    const BrisvaneAdsInternals& internals = BrisvaneRemoteConfig::adsInternalSettings;
    _bannerAdUnits = AdSetting(internals.banner_id);
    _interstitialAdUnits = AdSetting(internals.interstitial_id);
    _rewardedVideoAdUnits = AdSetting(internals.rewarded_id);

    Platform::AdMediationStandIn& mediation = *Mediation();
    // Registered before Initialize, because OnSdkInitialized is the only place that sets
    // adsSdkInitialized; a start report that found no handler would leave every show refused.
    mediation.SetInitializedHandler(&BrisvaneAds::OnSdkInitialized);
    BrisvaneHeaderBidding::Init();
    mediation.SetUserId(BrisvaneManager::deviceId.value_or(""));
    mediation.Initialize();
    mediation.SetVerboseLogging(false);

    // A limit on the wait, so an SDK that does not answer cannot hold up the rest of start-up.
    // With the 30 s that ResetForNewRun sets and a clock reading of 4 s, the wait ends at 34 s at
    // the latest.
    const float deadline = RealNow() + mediationStartTimeoutSeconds;
    auto started = Engine::WaitUntil{[deadline]
                                     {
                                         Platform::AdMediationStandIn* sdk = Mediation();
                                         return (adsSdkInitialized && sdk != nullptr && sdk->IsInitialized()) ||
                                                RealNow() >= deadline;
                                     }};
    co_await started;
    // Passing the deadline does not cancel anything. The formats are still set up below and their
    // fetch loops keep trying, and a late OnSdkInitialized opens the shows.
    if (!adsSdkInitialized)
        Engine::Log::Warning("[BrisvaneAds] The mediation SDK did not start within {} s; ads retry until it does",
                             mediationStartTimeoutSeconds);
    Report("applovin_init", [] { BrisvanePlatformManager::CrashReportKey("applovin_init", ""); });

    auto managerReady = Engine::WaitUntil{[] { return BrisvaneManager::initialized; }};
    co_await managerReady;
    if (BrisvaneRemoteConfig::mediation_debugger)
        mediation.ShowMediationDebugger();
    BrisvaneAdEvents::SendNetworkSdkInfo(mediation.AvailableNetworks());

    // A request made before start-up wins over both the remote switch and noAds here.
    // ShowInterstitial checks noAds again, so such a setup loads ads but does not by itself allow
    // a show.
    if ((BrisvaneRemoteConfig::gameInternalSettings.interstitial_enabled && !BrisvaneManager::noAds) ||
        _interstitialBeforeInit)
        InitInterstitial();
    if (BrisvaneRemoteConfig::gameInternalSettings.rewarded_enabled)
        InitRewarded();
    // An early InitializeBanner call counts here in the same way. The else branch also runs when
    // only noAds stops the banner, and then sends nothing, since SendBannerRemoteDisabledEvent
    // looks at the remote switch alone.
    if ((IsBannerEnabled() && !BrisvaneManager::noAds) || _bannerBeforeInit)
        InitializeBanner();
    else
        SendBannerRemoteDisabledEvent();
    _interstitialBeforeInit = false;
    _bannerBeforeInit = false;
    // Until this copy is made, BetweenInterstitials answers with the single between_interstitial
    // value.
    betweenInterstitialArray = BrisvaneRemoteConfig::adsConfig.between_interstitial_array;
}

// Opens the gate that the show methods, the availability checks and BannerRoutine wait for. The
// fetch methods do not look at adsSdkInitialized.
void BrisvaneAds::OnSdkInitialized(const Platform::AdSdkConfiguration& configuration)
{
    if (!configuration.IsSuccessfullyInitialized)
        Engine::Log::Warning("[BrisvaneAds] The mediation SDK reported an unsuccessful start-up");
    if (Platform::AdMediationStandIn* mediation = Mediation())
        mediation->SetInvokeEventsOnMainThread(true);
    adsSdkInitialized = true;
    Engine::Log::Info("[BrisvaneAds] The mediation SDK has started");
}

void BrisvaneAds::InitInterstitial()
{
    if (adsInstance == nullptr)
    {
        // Before start-up: remembered, set up by the start-up routine.
        _interstitialBeforeInit = true;
        return;
    }
    // Without this check a second call would register the handlers again, sending each event
    // twice, and start another fetch loop beside the first.
    if (interstitialInit)
        return;
    interstitialInit = true;
    Platform::FullscreenAdHandlers handlers;
    handlers.OnLoaded = &OnInterstitialAdLoadedEvent;
    handlers.OnLoadFailed = &OnInterstitialAdLoadFailedEvent;
    handlers.OnDisplayFailed = &OnInterstitialAdDisplayFailedEvent;
    handlers.OnDisplayed = &OnInterstitialAdDisplayedEvent;
    handlers.OnHidden = &OnInterstitialAdHiddenEvent;
    // The placement is read when the revenue arrives, not when the handler is registered, so it is
    // the one stored by the latest ShowInterstitial. The rewarded handler below works the same
    // way.
    handlers.OnRevenuePaid = [](const std::string&, const Platform::AdInfo& adInfo)
    { BrisvaneAdEvents::OnInterstitialAdRevenuePaidEvent(adInfo, interstitial_placement); };
    handlers.OnClicked = &OnInterstitialAdClickedEvent;
    handlers.OnReviewCreativeIdGenerated = &OnInterstitialAdReviewCreativeIdGeneratedEvent;
    Mediation()->AddInterstitialHandlers(std::move(handlers));
    // Loading is left to the loop, which also does the retries; the handlers must be in place
    // first so that the first load's result is seen.
    adsInstance->StartRoutine(adsInstance->FetchInterstitialDelay());
}

// A call before Init has created the instance is dropped, not remembered as in InitInterstitial;
// InitRoutine makes the call itself when the remote switch allows rewarded ads.
void BrisvaneAds::InitRewarded()
{
    if (adsInstance == nullptr)
        return;
    Platform::FullscreenAdHandlers handlers;
    handlers.OnLoaded = &OnRewardedAdLoadedEvent;
    handlers.OnLoadFailed = &OnRewardedAdLoadFailedEvent;
    handlers.OnDisplayFailed = &OnRewardedAdDisplayFailedEvent;
    handlers.OnReceivedReward = &OnRewardedAdReceivedRewardEvent;
    handlers.OnHidden = &OnRewardedAdHiddenEvent;
    handlers.OnRevenuePaid = [](const std::string&, const Platform::AdInfo& adInfo)
    { BrisvaneAdEvents::OnRewardedAdRevenuePaidEvent(adInfo, rewarded_placement); };
    handlers.OnClicked = &OnRewardedAdClickedEvent;
    handlers.OnReviewCreativeIdGenerated = &OnRewardedAdReviewCreativeIdGeneratedEvent;
    Mediation()->AddRewardedHandlers(std::move(handlers));
    adsInstance->StartRoutine(adsInstance->FetchRewardedDelay());
}

void BrisvaneAds::FetchInterstitial()
{
    // At most one load is under way and a loaded ad is kept, so the loop may call this at any
    // time. A refused call does not raise the count, so the retry delay grows only with loads
    // really requested.
    if (_interstitialAdUnits.empty() || interstitialFetched || interstitialFetching)
        return;
    // Set before the request, since the load handlers clear it; setting it afterwards could
    // overwrite a result delivered during the call and block every later fetch.
    interstitialFetching = true;
    interstitialFetchCount += 1.0f;
    if (AdSetting(BrisvaneRemoteConfig::adsInternalSettings.amazon_app_id).empty())
        Mediation()->LoadInterstitial(_interstitialAdUnits);
    else
        BrisvaneHeaderBidding::RequestInterstitial(_interstitialAdUnits);
    Short("int_fetch", "", "", true);
}

void BrisvaneAds::FetchRewarded()
{
    // Besides the checks made for interstitials, a rewarded ad on screen blocks loading;
    // rewardedShowing is cleared when it closes or fails to display.
    if (_rewardedVideoAdUnits.empty() || rewardedFetched || rewardedFetching || rewardedShowing)
        return;
    Short("rew_fetch", "", "", true);
    rewardedFetching = true;
    rewardedFetched = false;
    rewardedFetchCount += 1.0f;
    if (AdSetting(BrisvaneRemoteConfig::adsInternalSettings.amazon_app_id).empty())
        Mediation()->LoadRewarded(_rewardedVideoAdUnits);
    else
        BrisvaneHeaderBidding::RequestRewarded(_rewardedVideoAdUnits);
}

// Retries until an ad is loaded, waiting 5 s longer per requested load: no wait before the first,
// then 5 s, 10 s and so on. Recalculation stops once the delay reaches timeBetweenFetch. If that
// were 12, the waits would be 0, 5, 10, 15, 15: the 15 is computed while the delay is still 10,
// and then stays.
Engine::Routine BrisvaneAds::FetchInterstitialDelay()
{
    while (!interstitialFetched)
    {
        if (fetchInterstitialDelay < timeBetweenFetch)
            fetchInterstitialDelay = interstitialFetchCount * 5.0f;
        if (fetchInterstitialDelay > 0.0f)
        {
            Engine::WaitForSecondsRealtime wait{fetchInterstitialDelay};
            co_await wait;
        }
        else
        {
            // Even with no delay the loop gives up one frame. Otherwise a fetch that returns
            // without an immediate result would keep the loop running inside a single frame and
            // freeze the game.
            Engine::WaitForNextFrame next;
            co_await next;
        }
        // An ad may have loaded during the wait. FetchInterstitial checks that itself, and the
        // loop condition then ends the routine.
        FetchInterstitial();
    }
}

// Same growing delay as FetchInterstitialDelay, but with its own count and delay, so failures of
// one format do not slow down the other.
Engine::Routine BrisvaneAds::FetchRewardedDelay()
{
    while (!rewardedFetched)
    {
        if (fetchRewardDelay < timeBetweenFetch)
            fetchRewardDelay = rewardedFetchCount * 5.0f;
        if (fetchRewardDelay > 0.0f)
        {
            Engine::WaitForSecondsRealtime wait{fetchRewardDelay};
            co_await wait;
        }
        else
        {
            Engine::WaitForNextFrame next;
            co_await next;
        }
        FetchRewarded();
    }
}

void BrisvaneAds::OnInterstitialAdLoadedEvent(const std::string&, const Platform::AdInfo& adInfo)
{
    interstitialFetching = false;
    interstitialFetched = true;
    // The next series of retries counts from 0 again. Setting interstitialFetched also ends the
    // running FetchInterstitialDelay at its next check.
    interstitialFetchCount = 0.0f;
    interstitialCreativeIdentifier = adInfo.CreativeIdentifier;
    Full("int_loaded", "", adInfo, BrisvaneAdEvents::LoadedContext(adInfo), false);
    BrisvaneAdEvents::SendWaterfallInfo("waterfall_info_int_loaded", adInfo);
}

// Starts no new load itself: with both flags false, the FetchInterstitialDelay loop that asked for
// this load tries again after its delay.
void BrisvaneAds::OnInterstitialAdLoadFailedEvent(const std::string&, const Platform::AdErrorInfo& error)
{
    interstitialFetching = false;
    interstitialFetched = false;
    Short("int_not_loaded", "", BrisvaneAdEvents::SerializeErrorData(error), false);
    BrisvaneAdEvents::SendWaterfallErrorInfo("waterfall_info_int_not_loaded", error);
    interstitial_placement.clear();
}

void BrisvaneAds::OnInterstitialAdReviewCreativeIdGeneratedEvent(const std::string&,
                                                                 const std::string& adReviewCreativeId,
                                                                 const Platform::AdInfo& adInfo)
{
    Full("int_review", "", adInfo, BrisvaneAdEvents::ReviewContext(adInfo, adReviewCreativeId), false);
}

void BrisvaneAds::OnRewardedAdLoadedEvent(const std::string&, const Platform::AdInfo& adInfo)
{
    rewardedFetching = false;
    rewardedFetched = true;
    rewardedFetchCount = 0.0f;
    rewardedCreativeIdentifier = adInfo.CreativeIdentifier;
    Full("rew_loaded", "", adInfo, BrisvaneAdEvents::LoadedContext(adInfo), false);
    BrisvaneAdEvents::SendWaterfallInfo("waterfall_info_rew_loaded", adInfo);
}

// Clearing rewardedFetching matters twice: FetchRewarded refuses while it is set, and so does
// RewardedAvailable.
void BrisvaneAds::OnRewardedAdLoadFailedEvent(const std::string&, const Platform::AdErrorInfo& error)
{
    rewardedFetching = false;
    rewardedFetched = false;
    Short("rew_not_loaded", "", BrisvaneAdEvents::RewardedFailureContext(error), false);
    BrisvaneAdEvents::SendWaterfallErrorInfo("waterfall_info_rew_not_loaded", error);
    rewarded_placement.clear();
}

void BrisvaneAds::OnRewardedAdReviewCreativeIdGeneratedEvent(const std::string&, const std::string& adReviewCreativeId,
                                                             const Platform::AdInfo& adInfo)
{
    Full("rew_review", "", adInfo, BrisvaneAdEvents::ReviewContext(adInfo, adReviewCreativeId), false);
}

// ---- Interstitial pacing and showing

const BrisvaneAdsPlacments* BrisvaneAds::FindAdsPlacement(const std::string& placement)
{
    if (!BrisvaneRemoteConfig::adsPlacmentSettings)
        return nullptr;
    // The first record with an exactly equal name wins. The returned pointer refers into the
    // remote settings, so it should be used at once and not kept.
    for (const BrisvaneAdsPlacments& record : *BrisvaneRemoteConfig::adsPlacmentSettings)
        if (record.placement == placement)
            return &record;
    return nullptr;
}

// A placement without a record is allowed. One with a record is blocked unless its status is
// exactly "on"; a missing status or "On" blocks it too.
bool BrisvaneAds::DontShowAdsByPlacement(const std::string& placement)
{
    const BrisvaneAdsPlacments* record = FindAdsPlacement(placement);
    return record != nullptr && record->status != std::optional<std::string>("on");
}

bool BrisvaneAds::IsFirstGameInstallation()
{
    return StoredInt(FirstInstallationKey) == 0;
}

// With after_first_start 120 and after_start 30, a new installation waits 120 s and later runs 30
// s. A first-start value of 0 means no special delay, so the new installation waits 30 s as well.
int32_t BrisvaneAds::TimeAfterStart()
{
    const BrisvaneAdsConfig& config = BrisvaneRemoteConfig::adsConfig;
    if (IsFirstGameInstallation() && config.after_first_start > 0)
        return config.after_first_start;
    return config.after_start;
}

// The gap can differ for each interstitial of a run. With the array {30, 60, 90}, a count of 1
// gives 30 and 3 gives 90; 0, 4 or no array gives timeBetweenInterstitial. The lower bound also
// protects the index, which is the count minus one.
int32_t BrisvaneAds::BetweenInterstitials(int32_t adsCounter, int32_t timeBetweenInterstitial)
{
    if (betweenInterstitialArray && adsCounter >= 1 &&
        adsCounter <= static_cast<int32_t>(betweenInterstitialArray->size()))
        return (*betweenInterstitialArray)[static_cast<size_t>(adsCounter - 1)];
    return timeBetweenInterstitial;
}

// Pacing has two phases. Until _skipStartInterstitialAds is set, only the time since start-up
// counts; afterwards both gaps must have passed. With an interstitial at 100, a rewarded ad at
// 130, between_interstitial 60 and after_rewarded 45, the answer at 165 is no (65 is enough, 35 is
// not) and at 175 it is yes.
bool BrisvaneAds::CheckingInterstitalTimeIntervals()
{
    const float now = UnscaledNow();
    const BrisvaneAdsConfig& config = BrisvaneRemoteConfig::adsConfig;
    if (!_skipStartInterstitialAds)
        return now - gameStartTime >= static_cast<float>(TimeAfterStart());
    return now - timeSinceLastInterstitial >=
               static_cast<float>(BetweenInterstitials(interstitalCounter, config.between_interstitial)) &&
           now - timeSinceLastRewarded >= static_cast<float>(config.after_rewarded);
}

// Decides on policy only: SDK started, no load under way, placement allowed, intervals passed.
// Whether an ad is there to show is for InterstitialReady, which lets ShowInterstitial report
// "int_nofill" separately.
bool BrisvaneAds::ShouldShowinterstitial(const std::string& placement)
{
    if (!adsSdkInitialized || interstitialFetching || DontShowAdsByPlacement(placement))
        return false;
    return CheckingInterstitalTimeIntervals();
}

bool BrisvaneAds::InterstitialReady()
{
    Platform::AdMediationStandIn* mediation = Mediation();
    return adsSdkInitialized && mediation != nullptr && mediation->IsInterstitialReady(_interstitialAdUnits);
}

// Answers for a normal show. A show with showAlways skips the pacing and placement checks, so it
// can succeed where this says false.
bool BrisvaneAds::InterstitialAvailable(const std::string& placement)
{
    // The remote switch refuses every show, so it makes the ad unavailable too.
    if (!adsSdkInitialized || BrisvaneRemoteConfig::adsConfig.disable_interstitial)
        return false;
    const std::string checked = placement.empty() ? InterstitialPlacementEmpty : placement;
    return ShouldShowinterstitial(checked) && InterstitialReady();
}

// Returns true only when a show was requested; the callback then waits for the hidden or
// display-failed event. Every refusal runs the callback before returning false, so a caller can
// put its next step there in both cases.
bool BrisvaneAds::ShowInterstitial(const std::string& placementGiven, std::function<void()> onCloseInterstitialCallback,
                                   bool showAlways)
{
    if (adsSdkInitialized && !BrisvaneManager::noAds && !BrisvaneRemoteConfig::adsConfig.disable_interstitial)
    {
        const std::string placement = placementGiven.empty() ? InterstitialPlacementEmpty : placementGiven;
        // Kept beyond this call because the displayed and hidden handlers read it: a forced show
        // must not move timeSinceLastInterstitial and so delay the next paced one.
        showAlwaysIntersitial = showAlways;
        // showAlways passes over the intervals, the placement switch and a load under way, but not
        // noAds, the remote switch or a missing ad.
        if (ShouldShowinterstitial(placement) || showAlwaysIntersitial)
        {
            if (!InterstitialReady())
                Short("int_nofill", placement, placement, true);
            else
            {
                // The callback is moved only on this path, which returns true; on all others it is
                // still whole for the refusal at the end. This and the state below are set before
                // the show call, since the ad's handlers read them.
                CloseInterstitialCallback = std::move(onCloseInterstitialCallback);
                interstitial_placement = placement;
                Short("int_start", placement, placement, false);
                // The first interstitial ends the start phase, and from now on the gaps between
                // ads decide. A forced show ends it too.
                _skipStartInterstitialAds = true;
                SetFirstInstallationDone();
                interstitialFetched = false;
                interstitialCreativeIdentifier.clear();
                _interstitialAdStartTime = RealNow();
                interstitialShowing = true;
                Mediation()->ShowInterstitial(_interstitialAdUnits, placement, BuildAdCustomData(placement));
                if (!showAlwaysIntersitial)
                    timeSinceLastInterstitial = UnscaledNow();
                // Forced shows count as well, so they move BetweenInterstitials on to its next
                // entry.
                ++interstitalCounter;
                return true;
            }
        }
    }
    if (onCloseInterstitialCallback)
        onCloseInterstitialCallback();
    return false;
}

std::string BrisvaneAds::BuildAdCustomData(const std::string& placement)
{
    // An unset value is written as null, so every member is present whatever is known. The ordered
    // type keeps the members in the order they are added here.
    auto text = [](const std::optional<std::string>& value) -> nlohmann::ordered_json
    { return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr); };
    nlohmann::ordered_json data;
    data["placement"] = placement;
    data["level"] = StoredInt("brisvane_level");
    data["app_version"] = text(BrisvaneManager::appVersion);
    data["app_init_version"] = text(BrisvaneManager::firstGameInstallAppVersion);
    data["play_time"] = StoredInt("brisvane_play_time");
    data["session_count"] = StoredInt(BrisvaneManager::BRISVANE_GAME_START_COUNT);
    data["session_id"] = text(BrisvaneManager::sessionId);
    data["source"] = BrisvaneManager::source;
    data["campaign"] = BrisvaneManager::campaign;
    data["creative"] = BrisvaneManager::creative;
    data["device_os"] = text(BrisvaneManager::deviceOS);
    data["sdk_version"] = BrisvaneManager::brisvaneVersion;
    return DumpAdJson(data);
}

void BrisvaneAds::OnInterstitialAdDisplayedEvent(const std::string&, const Platform::AdInfo& adInfo)
{
    // Moves the mark from the request to the moment of display; the hidden handler moves it again,
    // so the gap finally counts from the close and a long ad does not use it up.
    if (!showAlwaysIntersitial)
        timeSinceLastInterstitial = UnscaledNow();
    Full("int_shown", interstitial_placement, adInfo, interstitial_placement, false);
}

void BrisvaneAds::OnInterstitialAdHiddenEvent(const std::string&, const Platform::AdInfo& adInfo)
{
    interstitialShowing = false;
    // Taken out and cleared before the call, so it runs once only, and a callback that itself asks
    // for another interstitial can store a new one without losing it.
    std::function<void()> callback = std::move(CloseInterstitialCallback);
    CloseInterstitialCallback = nullptr;
    if (callback)
        callback();
    _adDuration = RealNow() - _interstitialAdStartTime;
    Full("int_closed", "", adInfo, BrisvaneAdEvents::ClosedContext(interstitial_placement, adInfo, _adDuration), false);
    if (!showAlwaysIntersitial)
        timeSinceLastInterstitial = UnscaledNow();
    // Both flags must be false for FetchInterstitial to load again; the loop started below then
    // fetches the next ad.
    interstitialFetching = false;
    interstitialFetched = false;
    if (adsInstance != nullptr)
        adsInstance->StartRoutine(adsInstance->FetchInterstitialDelay());
}

// The callback runs here too, so a game waiting for the close goes on when the ad could not be
// displayed. A new ad is then fetched, as after a normal close.
void BrisvaneAds::OnInterstitialAdDisplayFailedEvent(const std::string&, const Platform::AdErrorInfo& errorInfo,
                                                     const Platform::AdInfo&)
{
    interstitialShowing = false;
    std::function<void()> callback = std::move(CloseInterstitialCallback);
    CloseInterstitialCallback = nullptr;
    if (callback)
        callback();
    interstitialFetching = false;
    interstitialFetched = false;
    Short("int_show_failed", "", BrisvaneAdEvents::SerializeErrorData(errorInfo), false);
    if (adsInstance != nullptr)
        adsInstance->StartRoutine(adsInstance->FetchInterstitialDelay());
}

void BrisvaneAds::OnInterstitialAdClickedEvent(const std::string&, const Platform::AdInfo& adInfo)
{
    Full("int_clicked", "", adInfo, BrisvaneAdEvents::PaidContext(interstitial_placement, adInfo), false);
}

// ---- Rewarded ads

bool BrisvaneAds::RewardedAvailable(const std::string& placement)
{
    // Rewarded ads have no pacing: only the SDK, a load under way, the placement switch and a
    // ready ad decide. They do hold back interstitials, through timeSinceLastRewarded.
    if (!adsSdkInitialized || rewardedFetching)
        return false;
    // The placement switch stops rewarded ads as well as interstitials.
    if (DontShowAdsByPlacement(placement.empty() ? RewardedPlacementEmpty : placement))
        return false;
    Platform::AdMediationStandIn* mediation = Mediation();
    return mediation != nullptr && mediation->IsRewardedReady(_rewardedVideoAdUnits);
}

// The callback gets true only for an earned reward. A refused show answers false at once;
// otherwise the answer comes when the ad closes, shortly after that, or when it fails to display.
void BrisvaneAds::ShowRewarded(const std::string& placementGiven, std::function<void(bool)> onRewardedCallback)
{
    const std::string placement = placementGiven.empty() ? RewardedPlacementEmpty : placementGiven;
    if (adsSdkInitialized && RewardedAvailable(placement))
    {
        rewarded_placement = placement;
        rewardedShowing = true;
        _rewardedAdStartTime = RealNow();
        Short("rew_start", placement, placement, false);
        rewarded = false;
        rewardedFetched = false;
        rewardedCreativeIdentifier.clear();
        // Each show gets its own flag. A LateRewardRoutine still waiting for the previous show
        // keeps that show's flag, so a reward for the new ad cannot be paid to the old callback.
        _currentReward = std::make_shared<bool>(false);
        ShowRewardedCallback = std::move(onRewardedCallback);
        Mediation()->ShowRewarded(_rewardedVideoAdUnits, placement, BuildAdCustomData(placement));
        timeSinceLastRewarded = UnscaledNow();
        return;
    }
    if (onRewardedCallback)
        onRewardedCallback(false);
}

void BrisvaneAds::OnRewardedAdReceivedRewardEvent(const std::string&, const Platform::AdReward&,
                                                  const Platform::AdInfo& adInfo)
{
    rewarded = true;
    // Only records the reward; the callback is left to the close. As the hidden handler does not
    // drop _currentReward, a reward that arrives after the close still reaches the waiting
    // LateRewardRoutine through the shared flag.
    if (_currentReward)
        *_currentReward = true;
    Full("rew_shown", rewarded_placement, adInfo, rewarded_placement, false);
}

// Both parameters are taken by value because the routine outlives the handler that starts it. With
// a 1 s limit and a close at 50, a reward at 50.3 gives true at the next check, and none gives
// false once the clock reaches 51.
Engine::Routine BrisvaneAds::LateRewardRoutine(std::shared_ptr<bool> granted, std::function<void(bool)> callback)
{
    const float deadline = RealNow() + lateRewardSeconds;
    auto settled = Engine::WaitUntil{[granted, deadline] { return *granted || RealNow() >= deadline; }};
    co_await settled;
    callback(*granted);
}

void BrisvaneAds::OnRewardedAdHiddenEvent(const std::string&, const Platform::AdInfo& adInfo)
{
    std::function<void(bool)> callback = std::move(ShowRewardedCallback);
    ShowRewardedCallback = nullptr;
    std::shared_ptr<bool> granted = _currentReward ? _currentReward : std::make_shared<bool>(rewarded);
    if (callback)
    {
        // An earned reward is answered directly. Without an instance no routine can be started, so
        // the callback gets what is known now instead of no answer.
        if (*granted || adsInstance == nullptr)
            callback(*granted);
        else
            // Some networks deliver the reward just after the close: it still counts.
            adsInstance->StartRoutine(adsInstance->LateRewardRoutine(granted, std::move(callback)));
    }
    _adDuration = RealNow() - _rewardedAdStartTime;
    Full("rew_closed", "", adInfo, BrisvaneAdEvents::ClosedContext(rewarded_placement, adInfo, _adDuration), false);
    const float now = UnscaledNow();
    // Switches to the gap rules when after_rewarded would run past the start delay. With a delay
    // of 60 and after_rewarded 30, a close at 35 gives 65, so the phase ends and the next
    // interstitial waits at least until 65 instead of 60. A close at 25 gives 55 and leaves the
    // start delay in force.
    if (now + static_cast<float>(BrisvaneRemoteConfig::adsConfig.after_rewarded) > static_cast<float>(TimeAfterStart()))
    {
        _skipStartInterstitialAds = true;
        SetFirstInstallationDone();
    }
    timeSinceLastRewarded = now;
    rewardedFetching = false;
    rewardedFetched = false;
    // Must be cleared for the loop started below to get anywhere, because FetchRewarded refuses
    // while an ad is showing.
    rewardedShowing = false;
    if (adsInstance != nullptr)
        adsInstance->StartRoutine(adsInstance->FetchRewardedDelay());
}

void BrisvaneAds::OnRewardedAdDisplayFailedEvent(const std::string&, const Platform::AdErrorInfo& errorInfo,
                                                 const Platform::AdInfo&)
{
    std::function<void(bool)> callback = std::move(ShowRewardedCallback);
    ShowRewardedCallback = nullptr;
    // The answer is false and final, so the show's flag is dropped and a reward event after this
    // has none to set.
    _currentReward.reset();
    if (callback)
        callback(false);
    rewardedFetched = false;
    rewardedShowing = false;
    Short("rew_show_failed", "", BrisvaneAdEvents::SerializeErrorData(errorInfo), false);
    if (adsInstance != nullptr)
        adsInstance->StartRoutine(adsInstance->FetchRewardedDelay());
}

void BrisvaneAds::OnRewardedAdClickedEvent(const std::string&, const Platform::AdInfo& adInfo)
{
    Full("rew_clicked", "", adInfo, BrisvaneAdEvents::PaidContext(rewarded_placement, adInfo), false);
}

// ---- Banner

bool BrisvaneAds::IsBannerEnabled()
{
    // One switch belongs to the ad settings, the other to the game settings; they are not
    // combined, so false in the chosen one disables the banner even if the other is true.
    if (BrisvaneRemoteConfig::gameInternalSettings.use_banner_version_settings)
        return BrisvaneRemoteConfig::adsInternalSettings.banner_enabled;
    return BrisvaneRemoteConfig::gameInternalSettings.banner_enabled;
}

void BrisvaneAds::SendBannerRemoteDisabledEvent()
{
    if (!IsBannerEnabled())
        Manager("banner_disabled", "Banner disabled in remote config.");
}

void BrisvaneAds::InitializeBanner()
{
    if (adsInstance == nullptr)
    {
        _bannerBeforeInit = true;
        return;
    }
    // One BannerRoutine per run, so the banner handlers are not registered twice.
    if (bannerInit)
        return;
    bannerInit = true;
    adsInstance->StartRoutine(adsInstance->BannerRoutine());
}

Engine::Routine BrisvaneAds::BannerRoutine()
{
    auto ready = Engine::WaitUntil{[]
                                   {
                                       Platform::AdMediationStandIn* sdk = Mediation();
                                       return BrisvaneManager::initialized && adsSdkInitialized && sdk != nullptr &&
                                              sdk->IsInitialized();
                                   }};
    co_await ready;
    Engine::WaitForSecondsRealtime delay{5.0f};
    co_await delay;
    // Checked after the waits because noAds may have changed during them. Leaving here registers
    // no handlers and creates no banner.
    if (_bannerAdUnits.empty() || bannerShowing || BrisvaneManager::noAds)
        co_return;
    Platform::BannerAdHandlers handlers;
    handlers.OnLoaded = &OnBannerAdLoaded;
    handlers.OnLoadFailed = &OnBannerAdLoadFailed;
    handlers.OnClicked = &OnBannerAdClickedEvent;
    handlers.OnRevenuePaid = [](const std::string&, const Platform::AdInfo& adInfo)
    { BrisvaneAdEvents::OnBannerAdRevenuePaidEvent(adInfo); };
    // Registered before the banner is created, so its first load result or click is not missed.
    Mediation()->AddBannerHandlers(std::move(handlers));
    CreateBannerAd();
    Short("banner_init", "", "", true);
}

void BrisvaneAds::CreateBannerAd()
{
    // With header bidding the creation is handed over as a callback, so code after this call must
    // not assume that the banner exists yet.
    if (AdSetting(BrisvaneRemoteConfig::adsInternalSettings.amazon_app_id).empty())
        CreateBannerStep();
    else
        BrisvaneHeaderBidding::RequestBanner(_bannerAdUnits, &BrisvaneAds::CreateBannerStep);
}

void BrisvaneAds::CreateBannerStep()
{
    Platform::AdMediationStandIn* mediation = Mediation();
    if (mediation == nullptr)
        return;
    const BrisvaneAdsConfig& config = BrisvaneRemoteConfig::adsConfig;
    mediation->SetBannerCustomData(_bannerAdUnits, BuildAdCustomData("banner"));
    // Only the exact text "top" puts the banner at the top; any other or missing value means the
    // bottom.
    mediation->CreateBanner(_bannerAdUnits, config.banner_position == std::optional<std::string>("top")
                                                ? Platform::BannerPosition::TopCenter
                                                : Platform::BannerPosition::BottomCenter);
    if (config.banner_background_on)
    {
        if (mediation->IsLandscape())
            mediation->SetBannerWidth(_bannerAdUnits, 320.0f);
        mediation->SetBannerBackgroundColor(_bannerAdUnits, Engine::Color(1.0f, 1.0f, 1.0f, 0.75f));
    }
    const bool showWhenReady = showBannerWhenReady;
    // Must be set before the ShowBanner call below, which would otherwise only store the wish
    // again and show nothing.
    bannerInitialized = true;
    Engine::Log::Info("[BrisvaneAds] The banner is created");
    if (showWhenReady)
    {
        showBannerWhenReady = false;
        // ShowBanner sets bannerShowing itself, and only when it did show the banner.
        ShowBanner();
    }
}

// May be called before the banner exists: the wish is kept in showBannerWhenReady and carried out
// by CreateBannerStep. The checks for noAds and disable_banner are made at that later moment.
void BrisvaneAds::ShowBanner()
{
    if (!bannerInitialized)
    {
        showBannerWhenReady = true;
        return;
    }
    if (BrisvaneManager::noAds || BrisvaneRemoteConfig::adsConfig.disable_banner || bannerShowing)
        return;
    Short("banner_show", "", "", true);
    Mediation()->ShowBanner(_bannerAdUnits);
    bannerShowing = true;
}

void BrisvaneAds::HideBanner()
{
    if (bannerInitialized && bannerShowing)
    {
        Short("banner_hide", "", "", true);
        if (Platform::AdMediationStandIn* mediation = Mediation())
            mediation->HideBanner(_bannerAdUnits);
    }
    bannerShowing = false;
}

// Acts only on a banner that is showing. Earlier calls are not remembered, unlike those to
// ShowBanner.
void BrisvaneAds::StartBannerAutoRefresh()
{
    if (bannerInitialized && bannerShowing)
        Mediation()->StartBannerAutoRefresh(_bannerAdUnits);
}

void BrisvaneAds::StopBannerAutoRefresh()
{
    if (bannerInitialized && bannerShowing)
        Mediation()->StopBannerAutoRefresh(_bannerAdUnits);
}

// Nothing to record: bannerInitialized is set when the banner is created, not when an ad loads,
// and no fetch loop of this class waits for the result.
void BrisvaneAds::OnBannerAdLoaded(const std::string&, const Platform::AdInfo&) {}

void BrisvaneAds::OnBannerAdLoadFailed(const std::string&, const Platform::AdErrorInfo& error)
{
    Short("banner_not_loaded", "", BrisvaneAdEvents::SerializeErrorData(error), true);
    BrisvaneAdEvents::SendWaterfallErrorInfo("waterfall_info_banner_not_loaded", error);
}

void BrisvaneAds::OnBannerAdClickedEvent(const std::string&, const Platform::AdInfo& adInfo)
{
    Full("banner_clicked", "", adInfo, BrisvaneAdEvents::BannerContext(adInfo), true);
}

// The state is static and would otherwise carry over into the next run. Clearing _initStarted lets
// Init work again, and the two time limits return to 30 s and 1 s. Stored preferences are not
// touched, so a finished first installation stays finished.
void BrisvaneAds::ResetForNewRun()
{
    adsInstance = nullptr;
    adsSdkInitialized = false;
    interstitialCreativeIdentifier.clear();
    rewardedCreativeIdentifier.clear();
    interstitialInit = bannerInit = false;
    interstitialFetching = interstitialFetched = false;
    _skipStartInterstitialAds = showAlwaysIntersitial = false;
    fetchRewardDelay = fetchInterstitialDelay = 0.0f;
    gameStartTime = timeSinceLastInterstitial = timeSinceLastRewarded = 0.0f;
    betweenInterstitialArray.reset();
    interstitalCounter = 0;
    interstitialFetchCount = rewardedFetchCount = 0.0f;
    CloseInterstitialCallback = nullptr;
    ShowRewardedCallback = nullptr;
    rewarded = rewardedFetching = rewardedFetched = rewardedShowing = interstitialShowing = false;
    interstitial_placement.clear();
    rewarded_placement.clear();
    _bannerAdUnits.clear();
    _interstitialAdUnits.clear();
    _rewardedVideoAdUnits.clear();
    _interstitialAdStartTime = _rewardedAdStartTime = _adDuration = 0.0f;
    showBannerWhenReady = bannerInitialized = bannerShowing = false;
    mediationStartTimeoutSeconds = 30.0f;
    lateRewardSeconds = 1.0f;
    _currentReward.reset();
    _interstitialBeforeInit = _bannerBeforeInit = _initStarted = false;
}

void BrisvaneAds::OnDestroy()
{
    // Clears the pointer only if it still refers to this object, so destroying an old instance
    // does not detach a newer one. With it null, the close handlers start no more fetch loops.
    if (adsInstance == this)
        adsInstance = nullptr;
}
