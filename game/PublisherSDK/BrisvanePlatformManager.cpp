/*
 * Turns the SDK's calls into static Java calls on the Android plugin. An event passes the drop
 * rules, is filled in from the manager's static state at the moment of sending, and crosses as
 * JSON text beside its name and frame-rate list. The remaining wrappers go straight through
 * Bridge, so they all need the manager's runtime to be set. Analytics parameters take their own
 * path through BundleText, which keeps their Java types readable in JSON.
 */
#include "PublisherSDK/BrisvanePlatformManager.h"

#include "PublisherSDK/BrisvaneManager.h"
#include "PublisherSDK/BrisvaneRemoteConfig.h"
#include "PublisherSDK/BrisvaneSendEventJson.h"

#include "platform/android/AndroidBridge.h"
#include "platform/android/DeviceFacts.h"

#include "engine/storage/PreferenceStore.h"
#include "engine/web/UrlEscape.h"

namespace
{
// Fetches the bridge anew for each call and throws while the manager has no runtime, so a plugin
// call made too early surfaces as the same exception type as a plugin failure.
Platform::AndroidBridge& Bridge()
{
    Engine::Runtime* runtime = BrisvaneManager::runtime;
    if (runtime == nullptr)
        throw Platform::AndroidException("[BrisvanePlatformManager] The SDK has not been started");
    return Platform::AndroidBridge::Ensure(*runtime);
}

// Length of a UTF-8 sequence from its first byte; bytes that cannot start one count as one.
size_t SequenceLength(unsigned char first)
{
    // Ranges are tested from the top down, so 0xE2 falls through to 3 and 0xC3 to 2. ASCII and the
    // continuation bytes 0x80 to 0xBF end at 1.
    if (first >= 0xF0 && first < 0xF8)
        return 4;
    if (first >= 0xE0)
        return 3;
    if (first >= 0xC0)
        return 2;
    return 1;
}
} // namespace

bool BrisvanePlatformManager::SendEvent(const std::optional<std::string>& eventName, int32_t level, int32_t stage,
                                        const std::optional<std::string>& context, const std::string& fps,
                                        const std::string& placement, const std::string& adNetwork,
                                        const std::string& networkPlacementID, double revenue, bool batchMode)
{
    // The order matters: the empty-name test guards the dereference of eventName, and
    // BlockFraudEvents comes last because it can write a preference. An event dropped by an
    // earlier rule therefore does not use up its one-time pass.
    if (!BrisvaneManager::initialized || IsEmptyEventName(eventName) ||
        BrisvaneRemoteConfig::gameInternalSettings.events_disable_all || BlockFraudEvents(*eventName))
        return false;
    BrisvaneSendEventJson record;
    record.level = level;
    record.stage = stage;
    record.context = TruncateContextIfNeeded(context, MaxContextLength);
    // Reached under the fraud rule only by the one "app_start" that was let through. The note is
    // added after truncation, so it is never cut off, and the context may end up longer than
    // MaxContextLength.
    if (*eventName == "app_start" && BrisvaneManager::blockFraudEvents)
        record.context += "; Fraud: All events blocked!";
    record.placement = placement;
    record.ad_network = adNetwork;
    record.network_placement_id = networkPlacementID;
    // A revenue of 0 is written; -1 or less leaves the record's own default in place.
    if (revenue > -1.0)
        record.revenue = revenue;
    record.batch_mode = batchMode;

    // Facts the manager has not learned yet go out as empty texts, so an absent value and an empty
    // one look the same in the record.
    record.app_ver = BrisvaneManager::appVersion.value_or("");
    record.device = BrisvaneManager::device.value_or("");
    record.device_id = BrisvaneManager::deviceId.value_or("");
    record.device_idfa = BrisvaneManager::deviceIDFA.value_or("");
    record.device_os = BrisvaneManager::deviceOS.value_or("");
    record.source = BrisvaneManager::source;
    record.campaign = BrisvaneManager::campaign;
    record.creative = BrisvaneManager::creative;
    record.tracker = BrisvaneManager::tracker;
    record.external_device_id = BrisvaneManager::externalDeviceId;
    record.source_app_id = BrisvaneManager::sourceAppId;
    record.init_app_ver = BrisvaneManager::firstGameInstallAppVersion.value_or("");
    record.init_ts = BrisvaneManager::firstGameInstallTime;
    if (BrisvaneManager::runtime != nullptr)
    {
        record.bundle_id = Platform::DeviceFacts::Ensure(*BrisvaneManager::runtime).PackageName;
        record.play_time = BrisvaneManager::runtime->Preferences().GetInt("brisvane_play_time", 0);
    }
    record.sdk_version = BrisvaneManager::brisvaneVersion;
    record.install_store = BrisvaneManager::installStore;

    // The frame-rate list travels as a separate argument, not inside the record. A failing plugin
    // call leaves by exception, so false always means a drop rule applied.
    SendEventAndroid(*eventName, record.ToJson(), fps);
    return true;
}

