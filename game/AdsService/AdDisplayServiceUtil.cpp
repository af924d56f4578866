/*
 * Gathers device, country and advertising-id facts and packs them into the three kinds of ad
 * network request, and filters redirect addresses before opening them. The builders share the same
 * small lookups, which read the publisher SDK's static values and the runtime given to Bind. The
 * configuration and analytics requests also carry the property map from CreateAnalyticsPayload,
 * gathered anew for each request. Bind should come first: without a runtime the lookups fall back
 * to empty or "unknown" values, and no address is opened.
 */
#include "AdsService/AdDisplayServiceUtil.h"

#include "AdNetwork/Core/NativeStore/UAStoreLauncher.h"
#include "PublisherSDK/Brisvane.h"
#include "PublisherSDK/BrisvaneManager.h"

#include "engine/core/Log.h"
#include "engine/render/GraphicsDevice.h"
#include "platform/android/AndroidBridge.h"
#include "platform/android/DeviceFacts.h"
#include "platform/network/NetworkReachability.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <ctime>
#include <fmt/format.h>
#include <thread>
#include <unistd.h>

using namespace Zandori::AdService::Requests;

namespace
{

// Not owned. It is a plain pointer, so Bind has to be called again, with another runtime or with
// null, before the bound one is destroyed.
Engine::Runtime* BoundRuntime = nullptr;

std::string PlatformName()
{
    return "Android";
}

// The publisher SDK's id wins when it is set and not empty; the device's own id is the second
// choice, and with no runtime the result is empty.
std::string DeviceId()
{
    if (BrisvaneManager::deviceId && !BrisvaneManager::deviceId->empty())
        return *BrisvaneManager::deviceId;
    if (BoundRuntime != nullptr)
        return Platform::DeviceFacts::Ensure(*BoundRuntime).UniqueDeviceId;
    return {};
}

// Matches the language code exactly, with no trimming of regions: "de" gives "german", while
// "de-AT", an unlisted code or an unbound runtime gives "unknown".
std::string Language()
{
    std::string code;
    if (BoundRuntime != nullptr)
        code = Platform::DeviceFacts::Ensure(*BoundRuntime).SystemLanguage;
    static const std::vector<std::pair<std::string, std::string>> names = {
        {"en", "english"},    {"de", "german"},  {"fr", "french"},   {"es", "spanish"}, {"it", "italian"},
        {"pt", "portuguese"}, {"ru", "russian"}, {"ja", "japanese"}, {"ko", "korean"},  {"zh", "chinesesimplified"},
        {"tr", "turkish"},    {"pl", "polish"},  {"nl", "dutch"},    {"sv", "swedish"}, {"ar", "arabic"}};
    for (const auto& [key, name] : names)
        if (key == code)
            return name;
    return "unknown";
}

} // namespace

void AdDisplayServiceUtil::Bind(Engine::Runtime* runtime)
{
    BoundRuntime = runtime;
}

std::chrono::seconds AdDisplayServiceUtil::TimeZoneOffset(std::chrono::system_clock::time_point now)
{
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    // tm_gmtoff counts seconds east of UTC and includes daylight saving in force at `now`, so one
    // zone can give two offsets over a year.
    return std::chrono::seconds(local.tm_gmtoff);
}

std::string AdDisplayServiceUtil::FormatOffset(std::chrono::seconds offset)
{
    long long total = offset.count();
    const char* sign = total < 0 ? "-" : "";
    // The sign is taken off before the divisions, so no part comes out negative, and it survives
    // when the hours are zero: -1800 gives "-00:30:00". For 19800 the parts are 19800 / 3600 = 5,
    // 330 % 60 = 30 and 0, hence "05:30:00".
    total = std::llabs(total);
    return fmt::format("{}{:02}:{:02}:{:02}", sign, total / 3600, (total / 60) % 60, total % 60);
}

