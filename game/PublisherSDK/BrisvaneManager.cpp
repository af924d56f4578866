// In this file, in order:
//   start-up: Init, the init routine, FinishStartUp, the IDFA check, Android messages
//   analytics: SendEvent, level, stage, economy and progression events, crash keys
//   attribution and conversion data, events held until init
//   ads: ad events, no-ads, interstitial, banner, rewarded button
//   game load time, localisation, saved settings and install info, timestamps, old files
//   pings and the offline ping, then the life cycle (update, focus, pause, enable, destroy, reset)

#include "PublisherSDK/BrisvaneManager.h"

#include "PublisherSDK/BrisvaneAdEvents.h"
#include "PublisherSDK/BrisvaneAds.h"
#include "PublisherSDK/BrisvaneAttribution.h"
#include "PublisherSDK/BrisvaneDebug.h"
#include "PublisherSDK/BrisvaneHeaderBidding.h"
#include "PublisherSDK/BrisvaneLocalization.h"
#include "PublisherSDK/BrisvaneOfflineManager.h"
#include "PublisherSDK/BrisvanePlatformManager.h"
#include "PublisherSDK/BrisvaneRemoteConfig.h"
#include "PublisherSDK/BrisvaneSavedSettings.h"
#include "PublisherSDK/GdprPopup.h"
#include "PublisherSDK/StringExtensions.h"

#include "platform/android/AndroidBridge.h"
#include "platform/android/DeviceFacts.h"
#include "platform/attribution/AttributionSdkStandIn.h"

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/JsonText.h"
#include "engine/storage/AtomicFile.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>

BIRDTOWN_REGISTER_COMPONENT(BrisvaneManager)

namespace
{
constexpr const char* ZeroAdvertisingId = "00000000-0000-0000-0000-000000000000";

// Runs one plugin call; a failure is logged and start-up goes on.
void TryPlugin(const char* what, const std::function<void()>& call)
{
    // Catches std::exception only. A throw skips the rest of that one call, while anything it had
    // already set stays set: if the plugin's Init throws in FinishStartUp, sessionId keeps its old
    // value.
    try
    {
        call();
    }
    catch (const std::exception& error)
    {
        Engine::Log::Error("[Brisvane] {} failed: {}", what, error.what());
    }
}

// Matches the whole name against a pattern in which '*' stands for any run of characters, the
// empty one included; other characters must be equal. "GameConfig_1.2" fits "GameConfig_*": the
// prefix is consumed character by character, then the star takes "1.2".
bool MatchesPattern(std::string_view name, std::string_view pattern)
{
    if (pattern.empty())
        return name.empty();
    if (pattern.front() == '*')
    {
        // Tries each length for the star, from nothing up to the whole remaining name.
        for (size_t skip = 0; skip <= name.size(); ++skip)
            if (MatchesPattern(name.substr(skip), pattern.substr(1)))
                return true;
        return false;
    }
    return !name.empty() && name.front() == pattern.front() && MatchesPattern(name.substr(1), pattern.substr(1));
}

} // namespace

// Loads stored state and starts InitRoutine. It returns long before the SDK is ready:
// `initialized` is set later, by FinishStartUp. A second call in the same run does nothing until
// ResetForNewRun clears initStarted. The runtime is kept as a plain pointer, so it must outlive
// the SDK's use of it.
void BrisvaneManager::Init(Engine::Runtime& runtimeToUse, std::optional<BrisvaneSdkSettings> settingsToUse)
{
    if (initStarted)
        return;
    initStarted = true;
    runtime = &runtimeToUse;
    settings = settingsToUse ? std::move(*settingsToUse) : BrisvaneSdkSettings::Load(runtimeToUse.Assets());
    appToken = settings.appToken;
    // A game id set before Init wins over the one in the settings.
    if (gameId.empty())
        gameId = settings.gameId;
    // The start of the load time that FinishStartUp reports with app_start.
    _stopwatchStart = std::chrono::steady_clock::now();
    _stopwatchMilliseconds = 0;

    Engine::PreferenceStore& preferences = runtimeToUse.Preferences();
    // Counts this start and saves at once, so the number survives a run that ends early.
    // LogGameLoadTime sends it as the session number.
    gameStartCount = preferences.GetInt(BRISVANE_GAME_START_COUNT, 0) + 1;
    preferences.SetInt(BRISVANE_GAME_START_COUNT, gameStartCount);
    preferences.Save();
    brisvaneSavePath = (runtimeToUse.Data().Root() / "BrisvaneSettings.json").string();

    // The component lives in the persistent scene and carries the SDK's routines. The state itself
    // is static, which lets the game call in before this object exists.
    Engine::GameObject& object = runtimeToUse.Scenes().PersistentScene().CreateGameObject(ObjectName);
    instance = object.AddComponent<BrisvaneManager>();
    BrisvaneAdEvents::LoadRevenueData();

    // Must come before the reads below: it may copy an existing settings file into the
    // preferences, and those reads would otherwise miss the imported device id and attribution.
    LoadSettings();
    deviceId = preferences.GetString("brisvane_deviceId");
    source = preferences.GetString("brisvane_source");
    campaign = preferences.GetString("brisvane_campaign");
    creative = preferences.GetString("brisvane_creative");
    tracker = preferences.GetString("brisvane_tracker");
    externalDeviceId = preferences.GetString("brisvane_externalDeviceId");
    sourceAppId = preferences.GetString("brisvane_sourceAppId");
    offlineTime = preferences.GetFloat("offlineTime", 0.0f);
    // Placed after LoadSettings, which may import a no-ads value from the file, and before noAds
    // is read, so the answer given before Init is the one that lasts.
    if (_noAdsBeforeInit)
    {
        // Bought (or taken back) before the SDK started: that answer wins over the stored one.
        preferences.SetInt("brisvane_noads", *_noAdsBeforeInit ? 1 : 0);
        preferences.Save();
        _noAdsBeforeInit.reset();
    }
    noAds = preferences.GetInt("brisvane_noads", 0) == 1;

    Platform::DeviceFacts& facts = Platform::DeviceFacts::Ensure(runtimeToUse);
    appVersion = facts.AppVersion;
    TryPlugin("getBuildVersionCode", [] { buildVersionCode = BrisvanePlatformManager::GetBuildVersionCode(); });
    device = facts.DeviceModel;
    // The preference keeps the id stable: the device's own id is stored just once, when none is
    // there, and later starts read the stored one.
    if (deviceId->empty())
    {
        preferences.SetString("brisvane_deviceId", facts.UniqueDeviceId);
        preferences.Save();
    }
    deviceId = preferences.GetString("brisvane_deviceId");
    deviceOS = facts.OperatingSystem;
    TryPlugin("getInstallStore", [] { installStore = BrisvanePlatformManager::getInstallStore(); });

    if (instance != nullptr)
    {
        instance->StartRoutine(instance->InitRoutine());
        // The held events are swapped out first, then each gets a routine that waits for
        // `initialized`. This must follow the creation of `instance`, without which
        // SendEventAfterInit would drop them, as initStarted is already true.
        std::vector<std::pair<std::string, std::string>> waiting;
        waiting.swap(_eventsBeforeInit);
        for (auto& [eventName, context] : waiting)
            SendEventAfterInit(eventName, context);
    }
}

