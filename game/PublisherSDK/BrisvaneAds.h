#pragma once
// The publisher SDK's ad layer: a component on the persistent object "[Ads]" with static state that starts
// the ad-mediation SDK once the remote configuration is in, keeps an interstitial and a rewarded ad loaded
// (retrying with waits of 0, 5, 10 ... 35 s), paces interstitials by the remote timings, shows rewarded ads
// and the banner. The mediation start-up has a time-out; calls before Init are remembered and run once the
// layer exists. A reward that arrives just after the ad closed still rewards. Main thread only.

#include "platform/admediation/AdMediationRecords.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Platform
{
class AdMediationStandIn;
}

class BrisvaneAdsPlacments;

class BrisvaneAds final : public Engine::Behaviour
{
public:
    static constexpr const char* ObjectName = "[Ads]";
    static constexpr const char* FirstInstallationKey = "firstInstallation";
    static constexpr const char* InterstitialPlacementEmpty = "int_placement_empty";
    static constexpr const char* RewardedPlacementEmpty = "rew_placement_empty";
    static constexpr float timeBetweenFetch = 35.0f;

    static inline BrisvaneAds* adsInstance = nullptr;
    static inline bool adsSdkInitialized = false;
    static inline std::string interstitialCreativeIdentifier;
    static inline std::string rewardedCreativeIdentifier;
    static inline bool interstitialInit = false;
    static inline bool bannerInit = false;
    static inline bool interstitialFetching = false;
    static inline bool interstitialFetched = false;
    static inline bool _skipStartInterstitialAds = false;
    static inline bool showAlwaysIntersitial = false;
    static inline float fetchRewardDelay = 0.0f;
    static inline float fetchInterstitialDelay = 0.0f;
    static inline float gameStartTime = 0.0f;
    // Points in unscaled time, despite the names.
    static inline float timeSinceLastInterstitial = 0.0f;
    static inline float timeSinceLastRewarded = 0.0f;
    static inline std::optional<std::vector<int32_t>> betweenInterstitialArray;
    static inline int32_t interstitalCounter = 0;
    static inline float interstitialFetchCount = 0.0f;
    static inline float rewardedFetchCount = 0.0f;
    static inline std::function<void()> CloseInterstitialCallback;
    static inline std::function<void(bool)> ShowRewardedCallback;
    static inline bool rewarded = false;
    static inline bool rewardedFetching = false;
    static inline bool rewardedFetched = false;
    static inline bool rewardedShowing = false;
    static inline bool interstitialShowing = false;
    static inline std::string interstitial_placement;
    static inline std::string rewarded_placement;
    static inline std::string _bannerAdUnits;
    static inline std::string _interstitialAdUnits;
    static inline std::string _rewardedVideoAdUnits;
    static inline float _interstitialAdStartTime = 0.0f;
    static inline float _rewardedAdStartTime = 0.0f;
    static inline float _adDuration = 0.0f;
    static inline bool showBannerWhenReady = false;
    static inline bool bannerInitialized = false;
    static inline bool bannerShowing = false;

    // The mediation SDK gets this long (real time) to report its start-up; after that the layer sets up all the
    // same, so its loads retry and a late start still brings ads.
    static inline float mediationStartTimeoutSeconds = 30.0f;
    // How long after a rewarded ad closed its reward may still arrive and count.
    static inline float lateRewardSeconds = 1.0f;

    static bool isInterstitialShowing() { return interstitialShowing; }
    static bool isRewardedShowing() { return rewardedShowing; }

    // Start-up: once per run; needs BrisvaneManager's runtime.
    static void Init();
    static void InitInterstitial();
    static void InitRewarded();
    static void FetchInterstitial();
    static void FetchRewarded();

    // Interstitials.
    static bool ShouldShowinterstitial(const std::string& placement);
    static bool DontShowAdsByPlacement(const std::string& placement);
    static const BrisvaneAdsPlacments* FindAdsPlacement(const std::string& placement);
    static bool CheckingInterstitalTimeIntervals();
    static bool IsFirstGameInstallation();
    static int32_t TimeAfterStart();
    static int32_t BetweenInterstitials(int32_t adsCounter, int32_t timeBetweenInterstitial);
    static bool InterstitialReady();
    static bool InterstitialAvailable(const std::string& placement);
    static bool ShowInterstitial(const std::string& placement, std::function<void()> onCloseInterstitialCallback,
                                 bool showAlways);
    static std::string BuildAdCustomData(const std::string& placement);