void BrisvanePlatformManager::SendEventAndroid(const std::string& eventName, const std::string& sendEventJsonString,
                                               const std::string& fps)
{
    Bridge().CallStatic(BrisvaneJava, "SendEvent", {eventName, sendEventJsonString, fps});
}

std::string BrisvanePlatformManager::TruncateContextIfNeeded(const std::optional<std::string>& context, int maxLength)
{
    if (!context)
        return {};
    const std::string& text = *context;
    // Count UTF-16 units: one per character, two for those outside the basic plane.
    size_t units = 0;
    size_t cut = std::string::npos;
    for (size_t at = 0; at < text.size();)
    {
        // Limited to the bytes that remain, so a sequence broken off at the end of the text cannot
        // carry the position past it.
        size_t length = std::min(SequenceLength(static_cast<unsigned char>(text[at])), text.size() - at);
        size_t width = length == 4 ? 2 : 1;
        // Remembers the start of the first character that does not fit, so the cut never splits a
        // sequence. With maxLength 3, "ab" plus a four-byte character counts 4 units and is cut at
        // byte 2, leaving "ab" and the notice.
        if (cut == std::string::npos && units + width > static_cast<size_t>(maxLength))
            cut = at;
        units += width;
        at += length;
    }
    // Within the limit no cut was recorded, and the text goes back unchanged. A text of exactly
    // maxLength units counts as fitting.
    if (units <= static_cast<size_t>(maxLength))
        return text;
    // The notice comes on top of maxLength, so the result can be longer than the limit.
    return text.substr(0, cut) + " [Max context length " + std::to_string(maxLength) + " chars reached]";
}

bool BrisvanePlatformManager::IsEmptyEventName(const std::optional<std::string>& eventName)
{
    return !eventName || eventName->empty();
}

// More than a query: a false answer while blocking is on also records the pass as used, so asking
// twice about "app_start" gives false, then true.
bool BrisvanePlatformManager::BlockFraudEvents(const std::string& eventName)
{
    if (!BrisvaneManager::blockFraudEvents)
        return false;
    if ((eventName == "app_start" || eventName == "app_store") && BrisvaneManager::runtime != nullptr)
    {
        Engine::PreferenceStore& preferences = BrisvaneManager::runtime->Preferences();
        std::string key = "brisvane_send_fraud_" + eventName;
        // Only the key's presence counts, not its value. It is saved at once so that the pass
        // stays used after a restart; each of the two names has its own key, such as
        // "brisvane_send_fraud_app_start".
        if (!preferences.HasKey(key))
        {
            preferences.SetInt(key, 1);
            preferences.Save();
            return false;
        }
    }
    return true;
}

void BrisvanePlatformManager::Init(const std::string& appToken, const std::string& gameId)
{
    Bridge().CallStatic(BrisvaneJava, "Init", {appToken, gameId});
}

std::string BrisvanePlatformManager::GetSessionId()
{
    return Bridge().CallStaticString(BrisvaneJava, "getSessionId");
}

int32_t BrisvanePlatformManager::GetEventSeq()
{
    return Bridge().CallStaticInt(BrisvaneJava, "getEventSeq");
}

int32_t BrisvanePlatformManager::getGDPRStatus()
{
    return Bridge().CallStaticInt(BrisvaneJava, "getGDPRStatus");
}

void BrisvanePlatformManager::ShowConsentPopup()
{
    Bridge().CallStatic(BrisvaneJava, "ShowGoogleCMPPopup");
}

void BrisvanePlatformManager::ShowPrivacyOptions()
{
    Bridge().CallStatic(BrisvaneJava, "ShowGoogleUMPPrivacyOptions");
}

void BrisvanePlatformManager::showRatePopup()
{
    if (BrisvaneRemoteConfig::gameInternalSettings.native_rate_us)
    {
        Bridge().CallStatic(BrisvaneJava, "showRatePopup");
        return;
    }
    // The empty name never reaches an address: without a runtime, the Bridge call below throws
    // first.
    std::string packageName = BrisvaneManager::runtime != nullptr
                                  ? Platform::DeviceFacts::Ensure(*BrisvaneManager::runtime).PackageName
                                  : std::string();
    Bridge().OpenUrl(BrisvaneManager::settings.storeWebAddress +
                     "/store/apps/details?id=" + Engine::UrlEscape::Component(packageName));
}