// Runs the steps that need an answer from elsewhere, in order: consent, advertising id, remote
// configuration, then FinishStartUp. Each wait lets frames go on, so the game is already running
// meanwhile.
Engine::Routine BrisvaneManager::InitRoutine()
{
    try
    {
        BrisvanePlatformManager::ShowConsentPopup();
    }
    catch (const std::exception& error)
    {
        // A dialog that cannot be shown is an answer too: no consent.
        Engine::Log::Error("[Brisvane] ShowGoogleCMPPopup failed: {}", error.what());
        consentPopupStatus = "Error";
    }
    // ReceiveAndroidMessage fills the status when the dialog answers. Any non-empty text ends the
    // wait, and an answer other than "Done" is logged without stopping start-up.
    auto consentAnswered = Engine::WaitUntil{[] { return !consentPopupStatus.empty(); }};
    co_await consentAnswered;
    if (consentPopupStatus != "Done")
        Engine::Log::Warning("[Brisvane] The consent dialog ended without consent ({})", consentPopupStatus);

    // Awaited to its end, so deviceIDFA holds a value, real or fallback, before the configuration
    // is requested.
    Engine::Routine idfa = CheckIdfa();
    co_await idfa;

    TryPlugin("crashlyticsSetUserId", [] { BrisvanePlatformManager::CrashReportUserId(deviceId.value_or("")); });
    TryPlugin("crashlyticsCustomKey", [] { BrisvanePlatformManager::CrashReportKey("app_init", ""); });

    // Runs as a routine of its own; this one watches just the `initialized` flag that the
    // configuration raises.
    StartRoutine(BrisvaneRemoteConfig::RemoteConfigRoutine());
    // Checked every frame, whatever the time scale: frames of a headless run are far shorter than 0.1 s.
    auto configured = Engine::WaitUntil{[] { return BrisvaneRemoteConfig::initialized; }};
    co_await configured;
    FinishStartUp();
}

// The part of start-up that depends on the remote configuration. Plugin calls go through
// TryPlugin, so one failing service does not keep the others from starting.
void BrisvaneManager::FinishStartUp()
{
    TryPlugin("crashlyticsCustomKey", [] { BrisvanePlatformManager::CrashReportKey("remote_config_init", ""); });
    // The remote version replaces the installed one before LoadFirstTimeInstallInfo, which may
    // store appVersion for good as the first installed version.
    if (!BrisvaneRemoteConfig::version.empty())
        appVersion = BrisvaneRemoteConfig::version;
    LoadFirstTimeInstallInfo();
    country = BrisvaneRemoteConfig::country;
    countryCode = BrisvaneRemoteConfig::countryCode;
    liveVersion = BrisvaneRemoteConfig::gameSettings.live_version;
    // The session id is read straight after the plugin's Init, inside the same guarded call, so a
    // failed Init does not go on to ask for one.
    TryPlugin("Init",
              []
              {
                  BrisvanePlatformManager::Init(appToken, gameId);
                  sessionId = BrisvanePlatformManager::GetSessionId();
              });
    SetNimbrelSettings();
    const BrisvaneGameSettings& game = BrisvaneRemoteConfig::gameSettings;
    // Only an id that is present and empty turns the service off; an absent one is not equal to
    // the empty text and passes. The same holds for facebook_id below.
    if (game.adjust_id != std::optional<std::string>(""))
        BrisvaneAttribution::Init();
    TryPlugin("crashlyticsCustomKey", [] { BrisvanePlatformManager::CrashReportKey("adjust_init", ""); });
    if (game.facebook_id != std::optional<std::string>(""))
        TryPlugin("initializeFB", [] { BrisvanePlatformManager::InitializeSocialSdk(); });
    // Notifications wait until the player has got far enough: with notification_level_show 5, a
    // stored level of 4 does not start them and 5 does.
    if (BrisvaneRemoteConfig::gameInternalSettings.notification_enabled &&
        runtime->Preferences().GetInt("brisvane_level", 0) >= game.notification_level_show)
        TryPlugin("firebaseNotifications", [] { BrisvanePlatformManager::StartNotifications(); });
    BrisvaneAds::Init();
    RemoveUnusedFiles(runtime->Data().Root().string(), "GameConfig_*", false);

    // Releases the routines that wait for this flag: deferred events, attribution and conversion
    // data. It is set once the plugin, attribution and ads have had their start, so those events
    // do not overtake them.
    initialized = true;
    _stopwatchMilliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - _stopwatchStart)
            .count();

    TryPlugin("app_start",
              []
              {
                  BrisvanePlatformManager::CrashReportKey("app_start", deviceId.value_or(""));
                  SendEvent("app_start",
                            brisvaneVersion + "; Load time: " + std::to_string(_stopwatchMilliseconds) + "ms", true);
              });
    TryPlugin("app_store",
              []
              {
                  BrisvanePlatformManager::CrashReportKey("app_store", installStore);
                  SendEvent("app_store", installStore, false);
              });
    // The signature is read inside the guarded call, so a failure there costs this one event.
    TryPlugin("app_signature", [] { SendEvent("app_signature", sha1(), false); });
    TryPlugin("fcm_token", [] { SendEvent("fcm_token", BrisvanePlatformManager::GetMessagingToken(), true); });
    // Started after the session exists, since each ping is an event like the others.
    if (instance != nullptr)
        instance->StartRoutine(instance->PingRoutine());
    if (BrisvaneRemoteConfig::gameInternalSettings.offline_time_enabled)
        OfflineTimePingRoutine();
    SendEventAfterInit("ads_timing_config", BrisvaneRemoteConfig::statusOfAdsTimeConfig);
    if (!game.deeplink_scheme.value_or("").empty())
    {
        Platform::DeviceFacts& facts = Platform::DeviceFacts::Ensure(*runtime);
        // The subscription reports links opened while the game runs. The link that launched it
        // came before the subscription and is therefore read from LaunchUrl below.
        _deepLinkConnection = facts.DeepLinkActivated.Subscribe(&OnDeepLinkActivated);
        const std::string& launchUrl = facts.LaunchUrl;
        if (!launchUrl.empty())
            SendEventAfterInit("deeplink", launchUrl);
    }
    if (BrisvaneRemoteConfig::gdpr)
        TryPlugin("iabtcf_purposeconsents", []
                  { SendEvent("iabtcf_purposeconsents", BrisvanePlatformManager::GetIABTCFPurposeConsents(), true); });
    Engine::Log::Info("[Brisvane] The SDK is initialised");
}

