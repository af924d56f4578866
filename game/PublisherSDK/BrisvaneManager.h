#pragma once
// The publisher SDK's worker: a component on the persistent object "[Brisvane]" whose state is all static
// (one copy per process). Init, the SDK's entry point, counts the start, adopts an older installation's
// settings file, reads the device and install facts and starts InitRoutine, which waits for consent, the
// advertising id and the remote configuration, starts the plugin and raises `initialized`; only then do
// events flow. The plugin's messages ("GooleCMPCallback", ...) reach it through the Android bridge's
// dispatcher only. Main thread only.

#include "PublisherSDK/BrisvaneLanguages.h"
#include "PublisherSDK/BrisvaneSdkSettings.h"

#include "platform/android/AndroidMessageReceiver.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Engine
{
class IClock;
class Runtime;
} // namespace Engine

class IRemoteGameConfig;

class BrisvaneManager final : public Engine::Behaviour, public Platform::IAndroidMessageReceiver
{
public:
    static constexpr const char* ObjectName = "[Brisvane]";
    static constexpr const char* BRISVANE_GAME_START_COUNT = "brisvane_game_start_count";
    static constexpr const char* FirstGameInstallVersionKey = "brisvane_init_app_version";
    static constexpr const char* FirstGameInstallTimeKey = "brisvane_init_install_time";

    // The SDK's static state; "absent" texts are empty optionals.
    static inline std::string brisvaneVersion = "17062026";
    static inline BrisvaneManager* instance = nullptr;
    static inline bool initialized = false;
    static inline bool initStarted = false;
    static inline std::string consentPopupStatus;
    static inline std::string trackingPopupStatus;
    static inline std::string fcmTokenFromIos;
    static inline IRemoteGameConfig* remoteConfig = nullptr;
    static inline int32_t framesCountFPS = 0;
    static inline int32_t timePause = 0;
    static inline std::optional<std::string> appVersion;
    static inline std::optional<std::string> buildVersionCode;
    static inline std::optional<std::string> sessionId;
    static inline std::optional<std::string> device;
    static inline std::optional<std::string> deviceId;
    static inline std::optional<std::string> deviceIDFA;
    static inline std::optional<std::string> deviceOS;
    static inline std::optional<std::string> country;
    static inline std::optional<std::string> countryCode;
    static inline std::optional<std::string> liveVersion;
    static inline std::optional<std::string> brisvaneSavePath;
    static inline bool _level_started = false;
    static inline std::string source, campaign, creative, tracker, externalDeviceId, sourceAppId;
    static inline std::string installStore;
    // The cloud backend's address parts. Its key is kept private (SetNimbrelSettings) and never logged.
    static inline std::string NimbrelSchema, NimbrelHost, NimbrelPort;
    // The preference "offlineTime" (not the settings file's "brisvane_offlineTime"), read by Init.
    static inline float offlineTime = 0.0f;
    static inline float offlineWaitForSeconds = 10.0f;
    static inline int32_t firstGameInstallTime = 0;
    static inline std::optional<std::string> firstGameInstallAppVersion;
    static inline bool noAds = false;
    static inline bool blockFraudEvents = false;
    static inline std::string gameId;
    // The bearer token for the publisher's servers, from the SDK settings; never logged.
    static inline std::string appToken;
    static inline int32_t gameStartCount = 0;
    static inline bool isLoadTimeAlreadySent = false;

    // The runtime the SDK was started in, and the settings it was started with.
    static inline Engine::Runtime* runtime = nullptr;
    static inline BrisvaneSdkSettings settings;
    // Unix time in seconds for CurrentTimestampInSeconds; the system clock when null (tests set their own).
    static inline const Engine::IClock* unixClock = nullptr;
    // A return to the app after this many seconds away starts a new plugin session.
    static constexpr int32_t NewSessionAfterSeconds = 120;
    static constexpr float PingSendSeconds = 20.0f;

    // The entry point: runs once per process (later calls do nothing). `settings` replaces the packaged SDK
    // settings (tests point it at their own server).
    static void Init(Engine::Runtime& runtime, std::optional<BrisvaneSdkSettings> settings = std::nullopt);

    // Events: through BrisvanePlatformManager::SendEvent with the stored level and stage; true when sent.
    static bool SendEvent(const std::string& eventName, const std::optional<std::string>& context,
                          bool batchMode = true);
    // The call's level and stage, no preference read.
    static bool SendEvent(const std::string& eventName, int32_t level, int32_t stage,
                          const std::optional<std::string>& context);
    // The ping's frame-rate record: the given level, stage and frame-rate list, no context, batched.
    static void SendFPSEvent(const std::string& eventName, int32_t level, int32_t stage, const std::string& fps);
    // Purchase events with the stored level and stage; the second form names the placement.
    static void SendIAPEvent(const std::string& eventName, const std::string& context, bool batchMode);
    static void SendIAPEvent(const std::string& eventName, const std::string& placement, const std::string& context,
                             bool batchMode);
    // The plugin's signature hash with ':' between the pairs of characters ("a1:b2:c3").
    static std::string sha1();
    // The game's analytics calls. Contexts are written with the JSON writer, so no text can break them.
    static void SendEventPromoShow(const std::string& promoTargetAppName, const std::string& placement);
    static void SendEventPromoClick(const std::string& promoTargetAppName, const std::string& placement);
    static void LevelStart(int32_t level, const std::optional<std::string>& context);
    static void LevelComplete(int32_t level, const std::optional<std::string>& context);
    static void LevelFail(int32_t level, const std::optional<std::string>& context);
    static void StageStart(int32_t level, int32_t stage, const std::optional<std::string>& context);
    static void StageComplete(int32_t level, int32_t stage, const std::optional<std::string>& context);
    static void StageFail(int32_t level, int32_t stage, const std::optional<std::string>& context);
    static void SoftIncome(int32_t amount, int32_t total, const std::string& place);
    static void SoftOutcome(int32_t amount, int32_t total, const std::string& place);
    static void HardIncome(int32_t amount, int32_t total, const std::string& place);
    static void HardOutcome(int32_t amount, int32_t total, const std::string& place);
    static void ProgressionStart(const std::string& world, const std::string& stage, int32_t seq);
    static void ProgressionCompleted(const std::string& world, const std::string& stage, int32_t seq, int32_t duration);
    static void ProgressionFailed(const std::string& world, const std::string& stage, int32_t seq);
    static void CrashlyticsCustomKey(const std::string& key, const std::string& value);
    // A plain text becomes {"level_name": text}; none, empty or a text that begins with '{' go out unchanged.
    static std::optional<std::string> LevelNameContext(const std::optional<std::string>& context);
    static std::string EconomyContext(int32_t amount, int32_t total, const std::string& place);

