/*
 * Gives the game one static entry point and passes each call on to the manager, the ad layer, the
 * server, the purchase or the platform code. Init has to come first: it stores the game id and the
 * game's configuration record, then starts the manager. The little logic here decides whether a
 * call goes through at all: custom events stop at a remote switch, plain interstitials at no-ads,
 * and a purchase needs a live manager instance. State is read from the other classes' statics at
 * the moment of the call, so answers can change between calls.
 */
#include "PublisherSDK/Brisvane.h"

#include "PublisherSDK/BrisvaneAds.h"
#include "PublisherSDK/BrisvaneDebug.h"
#include "PublisherSDK/BrisvaneIAPManager.h"
#include "PublisherSDK/BrisvanePlatformManager.h"
#include "PublisherSDK/BrisvaneRemoteConfig.h"
#include "PublisherSDK/BrisvaneServerManager.h"
#include "PublisherSDK/GdprPopup.h"

#include "engine/core/Log.h"

// Defined here and not inline, like the other getters below, because the header does not include
// the class that holds the value.
bool Brisvane::debug()
{
    return BrisvaneRemoteConfig::debug;
}

bool Brisvane::isInterstitialShowing()
{
    return BrisvaneAds::interstitialShowing;
}

bool Brisvane::isRewardedShowing()
{
    return BrisvaneAds::rewardedShowing;
}

// Returns a reference to the remote configuration's own object, not a copy, so a caller that keeps
// the reference sees later changes to it.
const BrisvaneCrossPromoConfig& Brisvane::crossPromoConfig()
{
    return BrisvaneRemoteConfig::crossPromoConfig;
}

void Brisvane::Init(Engine::Runtime& runtime, const std::string& gameId, IRemoteGameConfig& remoteGameConfig,
                    std::optional<BrisvaneSdkSettings> settings)
{
    // Once a start has begun, a further call changes nothing: the game id, record and settings of
    // the first call stay, and the new ones are dropped silently.
    if (BrisvaneManager::initStarted)
        return;
    BrisvaneManager::gameId = gameId;
    // Only the address is kept, so the record must outlive the SDK's use of it. It is stored, like
    // the game id, before the manager's Init so that start-up code can already read both.
    BrisvaneManager::remoteConfig = &remoteGameConfig;
    BrisvaneManager::Init(runtime, std::move(settings));
}

bool Brisvane::SendEvent(const std::string& eventName, const std::string& context)
{
    // The switch is read on every call, so a configuration that arrives later takes effect from
    // the next event. A false answer therefore does not tell a switched-off event from one that
    // the manager did not send.
    if (BrisvaneRemoteConfig::gameInternalSettings.events_disable_custom)
        return false;
    return BrisvaneManager::SendEvent(eventName, context, true);
}

bool Brisvane::SendEvent(const std::string& eventName, int32_t level, int32_t stage, const std::string& context)
{
    if (BrisvaneRemoteConfig::gameInternalSettings.events_disable_custom)
        return false;
    return BrisvaneManager::SendEvent(eventName, level, stage, context);
}

void Brisvane::SendEventPromoShow(const std::string& promoTargetAppName, const std::string& placement)
{
    BrisvaneManager::SendEventPromoShow(promoTargetAppName, placement);
}

void Brisvane::SendEventPromoClick(const std::string& promoTargetAppName, const std::string& placement)
{
    BrisvaneManager::SendEventPromoClick(promoTargetAppName, placement);
}

// The level, stage, currency and progression calls go to the manager without the
// events_disable_custom check that both SendEvent overloads make; that switch stops only custom
// events at this layer.
void Brisvane::LevelStart(int32_t level, const std::string& context)
{
    BrisvaneManager::LevelStart(level, context);
}

void Brisvane::LevelComplete(int32_t level, const std::string& context)
{
    BrisvaneManager::LevelComplete(level, context);
}

void Brisvane::LevelFail(int32_t level, const std::string& context)
{
    BrisvaneManager::LevelFail(level, context);
}

void Brisvane::StageStart(int32_t level, int32_t stage, const std::string& context)
{
    BrisvaneManager::StageStart(level, stage, context);
}

void Brisvane::StageComplete(int32_t level, int32_t stage, const std::string& context)
{
    BrisvaneManager::StageComplete(level, stage, context);
}

void Brisvane::StageFail(int32_t level, int32_t stage, const std::string& context)
{
    BrisvaneManager::StageFail(level, stage, context);
}

void Brisvane::SoftIncome(int32_t amount, int32_t total, const std::string& place)
{
    BrisvaneManager::SoftIncome(amount, total, place);
}

void Brisvane::SoftOutcome(int32_t amount, int32_t total, const std::string& place)
{
    BrisvaneManager::SoftOutcome(amount, total, place);
}