void BrisvaneManager::OnDeepLinkActivated(const std::string& url)
{
    SendEventAfterInit("deeplink", url);
}

// Asks the Java side to look up the advertising id, then polls it once a frame until it stops
// looking. It leaves deviceIDFA set on every way out, falling back to ZeroAdvertisingId when the
// lookup cannot be started or its result cannot be read.
Engine::Routine BrisvaneManager::CheckIdfa()
{
    Platform::AndroidBridge& bridge = Platform::AndroidBridge::Ensure(*runtime);
    try
    {
        bridge.CallStatic(BrisvanePlatformManager::BrisvaneJava, "determineAdvertisingInfo");
    }
    catch (const std::exception& error)
    {
        deviceIDFA = ZeroAdvertisingId;
        Engine::Log::Error("[Brisvane] {}", error.what());
        co_return;
    }
    Engine::WaitForNextFrame nextFrame;
    co_await nextFrame;
    while (true)
    {
        // Starts as false, so a poll that throws ends the loop instead of repeating the error each
        // frame.
        bool looking = false;
        try
        {
            looking = bridge.GetStaticBool(BrisvanePlatformManager::BrisvaneJava, "CheckIdfa");
        }
        catch (const std::exception& error)
        {
            Engine::Log::Error("[Brisvane] {}", error.what());
        }
        if (!looking)
            break;
        co_await nextFrame;
    }
    try
    {
        deviceIDFA = bridge.GetStaticString(BrisvanePlatformManager::BrisvaneJava, "IDFA");
    }
    catch (const std::exception& error)
    {
        deviceIDFA = ZeroAdvertisingId;
        Engine::Log::Error("[Brisvane] {}", error.what());
    }
}

// Stores the answers that arrive from Android. InitRoutine waits on consentPopupStatus, so that
// message is what moves start-up on. Method names are compared exactly, spelling included; false
// tells the caller that the message was not for this component.
bool BrisvaneManager::ReceiveAndroidMessage(const Platform::AndroidMessageKey&, const std::string& method,
                                            const std::string& text)
{
    if (method == "GooleCMPCallback")
        consentPopupStatus = text;
    else if (method == "TrackingPopupCallback")
        trackingPopupStatus = text;
    else if (method == "GetFcmTokenFromIos")
        fcmTokenFromIos = text;
    else
        return false;
    return true;
}

// Stamps the event with the level and stage last stored by LevelStart and StageStart, or 0 for
// both before Init. The overload below takes them from the caller instead, for events about a
// level that need not be the stored one.
bool BrisvaneManager::SendEvent(const std::string& eventName, const std::optional<std::string>& context, bool batchMode)
{
    int32_t level = runtime != nullptr ? runtime->Preferences().GetInt("brisvane_level", 0) : 0;
    int32_t stage = runtime != nullptr ? runtime->Preferences().GetInt("brisvane_stage", 0) : 0;
    return BrisvanePlatformManager::SendEvent(eventName, level, stage, context, "", "", "", "", 0.0, batchMode);
}

bool BrisvaneManager::SendEvent(const std::string& eventName, int32_t level, int32_t stage,
                                const std::optional<std::string>& context)
{
    return BrisvanePlatformManager::SendEvent(eventName, level, stage, context, "", "", "", "", 0.0, true);
}

// The rates travel in their own argument and the context stays empty. PingRoutine passes a list
// such as "[60,58]".
void BrisvaneManager::SendFPSEvent(const std::string& eventName, int32_t level, int32_t stage, const std::string& fps)
{
    BrisvanePlatformManager::SendEvent(eventName, level, stage, "", fps, "", "", "", 0.0, true);
}

void BrisvaneManager::SendIAPEvent(const std::string& eventName, const std::string& context, bool batchMode)
{
    SendIAPEvent(eventName, "", context, batchMode);
}

// The shorter overload above calls this one with an empty placement. Level and stage are the
// stored ones, as for other events.
void BrisvaneManager::SendIAPEvent(const std::string& eventName, const std::string& placement,
                                   const std::string& context, bool batchMode)
{
    int32_t level = runtime != nullptr ? runtime->Preferences().GetInt("brisvane_level", 0) : 0;
    int32_t stage = runtime != nullptr ? runtime->Preferences().GetInt("brisvane_stage", 0) : 0;
    BrisvanePlatformManager::SendEvent(eventName, level, stage, context, "", placement, "", "", 0.0, batchMode);
}

std::string BrisvaneManager::sha1()
{
    return StringExtensions::AddColons(BrisvanePlatformManager::GetAppSignatureHash());
}

namespace
{
int32_t StoredLevel()
{
    return BrisvaneManager::runtime != nullptr ? BrisvaneManager::runtime->Preferences().GetInt("brisvane_level", 0)
                                               : 0;
}
int32_t StoredStage()
{
    return BrisvaneManager::runtime != nullptr ? BrisvaneManager::runtime->Preferences().GetInt("brisvane_stage", 0)
                                               : 0;
}
// Does nothing before Init, when there is no store yet; NoAds and DisableNoAds therefore keep
// their answer aside for Init. Saving at once keeps the value if the process ends soon after.
void StoreInt(const char* key, int32_t value)
{
    if (BrisvaneManager::runtime == nullptr)
        return;
    BrisvaneManager::runtime->Preferences().SetInt(key, value);
    BrisvaneManager::runtime->Preferences().Save();
}
void SendPromo(const char* eventName, const std::string& promoTargetAppName, const std::string& placement)
{
    nlohmann::ordered_json context;
    // ordered_json writes the members in the order they are added. The `replace` handler below
    // swaps invalid UTF-8 for the replacement character, where the default handler would throw and
    // lose the event.
    context["promo_target_app_name"] = promoTargetAppName;
    BrisvanePlatformManager::SendEvent(eventName, StoredLevel(), StoredStage(),
                                       context.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), "",
                                       placement, "", "", 0.0, true);
}
// The duration member is left out when there is none: world "ice", stage "3", seq 2 gives
// {"world":"ice","stage":"3","seq":2}, and a completion of 40 adds "duration":40 at the end.
std::string ProgressionContext(const std::string& world, const std::string& stage, int32_t seq,
                               std::optional<int32_t> duration)
{
    nlohmann::ordered_json context;
    context["world"] = world;
    context["stage"] = stage;
    context["seq"] = seq;
    if (duration)
        context["duration"] = *duration;
    return context.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
} // namespace

