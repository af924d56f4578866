#pragma once
// The publisher SDK's facade for the game: start-up and the ready flag, events, no-ads, purchases, ads, the
// server time, the rate and consent popups, crash-report keys, exception reports and the device facts (info).
// It keeps no state of its own; each operation forwards to BrisvaneManager, the ad layer, the consent popup or
// the exception reporter. The cloud backend's key is not offered here: only its address parts are. Static;
// main thread only.

#include "PublisherSDK/BrisvaneCrossPromoConfig.h"
#include "PublisherSDK/BrisvaneInfo.h"
#include "PublisherSDK/BrisvaneManager.h"

#include "platform/purchasing/PurchasingStandIn.h"

#include "engine/core/Routine.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace Engine
{
class Runtime;
}

class IRemoteGameConfig;

class Brisvane
{
public:
    // False until the SDK's start-up routine has finished, then true for the rest of the run.
    static inline bool& initialized = BrisvaneManager::initialized;
    static inline BrisvaneInfo info;

    static const std::optional<std::string>& appVersion() { return BrisvaneManager::appVersion; }
    static IRemoteGameConfig* remoteConfig() { return BrisvaneManager::remoteConfig; }
    static bool debug();
    static bool noAds() { return BrisvaneManager::noAds; }
    static bool isInterstitialShowing();
    static bool isRewardedShowing();
    static const std::string& NimbrelSchema() { return BrisvaneManager::NimbrelSchema; }
    static const std::string& NimbrelHost() { return BrisvaneManager::NimbrelHost; }
    static const std::string& NimbrelPort() { return BrisvaneManager::NimbrelPort; }
    static const BrisvaneCrossPromoConfig& crossPromoConfig();

    // Starts the SDK once per process: keeps the game id and the game's record, then BrisvaneManager::Init.
    static void Init(Engine::Runtime& runtime, const std::string& gameId, IRemoteGameConfig& remoteGameConfig,
                     std::optional<BrisvaneSdkSettings> settings = std::nullopt);
    // Custom events; dropped while "events_disable_custom" is on. True when it went to the plugin.
    static bool SendEvent(const std::string& eventName, const std::string& context);
    static bool SendEvent(const std::string& eventName, int32_t level, int32_t stage, const std::string& context);
    static void SendEventPromoShow(const std::string& promoTargetAppName, const std::string& placement);
    static void SendEventPromoClick(const std::string& promoTargetAppName, const std::string& placement);
    static void LevelStart(int32_t level, const std::string& context);
    static void LevelComplete(int32_t level, const std::string& context);
    static void LevelFail(int32_t level, const std::string& context);
    static void StageStart(int32_t level, int32_t stage, const std::string& context);
    static void StageComplete(int32_t level, int32_t stage, const std::string& context);
    static void StageFail(int32_t level, int32_t stage, const std::string& context);
    static void SoftIncome(int32_t amount, int32_t total, const std::string& place);
    static void SoftOutcome(int32_t amount, int32_t total, const std::string& place);
    static void HardIncome(int32_t amount, int32_t total, const std::string& place);
    static void HardOutcome(int32_t amount, int32_t total, const std::string& place);
    static void NoAds() { BrisvaneManager::NoAds(); }
    static void DisableNoAds() { BrisvaneManager::DisableNoAds(); }
    // Reports a delivered store purchase to purchase analytics; it waits for start-up if need be.
    static void SendIAP(const Platform::StorePurchase& purchase, const std::string& placement = "");

    static void ShowBanner() { BrisvaneManager::ShowBanner(); }
    static void HideBanner();
    static void StopBannerAutoRefresh();
    static void StartBannerAutoRefresh();
    // False with no-ads (the callback runs at once, before the return); else what the ad layer answers.
    static bool ShowInterstitial(const std::string& placement, bool showAlways);
    static bool ShowInterstitial(const std::string& placement, std::function<void()> onInterstitialCallback,
                                 bool showAlways);
    static bool InterstitialAvailable(const std::string& placement);
    // Rewarded ads ignore no-ads.
    static bool RewardedAvailable(const std::string& placement);
    static void RewardedButtonActive(const std::string& placement) { BrisvaneManager::RewardedButtonActive(placement); }
    static void ShowRewarded(const std::string& placement, std::function<void(bool)> onRewardedCallback);

    // The server's time (its "ts_int") into `serverTime`, -1 when none came; a routine, so the frame never waits.
    static Engine::Routine GetServerTime(int32_t& serverTime);
    static void ShowRatePopup();
    static void ShowGDPRPopup();
    static void ProgressionStart(const std::string& world, const std::string& stage, int32_t seq);
    static void ProgressionCompleted(const std::string& world, const std::string& stage, int32_t seq, int32_t duration);
    static void ProgressionFailed(const std::string& world, const std::string& stage, int32_t seq);
    static void LogGameLoadTime() { BrisvaneManager::LogGameLoadTime(); }
    static void CrashlyticsCustomKey(const std::string& key, const std::string& value);
    // Reports an exception text as the engine's own exceptions are reported (BrisvaneDebug).
    static void LogException(const std::string& exception, const std::string& stackTrace);
};