// Every value is text, numbers and flags included. The processor count is at least 1, since
// hardware_concurrency may answer 0 when it cannot tell.
AdProperties AdDisplayServiceUtil::CreateAnalyticsPayload(bool isFullAdsRemoved)
{
    std::string model, os;
    if (BoundRuntime != nullptr)
    {
        const Platform::DeviceFacts& facts = Platform::DeviceFacts::Ensure(*BoundRuntime);
        model = facts.DeviceModel;
        os = facts.OperatingSystem;
    }
    // Capabilities are read only once a graphics context exists; before that the name is left
    // empty.
    const std::string gpu = Engine::GraphicsDevice::HasContext() ? Engine::GraphicsDevice::Capabilities().Renderer : "";
    const long pages = ::sysconf(_SC_PHYS_PAGES), pageSize = ::sysconf(_SC_PAGE_SIZE);
    // sysconf answers -1 for a value it cannot give, and either one missing makes the size 0. The
    // cast comes before the multiplication because a 32-bit long would overflow: 1048576 pages of
    // 4096 bytes give 4096 MB.
    const long long memoryMb = pages > 0 && pageSize > 0 ? static_cast<long long>(pages) * pageSize / (1024 * 1024) : 0;
    const bool reachable = Reachable ? Reachable() : Platform::NetworkReachability::IsReachable();
    // One clock reading feeds the date, its fraction and the timezone offset, so they cannot
    // disagree across a second boundary.
    const auto now = std::chrono::system_clock::now();
    const auto sinceEpoch = std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch()).count();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &utc);
    // The fraction has seven digits, in steps of 100 ns: a remainder of 123456789 ns becomes
    // ".1234567Z". The zero padding matters, as 5000000 ns must read "0050000" and not "50000".
    const std::string sessionStart = fmt::format("{}.{:07}Z", stamp, (sinceEpoch % 1000000000) / 100);

    // The screen is not known to the ad layer on the desktop; 0 as a platform without the value.
    return {{"device_model", model},
            {"device_type", "Handheld"},
            {"gpu_name", gpu},
            {"operating_system", os},
            {"processor_count", std::to_string(std::max(1u, std::thread::hardware_concurrency()))},
            {"system_memory_mb", std::to_string(memoryMb)},
            {"graphics_memory_mb", "0"},
            {"screen_width", "0"},
            {"screen_height", "0"},
            {"screen_dpi", "0"},
            {"network_reachability", reachable ? "ReachableViaLocalAreaNetwork" : "NotReachable"},
            {"timezone_offset", FormatOffset(TimeZoneOffset(now))},
            {"session_start_utc", sessionStart},
            {"app_version", BrisvaneManager::appVersion.value_or("")},
            {"is_no_ads_purchased", isFullAdsRemoved ? "true" : "false"}};
}

// Gives "N/A" when the SDK is not initialized, when the code is absent or empty, and when the
// query throws a std::exception, so a failed lookup does not stop a request from being built.
std::string AdDisplayServiceUtil::GetCountryCode()
{
    if (!Brisvane::initialized)
    {
        Engine::Log::Warning("[AdDisplayServiceUtil] (AdsService) Brisvane is not initialized.");
        return "N/A";
    }
    try
    {
        std::optional<std::string> code = Brisvane::info.countryCode();
        if (code && !code->empty())
            return *code;
        Engine::Log::Warning("[AdDisplayServiceUtil] (AdsService) Brisvane country code not available.");
    }
    catch (const std::exception& error)
    {
        Engine::Log::Warning("[AdDisplayServiceUtil] (AdsService) Failed to get country code: {}.", error.what());
    }
    return "N/A";
}

void AdDisplayServiceUtil::GetAdvertisingIds(std::optional<std::string>& gaid, std::optional<std::string>& idfa)
{
    gaid = std::string();
    idfa = std::string();
    const std::optional<std::string>& id = BrisvaneManager::deviceIDFA;
    // An unset id also passes this test, so gaid then ends as no value at all, not as empty text.
    // idfa keeps the empty text set above on every path.
    if (!id || *id != "00000000-0000-0000-0000-000000000000")
        gaid = id;
}