// Wraps a bare level name into JSON: "Forest" becomes {"level_name":"Forest"}. A text that begins
// with '{' is taken as JSON already and passes unchanged, as do an empty text and none. Just the
// first character is looked at, so leading blanks lead to wrapping.
std::optional<std::string> BrisvaneManager::LevelNameContext(const std::optional<std::string>& context)
{
    if (!context || context->empty() || context->front() == '{')
        return context;
    nlohmann::ordered_json wrapped;
    wrapped["level_name"] = *context;
    return wrapped.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Shared by the four currency events, which differ in name alone: amount 50, total 120, place
// "shop" gives {"amount":50,"total":120,"place":"shop"}.
std::string BrisvaneManager::EconomyContext(int32_t amount, int32_t total, const std::string& place)
{
    nlohmann::ordered_json context;
    context["amount"] = amount;
    context["total"] = total;
    context["place"] = place;
    return context.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void BrisvaneManager::SendEventPromoShow(const std::string& promoTargetAppName, const std::string& placement)
{
    SendPromo("promo_show", promoTargetAppName, placement);
}

void BrisvaneManager::SendEventPromoClick(const std::string& promoTargetAppName, const std::string& placement)
{
    SendPromo("promo_click", promoTargetAppName, placement);
}

// Storing the level makes later events without a level of their own carry it, and raising
// _level_started makes PingRoutine close its current ping and count the next seconds to this
// level.
void BrisvaneManager::LevelStart(int32_t level, const std::optional<std::string>& context)
{
    SendEvent("level_start", level, 0, LevelNameContext(context));
    StoreInt("brisvane_level", level);
    TryPlugin("crashlyticsCustomKey",
              [level] { BrisvanePlatformManager::CrashReportKey("level_name", std::to_string(level)); });
    _level_started = true;
}

void BrisvaneManager::LevelComplete(int32_t level, const std::optional<std::string>& context)
{
    SendEvent("level_complete", level, 0, LevelNameContext(context));
    // PingRoutine sees the change at its next tick and sends the samples gathered during the level
    // under that level's number.
    _level_started = false;
    // The first entry for this level decides, and the search ends there even when its token is
    // empty, so a second entry for the same level has no effect.
    for (const AdjustLevelEndTokens& entry : BrisvaneRemoteConfig::parsedEndTokens)
    {
        if (entry.endLevel != level)
            continue;
        if (!entry.endToken.empty() && runtime != nullptr)
        {
            Platform::TrackedAttributionEvent event;
            event.Token = entry.endToken;
            event.PartnerParameters["level"] = std::to_string(level);
            Platform::AttributionSdkStandIn::Ensure(*runtime).TrackEvent(std::move(event));
        }
        break;
    }
    int32_t analyticsLevelEnd = BrisvaneRemoteConfig::gameSettings.firebase_level_end;
    // The second condition keeps a configured 0 from reporting level 0.
    if (analyticsLevelEnd == level && analyticsLevelEnd >= 1)
        TryPlugin("FirebaseLevelEnd", [level] { BrisvanePlatformManager::AnalyticsLevelEnd(level); });
}

// Lowers _level_started as LevelComplete does, so the ping is closed in the same way, but reports
// nothing to attribution or to the level-end analytics.
void BrisvaneManager::LevelFail(int32_t level, const std::optional<std::string>& context)
{
    SendEvent("level_fail", level, 0, LevelNameContext(context));
    _level_started = false;
}

// The stored stage stays until the next StageStart; completing or failing a stage sends an event
// and leaves it alone.
void BrisvaneManager::StageStart(int32_t level, int32_t stage, const std::optional<std::string>& context)
{
    SendEvent("stage_start", level, stage, context);
    StoreInt("brisvane_stage", stage);
}

void BrisvaneManager::StageComplete(int32_t level, int32_t stage, const std::optional<std::string>& context)
{
    SendEvent("stage_complete", level, stage, context);
}

void BrisvaneManager::StageFail(int32_t level, int32_t stage, const std::optional<std::string>& context)
{
    SendEvent("stage_fail", level, stage, context);
}

void BrisvaneManager::SoftIncome(int32_t amount, int32_t total, const std::string& place)
{
    SendEvent("soft_income", EconomyContext(amount, total, place));
}

void BrisvaneManager::SoftOutcome(int32_t amount, int32_t total, const std::string& place)
{
    SendEvent("soft_outcome", EconomyContext(amount, total, place));
}

void BrisvaneManager::HardIncome(int32_t amount, int32_t total, const std::string& place)
{
    SendEvent("hard_income", EconomyContext(amount, total, place));
}

void BrisvaneManager::HardOutcome(int32_t amount, int32_t total, const std::string& place)
{
    SendEvent("hard_outcome", EconomyContext(amount, total, place));
}

void BrisvaneManager::ProgressionStart(const std::string& world, const std::string& stage, int32_t seq)
{
    SendEvent("progression_start", ProgressionContext(world, stage, seq, std::nullopt));
}

void BrisvaneManager::ProgressionCompleted(const std::string& world, const std::string& stage, int32_t seq,
                                           int32_t duration)
{
    SendEvent("progression_completed", ProgressionContext(world, stage, seq, duration));
}

void BrisvaneManager::ProgressionFailed(const std::string& world, const std::string& stage, int32_t seq)
{
    SendEvent("progression_failed", ProgressionContext(world, stage, seq, std::nullopt));
}

void BrisvaneManager::CrashlyticsCustomKey(const std::string& key, const std::string& value)
{
    TryPlugin("crashlyticsCustomKey", [&] { BrisvanePlatformManager::CrashReportKey(key, value); });
}

// Without an instance the data is dropped, not held back as early events are. With one, the
// routine takes copies and waits for the end of start-up.
void BrisvaneManager::SendAttribution(const std::string& source, const std::string& campaign,
                                      const std::string& creative, const std::string& trackerToken,
                                      const std::string& externalDevice, const std::string& adGroup)
{
    if (instance != nullptr)
        instance->StartRoutine(
            instance->SendAttributionRoutine(source, campaign, creative, trackerToken, externalDevice, adGroup));
}

// The texts are taken by value because the routine outlives the call that starts it; references
// would dangle after the first co_await. The same holds for the two routines further down that
// take parameters.
Engine::Routine BrisvaneManager::SendAttributionRoutine(std::string newSource, std::string newCampaign,
                                                        std::string newCreative, std::string trackerToken,
                                                        std::string externalDevice, std::string adGroup)
{
    // Checked from the next frame on: the event sent right after this call still carries the old values.
    Engine::WaitForNextFrame nextFrame;
    co_await nextFrame;
    auto ready = Engine::WaitUntil{[] { return initialized; }};
    co_await ready;
    source = newSource;
    campaign = newCampaign;
    creative = newCreative;
    tracker = trackerToken;
    externalDeviceId = externalDevice;
    sourceAppId = adGroup;
    // The fields in memory are already set, so a failing store costs no more than their survival
    // to the next start, where Init reads them back.
    try
    {
        Engine::PreferenceStore& preferences = runtime->Preferences();
        preferences.SetString("brisvane_source", source);
        preferences.SetString("brisvane_campaign", campaign);
        preferences.SetString("brisvane_creative", creative);
        preferences.SetString("brisvane_tracker", tracker);
        preferences.SetString("brisvane_externalDeviceId", externalDeviceId);
        preferences.SetString("brisvane_sourceAppId", sourceAppId);
        preferences.Save();
    }
    catch (const std::exception& error)
    {
        Engine::Log::Warning("[Brisvane] The attribution could not be stored: {}", error.what());
    }
}

void BrisvaneManager::SendConversionData(const nlohmann::json& conversionDataDictionary,
                                         const std::string& conversionData)
{
    if (instance != nullptr)
        instance->StartRoutine(instance->SendConversionDataRoutine(conversionDataDictionary, conversionData));
}

// Sends the raw text as an event, then takes source and campaign from the parsed data. Keys that
// are missing leave the present values, and a failure while sending or reading ends the routine
// before anything is stored.
Engine::Routine BrisvaneManager::SendConversionDataRoutine(nlohmann::json conversionDataDictionary,
                                                           std::string conversionData)
{
    auto ready = Engine::WaitUntil{[] { return initialized; }};
    co_await ready;
    // Takes a string as it is and other values as their JSON spelling, so a campaign of 42 becomes
    // "42".
    auto text = [](const nlohmann::json& value) { return value.is_string() ? value.get<std::string>() : value.dump(); };
    try
    {
        SendEvent("conversion_data", conversionData, true);
        if (conversionDataDictionary.is_object())
        {
            // media_source wins; af_status is used as the source when the first is missing.
            if (conversionDataDictionary.contains("media_source"))
                source = text(conversionDataDictionary["media_source"]);
            else if (conversionDataDictionary.contains("af_status"))
                source = text(conversionDataDictionary["af_status"]);
            if (conversionDataDictionary.contains("campaign"))
                campaign = text(conversionDataDictionary["campaign"]);
        }
    }
    catch (const std::exception& error)
    {
        Engine::Log::Warning("[Brisvane] The conversion data could not be read: {}", error.what());
        co_return;
    }
    try
    {
        Engine::PreferenceStore& preferences = runtime->Preferences();
        preferences.SetString("brisvane_source", source);
        preferences.SetString("brisvane_campaign", campaign);
        preferences.Save();
    }
    catch (const std::exception& error)
    {
        Engine::Log::Warning("[Brisvane] The conversion data could not be stored: {}", error.what());
    }
}

// True while no source has been stored, which includes the time before Init. It asks the
// preferences, not the field in memory.
bool BrisvaneManager::CheckSource()
{
    return runtime == nullptr || runtime->Preferences().GetString("brisvane_source").empty();
}

// Can be called at any time. Before Init the event is held in _eventsBeforeInit, which Init hands
// back to this method; with an instance a routine waits for `initialized`. When the instance is
// gone after Init has begun, the event is dropped, as nothing would send it.
void BrisvaneManager::SendEventAfterInit(const std::string& eventName, const std::string& context)
{
    if (instance == nullptr)
    {
        if (!initStarted)
            _eventsBeforeInit.emplace_back(eventName, context);
        return;
    }
    instance->StartRoutine(instance->SendEventAfterInitRoutine(eventName, context));
}

// Level and stage are read when the event is sent, not when it was requested, so a level started
// in between shows up in it.
Engine::Routine BrisvaneManager::SendEventAfterInitRoutine(std::string eventName, std::string context)
{
    auto ready = Engine::WaitUntil{[] { return initialized; }};
    co_await ready;
    try
    {
        SendEvent(eventName, context, true);
    }
    catch (const std::exception&)
    {
        // A deferred event is sent at most once and never stops anything.
    }
}

// The full form, with network and revenue; the shorter overload below fills those with empty texts
// and 0. Both use the stored level and stage.
bool BrisvaneManager::SendAdEvent(const std::string& eventName, const std::string& placement,
                                  const std::string& networkName, const std::string& networkPlacementID, double revenue,
                                  const std::string& context, bool batchMode)
{
    return BrisvanePlatformManager::SendEvent(eventName, StoredLevel(), StoredStage(), context, "", placement,
                                              networkName, networkPlacementID, revenue, batchMode);
}

bool BrisvaneManager::SendAdEvent(const std::string& eventName, const std::string& placement,
                                  const std::string& context, bool batchMode)
{
    return SendAdEvent(eventName, placement, "", "", 0.0, context, batchMode);
}

// Takes effect at once in memory, so ShowInterstitial refuses from now on. Before Init the answer
// is also kept in _noAdsBeforeInit, because StoreInt cannot write yet and Init would otherwise
// overwrite noAds with the stored value.
void BrisvaneManager::NoAds()
{
    noAds = true;
    if (runtime == nullptr)
        _noAdsBeforeInit = true;
    StoreInt("brisvane_noads", 1);
    BrisvaneAds::HideBanner();
    SendEventAfterInit("enable_noads", "");
}

// Mirrors NoAds, but must also set up the interstitial and the banner again.
void BrisvaneManager::DisableNoAds()
{
    noAds = false;
    if (runtime == nullptr)
        _noAdsBeforeInit = false;
    StoreInt("brisvane_noads", 0);
    BrisvaneAds::InitInterstitial();
    BrisvaneAds::InitializeBanner();
    SendEventAfterInit("disable_noads", "");
}

bool BrisvaneManager::ShowInterstitial(const std::string& placement, std::function<void()> onInterstitialCallback,
                                       bool showAlways)
{
    // The callback still runs, at once, so a game that continues from it does not hang when no ad
    // is shown. The false result says that nothing was displayed.
    if (noAds)
    {
        if (onInterstitialCallback)
            onInterstitialCallback();
        return false;
    }
    return BrisvaneAds::ShowInterstitial(placement, std::move(onInterstitialCallback), showAlways);
}

void BrisvaneManager::ShowBanner()
{
    // The event may wait for the end of start-up, while the request to show the banner is passed
    // on immediately.
    SendEventAfterInit("banner_start", "");
    BrisvaneAds::ShowBanner();
}

void BrisvaneManager::RewardedButtonActive(const std::string& placement)
{
    // Reports whether an ad was ready when the button appeared: rew_pre if so, rew_nofill if not.
    // The placement is also sent as the context.
    const char* eventName = BrisvaneAds::RewardedAvailable(placement) ? "rew_pre" : "rew_nofill";
    SendAdEvent(eventName, placement, placement, true);
}

// Sends game_start once per run. The flag is set before anything can fail, so a failed attempt is
// not repeated by a later call.
void BrisvaneManager::LogGameLoadTime()
{
    if (isLoadTimeAlreadySent)
        return;
    isLoadTimeAlreadySent = true;
    int32_t loadTime = 0;
    try
    {
        // Both times are whole Unix seconds: a process started at 1000 and asked at 1012 gives 12.
        // If the plugin cannot tell its start time, the event still goes out with 0.
        loadTime = CurrentTimestampInSeconds() - BrisvanePlatformManager::GetApplicationStartTimestamp();
    }
    catch (const std::exception& error)
    {
        Engine::Log::Warning("[BrisvaneManager] The application start time is not known: {}", error.what());
    }
    Engine::Log::Info("[BrisvaneManager] game_start load_time={}", loadTime);
    try
    {
        BrisvanePlatformManager::CrashReportKey("game_start", "");
        // Both numbers go as quoted decimal strings, in the record's own spacing.
        std::string context = fmt::format("{{\"load_time\": \"{}\",\"session_nr\": \"{}\"}}", loadTime, gameStartCount);
        SendEvent("game_start", context, true);
    }
    catch (const std::exception& error)
    {
        Engine::Log::Warning("[BrisvaneManager] The load-time event could not be sent: {}", error.what());
    }
}

std::string BrisvaneManager::GetLocalizedText(const std::string& key, const std::optional<std::string>& val1,
                                              const std::optional<std::string>& val2,
                                              const std::optional<std::string>& val3,
                                              const std::optional<std::string>& val4,
                                              const std::optional<std::string>& val5)
{
    return BrisvaneLocalization::GetLocalizedText(key, val1, val2, val3, val4, val5);
}

void BrisvaneManager::OverrideLanguage(BrisvaneLanguages language)
{
    BrisvaneLocalization::OverrideLanguage(language);
}

// Imports BrisvaneSettings.json into the preferences, for installs that have the file but no
// device id stored there. Init calls it before it reads the preferences. A missing file is normal
// and passes silently; an unreadable or malformed one is logged, and start-up goes on with what
// the preferences hold.
void BrisvaneManager::LoadSettings()
{
    if (!brisvaneSavePath || runtime == nullptr)
        return;
    try
    {
        // The error_code form does not throw, so a path that cannot be checked counts as missing.
        std::error_code ignored;
        if (!std::filesystem::exists(*brisvaneSavePath, ignored))
            return;
        std::optional<std::string> text = Engine::AtomicFile::ReadText(*brisvaneSavePath);
        // Thrown so that the handler below logs it like a parsing error.
        if (!text)
            throw std::runtime_error("the file cannot be read");
        nlohmann::json document = Engine::JsonText::Parse(*text, "BrisvaneSettings.json");
        if (!document.is_object())
            return;
        BrisvaneSavedSettings saved;
        BrisvaneJsonReader reader(document, "BrisvaneSettings");
        saved.Read(reader);
        Engine::PreferenceStore& preferences = runtime->Preferences();
        // A stored device id means the preferences are already in use. Going on would overwrite
        // newer progress and purchases with the file's older values.
        if (preferences.HasKey("brisvane_deviceId"))
            return;
        preferences.SetString("brisvane_deviceId", saved.deviceId);
        preferences.SetString("brisvane_source", saved.source);
        preferences.SetString("brisvane_campaign", saved.campaign);
        preferences.SetString("brisvane_creative", saved.creative);
        preferences.SetString("brisvane_tracker", saved.tracker);
        preferences.SetString("brisvane_externalDeviceId", saved.externalDeviceId);
        preferences.SetString("brisvane_sourceAppId", saved.sourceAppId);
        preferences.SetFloat("brisvane_offlineTime", saved.offlineTime);
        preferences.SetInt("brisvane_level", saved.level);
        preferences.SetInt("brisvane_stage", saved.stage);
        preferences.SetInt("brisvane_trackingPopupShown", saved.trackingPopupShown ? 1 : 0);
        preferences.SetInt("brisvane_registeredSKAD", saved.registeredSKAD ? 1 : 0);
        preferences.SetInt("brisvane_noads", saved.noads ? 1 : 0);
        preferences.Save();
    }
    catch (const std::exception& error)
    {
        Engine::Log::Error("Error loading settings from JSON: {}", error.what());
    }
}

// Counts a further session by the same rule as Init, starting from the stored number. It needs the
// runtime, so it must not be called before Init.
void BrisvaneManager::IncreaseGameStartSessionCount()
{
    Engine::PreferenceStore& preferences = runtime->Preferences();
    gameStartCount = preferences.GetInt(BRISVANE_GAME_START_COUNT, 0) + 1;
    preferences.SetInt(BRISVANE_GAME_START_COUNT, gameStartCount);
    preferences.Save();
}

// Each key is written just once, when it is missing, so later updates leave the first version and
// time untouched. The two are checked separately: an install that has the version but no time gets
// the time filled in now.
void BrisvaneManager::LoadFirstTimeInstallInfo()
{
    Engine::PreferenceStore& preferences = runtime->Preferences();
    if (!preferences.HasKey(FirstGameInstallVersionKey))
    {
        preferences.SetString(FirstGameInstallVersionKey, appVersion.value_or(""));
        preferences.Save();
    }
    if (!preferences.HasKey(FirstGameInstallTimeKey))
    {
        preferences.SetInt(FirstGameInstallTimeKey, CurrentTimestampInSeconds());
        preferences.Save();
    }
    firstGameInstallAppVersion = preferences.GetString(FirstGameInstallVersionKey);
    firstGameInstallTime = preferences.GetInt(FirstGameInstallTimeKey, 0);
}

std::string BrisvaneManager::StripDashes(const std::string& version)
{
    std::string stripped;
    for (char c : version)
        if (c != '-')
            stripped += c;
    return stripped;
}

// Rounds to the nearest second and an exact half to the even one: 10.5 gives 10, 11.5 gives 12. It
// works from the floor, so negative values follow the same rule and -1.5 gives -2. The result must
// fit a signed 32-bit integer, at most 2147483647.
int32_t BrisvaneManager::RoundTimestamp(double unixSeconds)
{
    double whole = std::floor(unixSeconds);
    double fraction = unixSeconds - whole;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0))
        whole += 1.0;
    return static_cast<int32_t>(whole);
}

