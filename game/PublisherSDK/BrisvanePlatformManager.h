#pragma once
// The SDK's bridge to the publisher's Android plugin: every analytics event leaves the process through
// SendEvent (dropped before start-up has finished, with an empty name, while the remote switch
// "events_disable_all" is on, or by the fraud rule), written as one BrisvaneSendEventJson record; the other
// plugin calls are thin wrappers of static Java methods. Plugin failures are passed on as
// Platform::AndroidException. Static; main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

class BrisvanePlatformManager
{
public:
    // One value of an analytics custom event: missing, or a type the plugin's bundle takes, or (the last
    // alternative) a type it does not, which is skipped.
    using AnalyticsParameter =
        std::variant<std::monostate, int32_t, float, double, std::string, int64_t, bool, std::vector<std::string>>;
    using AnalyticsParameters = std::vector<std::pair<std::string, AnalyticsParameter>>;

    static constexpr const char* BrisvaneJava = "com.Brisvane.BrisvaneJava";
    static constexpr const char* BrisvaneActivity = "com.Brisvane.BrisvaneActivity";
    static constexpr const char* BrisvaneJavaAnalytics = "com.firebase.wrapper.FirebaseJavaWrapper";
    static constexpr int MaxContextLength = 10000;

    // True when the event went to the plugin; false when a drop rule kept it back.
    static bool SendEvent(const std::optional<std::string>& eventName, int32_t level, int32_t stage,
                          const std::optional<std::string>& context, const std::string& fps,
                          const std::string& placement, const std::string& adNetwork,
                          const std::string& networkPlacementID, double revenue, bool batchMode);
    static void SendEventAndroid(const std::string& eventName, const std::string& sendEventJsonString,
                                 const std::string& fps);
    // No context gives "", a longer one than maxLength UTF-16 units is cut and marked.
    static std::string TruncateContextIfNeeded(const std::optional<std::string>& context, int maxLength);
    static bool IsEmptyEventName(const std::optional<std::string>& eventName);
    // While the manager's blockFraudEvents is set, every event but the first "app_start" and "app_store" of
    // the installation is blocked.
    static bool BlockFraudEvents(const std::string& eventName);

    static void Init(const std::string& appToken, const std::string& gameId);
    static std::string GetSessionId();
    static int32_t GetEventSeq();
    static int32_t getGDPRStatus();
    static void ShowConsentPopup();
    // The consent SDK's privacy-options form ("ShowGoogleUMPPrivacyOptions"); nothing comes back.
    static void ShowPrivacyOptions();
    // The plugin's own dialog when "native_rate_us" is on, otherwise the app's page in the store's web front.
    static void showRatePopup();
    static std::string getInstallStore();
    static std::string GetAppSignatureHash();
    static std::string GetIABTCFPurposeConsents();
    static void InitializeSocialSdk();
    static int32_t GetApplicationStartTimestamp();
    static void AnalyticsLevelEnd(int64_t levelNum);
    static void CrashReportKey(const std::string& key, const std::string& value);
    static void CrashReportUserId(const std::string& userId);
    static void StartNotifications();
    static std::string GetMessagingToken();
    static std::string GetBuildVersionCode();
    // The analytics SDK's ad revenue ("firebaseAdRevenue") and custom events ("firebaseCustomLogEvent", whose
    // bundle crosses the bridge as a JSON array of {"key", "put", "value"} in the map's order).
    static void AnalyticsAdRevenue(const std::string& adType, double adRevenue, const std::string& adNetworkName,
                                   const std::string& adUnitIdentifier, bool banner);
    static void AnalyticsCustomLogEvent(const std::string& eventName, const AnalyticsParameters& parameters);
    static std::string BundleText(const AnalyticsParameters& parameters);
};