    // Stores the install's attribution in the manager and its preferences once the SDK is up.
    static void SendAttribution(const std::string& source, const std::string& campaign, const std::string& creative,
                                const std::string& trackerToken, const std::string& externalDeviceId,
                                const std::string& adGroup);

    // Conversion data from another attribution provider: sent as "conversion_data"; "media_source" (else
    // "af_status") becomes the source and "campaign" the campaign, both stored.
    static void SendConversionData(const nlohmann::json& conversionDataDictionary, const std::string& conversionData);
    // True while no source has been stored.
    static bool CheckSource();

    // A link reached the running app: "deeplink" with the link, once start-up has finished. Subscribed to
    // the platform's deep-link activation at the end of start-up when the game has a deep-link scheme.
    static void OnDeepLinkActivated(const std::string& url);

    // Holds the event until start-up has finished, then sends it once (also when called before Init).
    static void SendEventAfterInit(const std::string& eventName, const std::string& context);

    // Ad events with the stored level and stage and an empty frame-rate text: the full form carries the ad's
    // network, network placement and revenue, the short one none of them (revenue 0).
    static bool SendAdEvent(const std::string& eventName, const std::string& placement, const std::string& networkName,
                            const std::string& networkPlacementID, double revenue, const std::string& context,
                            bool batchMode);
    static bool SendAdEvent(const std::string& eventName, const std::string& placement, const std::string& context,
                            bool batchMode);

    // No-ads: the flag, then "brisvane_noads" (saved), then the ads change, then the event (after start-up).
    static void NoAds();
    static void DisableNoAds();
    // With no-ads the callback runs at once and the answer is false; else the ad layer's interstitial.
    static bool ShowInterstitial(const std::string& placement, std::function<void()> onInterstitialCallback,
                                 bool showAlways);
    // "banner_start" after start-up, then the banner.
    static void ShowBanner();
    // "rew_pre" when a rewarded ad is available for the placement, else "rew_nofill".
    static void RewardedButtonActive(const std::string& placement);
    // Once per run: "game_start" with the load time and the start count. Plugin failures are logged.
    static void LogGameLoadTime();

    // The SDK's texts (BrisvaneLocalization), forwarded.
    static std::string GetLocalizedText(const std::string& key, const std::optional<std::string>& val1 = {},
                                        const std::optional<std::string>& val2 = {},
                                        const std::optional<std::string>& val3 = {},
                                        const std::optional<std::string>& val4 = {},
                                        const std::optional<std::string>& val5 = {});
    static void OverrideLanguage(BrisvaneLanguages language);

    static void LoadSettings();
    static void IncreaseGameStartSessionCount();
    static void LoadFirstTimeInstallInfo();
    static std::string StripDashes(const std::string& version);
    // Unix seconds now, rounded to the nearest (halves to even).
    static int32_t CurrentTimestampInSeconds();
    static int32_t RoundTimestamp(double unixSeconds);
    // Deletes the files directly in `path` matching `pattern` ('*' any run) whose path lacks the installed
    // app version (every match with forceDelete), and the temporaries of killed writes of such files.
    static void RemoveUnusedFiles(const std::string& path, const std::string& pattern, bool forceDelete);
    static void SetNimbrelSettings();

    // Back to the state at process start (tests; a new run).
    static void ResetForNewRun();

    void OnDestroy() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool pause) override;

    // Started once at the end of start-up: play time, a frame-rate sample every second of real time, and
    // "ping" every 20 s and whenever a level starts or ends.
    Engine::Routine PingRoutine();
    // The frame-rate list as the plugin takes it: "[58,60,59]".
    static std::string FormatFpsList(const std::vector<int32_t>& samples);
    static void OfflineTimePingRoutine();

private:
    bool ReceiveAndroidMessage(const Platform::AndroidMessageKey& key, const std::string& method,
                               const std::string& text) override;

    Engine::Routine InitRoutine();
    Engine::Routine CheckIdfa();
    Engine::Routine SendAttributionRoutine(std::string source, std::string campaign, std::string creative,
                                           std::string trackerToken, std::string externalDevice, std::string adGroup);
    Engine::Routine SendConversionDataRoutine(nlohmann::json conversionDataDictionary, std::string conversionData);
    Engine::Routine SendEventAfterInitRoutine(std::string eventName, std::string context);
    void FinishStartUp();

    static inline std::string _nimbrelKey;
    // Deferred events asked for before Init made the object they wait on.
    static inline std::vector<std::pair<std::string, std::string>> _eventsBeforeInit;
    static inline std::optional<bool> _noAdsBeforeInit;
    static inline Engine::ScopedConnection _deepLinkConnection;
    static inline std::chrono::steady_clock::time_point _stopwatchStart;
    static inline int64_t _stopwatchMilliseconds = 0;
};