int32_t BrisvaneManager::CurrentTimestampInSeconds()
{
    // A clock placed in unixClock replaces the system's, which lets the caller control time; both
    // go through the same rounding.
    if (unixClock != nullptr)
        return RoundTimestamp(unixClock->Now());
    auto now = std::chrono::system_clock::now().time_since_epoch();
    return RoundTimestamp(std::chrono::duration<double>(now).count());
}

// Deletes the regular files directly in `path` whose names fit the pattern, keeping those whose
// path contains the installed version unless forceDelete is set. FinishStartUp uses it to clear
// cached configurations of other versions. Subdirectories are skipped, and a directory that cannot
// be read is logged without stopping start-up.
void BrisvaneManager::RemoveUnusedFiles(const std::string& path, const std::string& pattern, bool forceDelete)
{
    // Taken from the device facts and not from appVersion, which the remote configuration may have
    // replaced by then. If it is empty, it is found in every path, so without forceDelete matching
    // files stay.
    std::string installedVersion = runtime != nullptr ? Platform::DeviceFacts::Ensure(*runtime).AppVersion : "";
    try
    {
        // Gathered first and removed after the loop, so the directory does not change while it is
        // being iterated.
        std::vector<std::filesystem::path> doomed;
        // A write killed midway leaves its temporary beside the file: AtomicFile's ".<name>.tmp-<pid>-<n>", or
        // "<name>.tmp-<pid>" from builds that wrote the cache on their own. Either holds the version it was for;
        // it goes once the process that wrote it is gone, and never while that process may still rename it.
        auto temporaryWriter = [&](const std::string& name) -> std::optional<long>
        {
            if (std::optional<Engine::AtomicFile::Temporary> temporary = Engine::AtomicFile::ParseTemporaryName(name))
                return MatchesPattern(temporary->Target, pattern) ? std::optional<long>(temporary->Writer)
                                                                  : std::nullopt;
            size_t mark = name.rfind(".tmp-");
            if (mark == std::string::npos || !MatchesPattern(name.substr(0, mark), pattern))
                return std::nullopt;
            long writer = 0;
            const char* end = name.data() + name.size();
            // Skips the five characters of ".tmp-". "GameConfig_1.2.tmp-431" has the mark at 14,
            // so the target is "GameConfig_1.2" and the writer 431. Trailing characters, zero or a
            // negative number mean that it is not a temporary.
            auto [parsed, failed] = std::from_chars(name.data() + mark + 5, end, writer);
            if (failed != std::errc() || parsed != end || writer <= 0)
                return std::nullopt;
            return writer;
        };
        auto writerGone = [](long writer)
        {
            // Signal 0 delivers nothing and just asks whether the process exists. ESRCH alone
            // counts as gone: another error, such as missing permission, means that it may still
            // be running. A number too large for pid_t cannot name a process, and checking it
            // first keeps the cast from turning it into another one.
            return writer > std::numeric_limits<pid_t>::max() ||
                   (::kill(static_cast<pid_t>(writer), 0) != 0 && errno == ESRCH);
        };
        for (const auto& entry : std::filesystem::directory_iterator(path))
        {
            if (!entry.is_regular_file())
                continue;
            std::string name = entry.path().filename().string();
            // Temporaries are judged by their writer alone; neither the version nor forceDelete
            // matters for them.
            if (std::optional<long> writer = temporaryWriter(name))
            {
                if (writerGone(*writer))
                    doomed.push_back(entry.path());
            }
            else if (MatchesPattern(name, pattern) &&
                     (forceDelete || entry.path().string().find(installedVersion) == std::string::npos))
                doomed.push_back(entry.path());
        }
        // A removal that throws ends the loop, so the files after it stay until a later call.
        for (const std::filesystem::path& file : doomed)
            std::filesystem::remove(file);
    }
    catch (const std::exception& error)
    {
        Engine::Log::Error("[Brisvane] GameConfig problem: {}", error.what());
    }
}

