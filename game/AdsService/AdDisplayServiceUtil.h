#pragma once
// Builds the house-ad requests to the ad network with the same device facts every time: the ad
// configuration request, the analytics event request and the user-preference request, with the country,
// advertising ids and the 15-key device property map. A fact the platform does not know is sent as the
// empty text. Also opens a redirect address, store links and https only. Static and stateless apart
// from the runtime it reads; main thread.

#include "AdNetwork/Requests/AdConfigRequest.h"
#include "AdNetwork/Requests/AdProperties.h"
#include "AdNetwork/Requests/AnalyticsEventRequest.h"
#include "AdNetwork/Requests/UserPreferenceRequest.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace Engine
{
class Runtime;
}

class AdDisplayServiceUtil
{
public:
    static constexpr float POST_CP_COOLDOWN = 30.0f;

    // The runtime whose device facts, screen and url opener the builders use; none leaves the facts empty.
    static void Bind(Engine::Runtime* runtime);
    // Replaces the reachability query ("NotReachable" when it answers false); unset asks the OS.
    static inline std::function<bool()> Reachable;
    // The device's offset from UTC at `now`; tests pass a zone through TZ.
    static std::chrono::seconds TimeZoneOffset(std::chrono::system_clock::time_point now);
    // "-08:00:00", "05:30:00", "00:00:00".
    static std::string FormatOffset(std::chrono::seconds offset);

    static Zandori::AdService::Requests::AdConfigRequest CreateAdConfigRequest(bool isFullAdsRemoved);
    static Zandori::AdService::Requests::AnalyticsEventRequest
    CreateAnalyticsRequest(const std::string& type, const std::string& asset, const std::string& game,
                           const std::string& placement, const std::string& flowType, bool isFullAdsRemoved,
                           const std::string& format, const std::string& templateName, const std::string& orientation,
                           const Zandori::AdService::Requests::AdProperties* extraProperties = nullptr);
    static Zandori::AdService::Requests::UserPreferenceRequest
    CreateUserPreferenceRequest(const std::string& preference, const std::string& adUnitId);
    static Zandori::AdService::Requests::AdProperties CreateAnalyticsPayload(bool isFullAdsRemoved);
    static std::string GetCountryCode();
    static void GetAdvertisingIds(std::optional<std::string>& gaid, std::optional<std::string>& idfa);
    static float ResolvePostCpCooldown();
    // Hands the address to the system opener when it is a store link or https; anything else only warns.
    static void HandleAdRedirectClick(const std::string& redirectUrl);
    static bool IsOpenableAddress(const std::string& url);
};