std::string BrisvanePlatformManager::getInstallStore()
{
    return Bridge().CallStaticString(BrisvaneJava, "getInstallStore");
}

std::string BrisvanePlatformManager::GetAppSignatureHash()
{
    return Bridge().CallStaticString(BrisvaneJava, "getAppSignatureHash");
}

std::string BrisvanePlatformManager::GetIABTCFPurposeConsents()
{
    return Bridge().CallStaticString(BrisvaneJava, "getIABTCFPurposeConsents");
}

void BrisvanePlatformManager::InitializeSocialSdk()
{
    Bridge().CallStatic(BrisvaneJava, "initializeFB");
}

int32_t BrisvanePlatformManager::GetApplicationStartTimestamp()
{
    // Asked of the activity class, unlike the other wrappers, which use the plugin's main or
    // analytics class.
    return Bridge().CallStaticInt(BrisvaneActivity, "getApplicationStartTimestamp");
}

void BrisvanePlatformManager::AnalyticsLevelEnd(int64_t levelNum)
{
    Bridge().CallStatic(BrisvaneJavaAnalytics, "firebaseLevelEnd", {levelNum});
}

void BrisvanePlatformManager::CrashReportKey(const std::string& key, const std::string& value)
{
    Bridge().CallStatic(BrisvaneJavaAnalytics, "crashlyticsCustomKey", {key, value});
}

void BrisvanePlatformManager::CrashReportUserId(const std::string& userId)
{
    Bridge().CallStatic(BrisvaneJavaAnalytics, "crashlyticsSetUserId", {userId});
}

void BrisvanePlatformManager::StartNotifications()
{
    Bridge().CallStatic(BrisvaneJavaAnalytics, "firebaseNotifications");
}

std::string BrisvanePlatformManager::GetMessagingToken()
{
    // The Java method is looked up by this exact text, so its spelling must stay in step with the
    // plugin's.
    return Bridge().CallStaticString(BrisvaneJavaAnalytics, "getFcmTokeForBrisvaneAnalytic");
}

std::string BrisvanePlatformManager::GetBuildVersionCode()
{
    return Bridge().CallStaticString(BrisvaneJava, "getBuildVersionCode");
}

void BrisvanePlatformManager::AnalyticsAdRevenue(const std::string& adType, double adRevenue,
                                                 const std::string& adNetworkName, const std::string& adUnitIdentifier,
                                                 bool banner)
{
    Bridge().CallStatic(BrisvaneJavaAnalytics, "firebaseAdRevenue",
                        {adType, adRevenue, adNetworkName, adUnitIdentifier, banner});
}

// Builds one entry per usable parameter, in the given order; repeated keys are all kept. An
// int32_t 3 under "level" becomes {"key":"level","put":"putInt","value":3}, and no parameters give
// "[]".
std::string BrisvanePlatformManager::BundleText(const AnalyticsParameters& parameters)
{
    nlohmann::ordered_json bundle = nlohmann::ordered_json::array();
    for (const auto& [key, value] : parameters)
    {
        nlohmann::ordered_json entry;
        entry["key"] = key;
        // JSON does not tell int from long or float from double, so the name of the put method
        // carries the type across.
        auto put = [&entry](const char* method, auto typed)
        {
            entry["put"] = method;
            entry["value"] = typed;
        };
        // The held alternative decides, not the number: 3 as int32_t gives "putInt" and 3 as
        // int64_t gives "putLong". A missing value or a list of strings matches no branch, and the
        // whole entry is left out, key included.
        if (const auto* i = std::get_if<int32_t>(&value))
            put("putInt", *i);
        else if (const auto* f = std::get_if<float>(&value))
            put("putFloat", *f);
        else if (const auto* d = std::get_if<double>(&value))
            put("putDouble", *d);
        else if (const auto* text = std::get_if<std::string>(&value))
            put("putString", *text);
        else if (const auto* l = std::get_if<int64_t>(&value))
            put("putLong", *l);
        else if (const auto* b = std::get_if<bool>(&value))
            put("putBoolean", *b);
        else
            continue;
        bundle.push_back(std::move(entry));
    }
    // Compact output on one line. Bytes that are not valid UTF-8 are replaced; with the default
    // handler, dump would throw on them and the event would be lost.
    return bundle.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void BrisvanePlatformManager::AnalyticsCustomLogEvent(const std::string& eventName,
                                                      const AnalyticsParameters& parameters)
{
    Bridge().CallStatic(BrisvaneJavaAnalytics, "firebaseCustomLogEvent", {eventName, BundleText(parameters)});
}