// Runs in FinishStartUp once the configuration is there; members it lacks become empty texts.
void BrisvaneManager::SetNimbrelSettings()
{
    const BrisvaneGameSettings& game = BrisvaneRemoteConfig::gameSettings;
    NimbrelSchema = game.nimbrel_schema.value_or("");
    NimbrelHost = game.nimbrel_host.value_or("");
    NimbrelPort = game.nimbrel_port.value_or("");
    _nimbrelKey = game.nimbrel_key.value_or("");
}

// Takes a frame-rate sample about once a second and sends the collected list as a ping after
// PingSendSeconds, or sooner when a level starts or ends. It has no end of its own and shares
// framesCountFPS with Update and _level_started with the level events. Play time grows by one each
// tick and continues from the stored total.
Engine::Routine BrisvaneManager::PingRoutine()
{
    Engine::Time& time = runtime->GetTime();
    Engine::PreferenceStore& preferences = runtime->Preferences();
    float timeFPS = time.RealtimeSinceStartup();
    float timeSendFPS = 0.0f;
    int32_t sessionPlayTime = preferences.GetInt("brisvane_play_time", 0);
    bool prevLevelState = _level_started;
    std::vector<int32_t> fpsList;
    framesCountFPS = 0;
    Engine::WaitForSecondsRealtime second{1.0f};
    // Waits once before the loop, so the first sample covers a real stretch of time.
    co_await second;
    while (true)
    {
        timeSendFPS += 1.0f;
        ++sessionPlayTime;
        // Set each second but saved to disk with the ping, which spares a write per second.
        preferences.SetInt("brisvane_play_time", sessionPlayTime);

        float now = time.RealtimeSinceStartup();
        float elapsed = now - timeFPS;
        // Divides by the time measured, because a tick can come late: 61 frames in 1.02 seconds
        // give 59, with the fraction cut off. No elapsed time gives 0 and avoids the division.
        int32_t sample = elapsed > 0.0f ? static_cast<int32_t>(static_cast<float>(framesCountFPS) / elapsed) : 0;
        timeFPS = now;
        framesCountFPS = 0;

        bool levelChanged = _level_started != prevLevelState;
        if (levelChanged || timeSendFPS >= PingSendSeconds)
        {
            // Uses the state before the change, as the samples belong to it: a ping closed by
            // LevelStart reports level 0, one closed by LevelComplete the level just played.
            int32_t level = prevLevelState ? preferences.GetInt("brisvane_level", 0) : 0;
            int32_t stage = prevLevelState ? preferences.GetInt("brisvane_stage", 0) : 0;
            try
            {
                SendFPSEvent("ping", level, stage, FormatFpsList(fpsList));
            }
            catch (const std::exception& error)
            {
                Engine::Log::Error("[Brisvane] ping failed: {}", error.what());
            }
            fpsList.clear();
            timeSendFPS = 0.0f;
            preferences.Save();
        }
        // A second in which the level state changed belongs to neither side and is left out. After
        // an ordinary timed ping the sample is kept and becomes the first of the next list.
        if (!levelChanged)
            fpsList.push_back(sample);
        prevLevelState = _level_started;
        co_await second;
    }
}