    // Rewarded ads.
    static bool RewardedAvailable(const std::string& placement);
    static void ShowRewarded(const std::string& placement, std::function<void(bool)> onRewardedCallback);

    // Banner.
    static void InitializeBanner();
    static void CreateBannerAd();
    static void ShowBanner();
    static void HideBanner();
    static void StartBannerAutoRefresh();
    static void StopBannerAutoRefresh();
    static bool IsBannerEnabled();
    // Screen pixels the banner covers at the bottom (or top) of the screen; 0 while it does not show.
    static float BannerScreenHeight();
    static void SendBannerRemoteDisabledEvent();

    // The mediation SDK's handlers.
    static void OnSdkInitialized(const Platform::AdSdkConfiguration& configuration);
    static void OnInterstitialAdLoadedEvent(const std::string& adUnitId, const Platform::AdInfo& adInfo);
    static void OnInterstitialAdLoadFailedEvent(const std::string& adUnitId, const Platform::AdErrorInfo& error);
    static void OnInterstitialAdReviewCreativeIdGeneratedEvent(const std::string& adUnitId,
                                                               const std::string& adReviewCreativeId,
                                                               const Platform::AdInfo& adInfo);
    static void OnInterstitialAdDisplayedEvent(const std::string& adUnitId, const Platform::AdInfo& adInfo);
    static void OnInterstitialAdHiddenEvent(const std::string& adUnitId, const Platform::AdInfo& adInfo);
    static void OnInterstitialAdDisplayFailedEvent(const std::string& adUnitId, const Platform::AdErrorInfo& errorInfo,
                                                   const Platform::AdInfo& adInfo);
    static void OnInterstitialAdClickedEvent(const std::string& adUnitId, const Platform::AdInfo& adInfo);
    static void OnRewardedAdLoadedEvent(const std::string& adUnitId, const Platform::AdInfo& adInfo);
    static void OnRewardedAdLoadFailedEvent(const std::string& adUnitId, const Platform::AdErrorInfo& error);
    static void OnRewardedAdReviewCreativeIdGeneratedEvent(const std::string& adUnitId,
                                                           const std::string& adReviewCreativeId,
                                                           const Platform::AdInfo& adInfo);
    static void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const Platform::AdReward& reward,
                                                const Platform::AdInfo& adInfo);
    static void OnRewardedAdHiddenEvent(const std::string& adUnitId, const Platform::AdInfo& adInfo);
    static void OnRewardedAdDisplayFailedEvent(const std::string& adUnitId, const Platform::AdErrorInfo& errorInfo,
                                               const Platform::AdInfo& adInfo);
    static void OnRewardedAdClickedEvent(const std::string& adUnitId, const Platform::AdInfo& adInfo);
    static void OnBannerAdLoaded(const std::string& adUnitId, const Platform::AdInfo& adInfo);
    static void OnBannerAdLoadFailed(const std::string& adUnitId, const Platform::AdErrorInfo& error);
    static void OnBannerAdClickedEvent(const std::string& adUnitId, const Platform::AdInfo& adInfo);

    static void ResetForNewRun();
    void OnDestroy() override;

private:
    static Platform::AdMediationStandIn* Mediation();
    static float UnscaledNow();
    static float RealNow();
    Engine::Routine InitRoutine();
    Engine::Routine FetchInterstitialDelay();
    Engine::Routine FetchRewardedDelay();
    Engine::Routine BannerRoutine();
    Engine::Routine LateRewardRoutine(std::shared_ptr<bool> granted, std::function<void(bool)> callback);
    static void CreateBannerStep();

    // The reward of the rewarded ad on screen; shared with a close that waits for a late reward.
    static inline std::shared_ptr<bool> _currentReward;
    // Set up before Init made the "[Ads]" object: run once it exists.
    static inline bool _interstitialBeforeInit = false;
    static inline bool _bannerBeforeInit = false;
    static inline bool _initStarted = false;
};