void Brisvane::HardIncome(int32_t amount, int32_t total, const std::string& place)
{
    BrisvaneManager::HardIncome(amount, total, place);
}

void Brisvane::HardOutcome(int32_t amount, int32_t total, const std::string& place)
{
    BrisvaneManager::HardOutcome(amount, total, place);
}

void Brisvane::SendIAP(const Platform::StorePurchase& purchase, const std::string& placement)
{
    // The report runs as a routine and a routine needs a behaviour to run on, here the manager
    // instance. Before that exists the purchase is logged and dropped; it is not queued, so the
    // caller would have to report it again.
    if (BrisvaneManager::instance == nullptr)
    {
        Engine::Log::Warning("[Brisvane] The SDK has not been started; the purchase of {} is not reported",
                             purchase.Product.Id);
        return;
    }
    BrisvaneManager::instance->StartRoutine(BrisvaneIAPManager::SendIAPRoutine(purchase, placement));
}

// Goes straight to the ad layer, as the two auto-refresh calls do, whereas ShowBanner in the
// header goes through BrisvaneManager.
void Brisvane::HideBanner()
{
    BrisvaneAds::HideBanner();
}

void Brisvane::StopBannerAutoRefresh()
{
    BrisvaneAds::StopBannerAutoRefresh();
}

void Brisvane::StartBannerAutoRefresh()
{
    BrisvaneAds::StartBannerAutoRefresh();
}

bool Brisvane::ShowInterstitial(const std::string& placement, bool showAlways)
{
    // With no-ads the ad layer is not asked at all. This overload has no callback, so the false
    // return is the caller's only sign that no ad appears.
    if (BrisvaneManager::noAds)
        return false;
    return BrisvaneAds::ShowInterstitial(placement, nullptr, showAlways);
}

bool Brisvane::ShowInterstitial(const std::string& placement, std::function<void()> onInterstitialCallback,
                                bool showAlways)
{
    // There is no no-ads check here on purpose of the callback: returning early would drop it, and
    // a game flow waiting for it would hang. The manager handles that case and runs it.
    return BrisvaneManager::ShowInterstitial(placement, std::move(onInterstitialCallback), showAlways);
}

bool Brisvane::InterstitialAvailable(const std::string& placement)
{
    // Checked before the ad layer, so a loaded interstitial still counts as unavailable for a
    // player with no-ads.
    if (BrisvaneManager::noAds)
        return false;
    return BrisvaneAds::InterstitialAvailable(placement);
}

bool Brisvane::RewardedAvailable(const std::string& placement)
{
    return BrisvaneAds::RewardedAvailable(placement);
}

void Brisvane::ShowRewarded(const std::string& placement, std::function<void(bool)> onRewardedCallback)
{
    BrisvaneAds::ShowRewarded(placement, std::move(onRewardedCallback));
}

// The result is written through the reference when the routine gets its answer, possibly frames
// later, so the caller's variable must stay alive until the routine has ended and should not be
// read before.
Engine::Routine Brisvane::GetServerTime(int32_t& serverTime)
{
    return BrisvaneServerManager::GetServerTime(serverTime);
}

void Brisvane::ShowRatePopup()
{
    // A std::exception from the platform side ends here as a warning, so a failed popup does not
    // interrupt the game; the caller is not told.
    try
    {
        BrisvanePlatformManager::showRatePopup();
    }
    catch (const std::exception& error)
    {
        Engine::Log::Warning("[Brisvane] The rate popup could not be shown: {}", error.what());
    }
}

void Brisvane::ShowGDPRPopup()
{
    GdprPopup::ShowPopup();
}

void Brisvane::ProgressionStart(const std::string& world, const std::string& stage, int32_t seq)
{
    BrisvaneManager::ProgressionStart(world, stage, seq);
}

void Brisvane::ProgressionCompleted(const std::string& world, const std::string& stage, int32_t seq, int32_t duration)
{
    BrisvaneManager::ProgressionCompleted(world, stage, seq, duration);
}

void Brisvane::ProgressionFailed(const std::string& world, const std::string& stage, int32_t seq)
{
    BrisvaneManager::ProgressionFailed(world, stage, seq);
}

void Brisvane::CrashlyticsCustomKey(const std::string& key, const std::string& value)
{
    BrisvaneManager::CrashlyticsCustomKey(key, value);
}

void Brisvane::LogException(const std::string& exception, const std::string& stackTrace)
{
    // Calls the log callback directly with the Exception type, so the text takes the same path as
    // an engine exception without first being written to the engine's log here.
    BrisvaneDebug::LogCallback(exception, stackTrace, Engine::LogType::Exception);
}