// Samples 60 and 58 give "[60,58]", none gives "[]".
std::string BrisvaneManager::FormatFpsList(const std::vector<int32_t>& samples)
{
    std::string text = "[";
    for (size_t i = 0; i < samples.size(); ++i)
    {
        if (i > 0)
            text += ',';
        text += std::to_string(samples[i]);
    }
    return text + "]";
}

void BrisvaneManager::OfflineTimePingRoutine()
{
    // Set before tracking starts, so the tracker begins with the manager's interval.
    BrisvaneOfflineManager::WaitForSecounds = offlineWaitForSeconds;
    BrisvaneOfflineManager::StartTracking();
}

void BrisvaneManager::Update()
{
    // PingRoutine turns this into a rate and sets it back to 0 at each tick.
    ++framesCountFPS;
}

// Begins a new session when the player returns after NewSessionAfterSeconds or longer. Losing
// focus records the time. A timePause below 1 means that the game has not been left yet, so the
// focus gained at launch starts nothing.
void BrisvaneManager::OnApplicationFocus(bool hasFocus)
{
    if (!hasFocus)
    {
        timePause = CurrentTimestampInSeconds();
        return;
    }
    if (timePause < 1 || CurrentTimestampInSeconds() - timePause < NewSessionAfterSeconds)
        return;
    // Starts the plugin again and reads the new session id first, so that the app_start sent next
    // belongs to the new session.
    TryPlugin("Init",
              []
              {
                  BrisvanePlatformManager::Init(appToken, gameId);
                  sessionId = BrisvanePlatformManager::GetSessionId();
              });
    TryPlugin("app_start", [] { SendEvent("app_start", "", true); });
}