AdConfigRequest AdDisplayServiceUtil::CreateAdConfigRequest(bool isFullAdsRemoved)
{
    std::string platform = PlatformName(), deviceId = DeviceId(), country = GetCountryCode(), language = Language();
    std::optional<std::string> gaid, idfa;
    GetAdvertisingIds(gaid, idfa);
    return AdConfigRequest(platform, deviceId, country, language, gaid, idfa, CreateAnalyticsPayload(isFullAdsRemoved));
}

AnalyticsEventRequest AdDisplayServiceUtil::CreateAnalyticsRequest(
    const std::string& type, const std::string& asset, const std::string& game, const std::string& placement,
    const std::string& flowType, bool isFullAdsRemoved, const std::string& format, const std::string& templateName,
    const std::string& orientation, const AdProperties* extraProperties)
{
    std::string deviceId = DeviceId(), platform = PlatformName(), country = GetCountryCode();
    std::optional<std::string> gaid, idfa;
    GetAdvertisingIds(gaid, idfa);
    AdProperties properties = CreateAnalyticsPayload(isFullAdsRemoved);
    if (extraProperties != nullptr)
        for (const auto& [key, value] : *extraProperties)
        {
            // Named again: clang's C++20 lambdas cannot capture a structured binding.
            const auto& name = key;
            // An extra property replaces the device value of the same name in place, and a new
            // name is appended. The search runs again for each extra, so of two extras with one
            // name the later wins, and the iterator is not reused after emplace_back may have
            // moved the elements.
            auto it =
                std::find_if(properties.begin(), properties.end(), [&](const auto& p) { return p.first == name; });
            if (it != properties.end())
                it->second = value;
            else
                properties.emplace_back(key, value);
        }
    // Many neighbouring arguments are strings, so a swapped pair would still compile. The order
    // differs from this method's own parameters: the ids and platform come between type and asset,
    // and country follows game.
    return AnalyticsEventRequest(type, deviceId, gaid, idfa, platform, asset, game, country, placement, flowType,
                                 format, templateName, orientation, std::move(properties));
}

UserPreferenceRequest AdDisplayServiceUtil::CreateUserPreferenceRequest(const std::string& preference,
                                                                        const std::string& adUnitId)
{
    std::string deviceId = DeviceId();
    std::optional<std::string> gaid, idfa;
    GetAdvertisingIds(gaid, idfa);
    // The ad unit comes first here, the reverse of this method's parameter order. This request
    // carries no country and no property map.
    return UserPreferenceRequest(adUnitId, preference, deviceId, gaid, idfa);
}

float AdDisplayServiceUtil::ResolvePostCpCooldown()
{
    // The 30s in the message is written out separately from POST_CP_COOLDOWN; a change to one
    // needs the same change to the other.
    Engine::Log::Info("[AdDisplayServiceUtil] Post-CP cooldown: 30s | App version: {}",
                      BrisvaneManager::appVersion.value_or("N/A"));
    return POST_CP_COOLDOWN;
}

bool AdDisplayServiceUtil::IsOpenableAddress(const std::string& url)
{
    // Store links are accepted before the https test, so they need not begin with https.
    if (Zandori::AdService::Core::NativeStore::UAStoreLauncher::IsStoreLink(url))
        return true;
    std::string lower = url.substr(0, 8);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower == "https://" && url.size() > 8 &&
           std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= ' ' || c == 0x7f; });
}

void AdDisplayServiceUtil::HandleAdRedirectClick(const std::string& redirectUrl)
{
    if (redirectUrl.empty())
    {
        Engine::Log::Warning("[AdDisplayServiceUtil] (AdsService) Cannot redirect: Click URI is empty.");
        return;
    }
    // The address comes from the ad network: only store links and https reach the system opener.
    if (!IsOpenableAddress(redirectUrl))
    {
        Engine::Log::Warning("[AdDisplayServiceUtil] (AdsService) Cannot redirect: not a store link or https address.");
        return;
    }
    // With no runtime bound, an accepted address is dropped without a log line.
    if (BoundRuntime != nullptr)
        Platform::AndroidBridge::Ensure(*BoundRuntime).OpenUrl(redirectUrl);
}