// Handles just the way out; the return is handled by OnApplicationFocus, which reads the time
// noted here. Saving matters now because Android may end a background process without another
// callback.
void BrisvaneManager::OnApplicationPause(bool pause)
{
    if (!pause)
        return;
    timePause = CurrentTimestampInSeconds();
    if (runtime != nullptr)
        runtime->Preferences().Save();
}

void BrisvaneManager::OnEnable()
{
    BrisvaneDebug::Subscribe();
}

// Undoes OnEnable and also cancels the offline tracking that FinishStartUp may have started.
// Enabling the component again restores the debug subscription but not that tracking.
void BrisvaneManager::OnDisable()
{
    BrisvaneDebug::Unsubscribe();
    BrisvaneOfflineManager::CancelOfflineTask();
}

void BrisvaneManager::OnDestroy()
{
    // Checked so that destroying an older component does not clear a newer one. Once it is
    // cleared, new deferred events are dropped, because SendEventAfterInit finds no instance to
    // run them.
    if (instance == this)
        instance = nullptr;
}

// Puts the static state back so that Init can run again in the same process. Statics survive the
// scene and the runtime, so a field added to the class must be reset here as well or its value
// leaks into the next run. The stored preferences are not cleared by this method.
void BrisvaneManager::ResetForNewRun()
{
    instance = nullptr;
    initialized = false;
    initStarted = false;
    consentPopupStatus.clear();
    trackingPopupStatus.clear();
    fcmTokenFromIos.clear();
    remoteConfig = nullptr;
    framesCountFPS = 0;
    timePause = 0;
    // These go back to none, while the texts in the loop further down become empty. An empty
    // gameId matters to Init, which takes the settings' id only in that case.
    for (std::optional<std::string>* text :
         {&appVersion, &buildVersionCode, &sessionId, &device, &deviceId, &deviceIDFA, &deviceOS, &country,
          &countryCode, &liveVersion, &brisvaneSavePath, &firstGameInstallAppVersion})
        text->reset();
    _level_started = false;
    for (std::string* text : {&source, &campaign, &creative, &tracker, &externalDeviceId, &sourceAppId, &installStore,
                              &NimbrelSchema, &NimbrelHost, &NimbrelPort, &_nimbrelKey, &gameId, &appToken})
        text->clear();
    firstGameInstallTime = 0;
    offlineTime = 0.0f;
    noAds = false;
    blockFraudEvents = false;
    gameStartCount = 0;
    isLoadTimeAlreadySent = false;
    // Forgotten because the next run brings its own; until then StoreInt and the event methods
    // treat the SDK as not started.
    runtime = nullptr;
    unixClock = nullptr;
    settings = BrisvaneSdkSettings{};
    BrisvaneOfflineManager::Reset();
    BrisvaneAttribution::instance = nullptr;
    GdprPopup::instance = nullptr;
    BrisvaneRemoteConfig::Reset();
    BrisvaneDebug::Reset();
    BrisvaneHeaderBidding::ResetForNewRun();
    BrisvaneAdEvents::ResetForNewRun();
    BrisvaneAds::ResetForNewRun();
    // Events and a no-ads answer still held for an Init that did not come must not reach the next
    // run.
    _eventsBeforeInit.clear();
    _noAdsBeforeInit.reset();
    _deepLinkConnection.Reset();
}
