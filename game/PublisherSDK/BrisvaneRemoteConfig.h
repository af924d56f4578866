#pragma once
// The remote configuration, fetched once per start and held for every reader in static state. The config
// server (https, the host from the SDK settings) is asked, with the bearer token and the app signature, where
// this game and app version's document lies; the document is downloaded from that host only, unless the copy
// cached by an earlier start is the same; the cached copy (checked against its MD5) and then the packaged
// copy are the fallbacks. Every request has time-outs, so `initialized` is always raised in the end, by
// whatever path. The cache is written owner-only; its URL is remembered only once a download has verified.
// Static; main thread only.

#include "PublisherSDK/AdjustLevelEndTokens.h"
#include "PublisherSDK/BrisvaneAdsConfig.h"
#include "PublisherSDK/BrisvaneAdsInternals.h"
#include "PublisherSDK/BrisvaneAdsPlacments.h"
#include "PublisherSDK/BrisvaneCrossPromoConfig.h"
#include "PublisherSDK/BrisvaneGameInternals.h"
#include "PublisherSDK/BrisvaneGameSettings.h"

#include "engine/core/Routine.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

class BrisvaneRemoteJSONConfig;

namespace Engine
{
class HttpClient;
class Runtime;
} // namespace Engine

class BrisvaneRemoteConfig
{
public:
    static inline BrisvaneGameSettings gameSettings;
    static inline BrisvaneGameInternals gameInternalSettings;
    static inline BrisvaneAdsConfig adsConfig;
    static inline BrisvaneAdsInternals adsInternalSettings;
    static inline std::optional<std::vector<BrisvaneAdsPlacments>> adsPlacmentSettings;
    static inline BrisvaneCrossPromoConfig crossPromoConfig;
    static inline std::vector<AdjustLevelEndTokens> parsedEndTokens;
    static inline std::string version;
    static inline bool debug = false;
    static inline bool mediation_debugger = false;
    static inline bool gdpr = false;
    static inline std::string country;
    static inline std::string countryCode;
    static inline std::string statusOfAdsTimeConfig = "default";
    static inline bool initialized = false;
    static inline std::string configCacheFileName;
    static inline std::string configCachePath;

    // The whole fetch; run on the SDK's object by the start-up routine.
    static Engine::Routine RemoteConfigRoutine();
    // The client of the requests to the config server (its CA file and time-outs from the SDK settings).
    static Engine::HttpClient& WebClient(Engine::Runtime& runtime);
    static std::string GetRemoteConfigUrl() { return BuildRemoteConfigUrl(); }
    // The lookup URL, every value escaped, with a fresh request id.
    static std::string BuildRemoteConfigUrl();
    // The most bytes of the config server's lookup answer (the document may have the client's default).
    static constexpr uint64_t LookupMaxBodyBytes = 64 * 1024;
    // One GET; `body` receives the answer's body when it came with a 2xx status, else stays empty.
    static Engine::Routine GetRemoteConfig(std::string url, bool useAuth, std::optional<std::string>& body);
    static void LoadLocalGameConfig();
    // Writes the cache (owner-only, whole or not at all), its digest and its URL. False on a failure.
    static bool EmbedConfig(const std::string& body, const std::string& documentUrl);
    static std::string ComputeHash(const std::string& text);
    // Whether a document URL is https on the configured config-server host.
    static bool IsConfigServerUrl(const std::string& url);

    static void UpdateCountryTimeSettings(const std::optional<AdsAdditionalSettings>& adsGameRemoteCountries,
                                          const std::string& adsLocalCountry);
    static bool FindLocalCountry(const std::optional<std::vector<std::string>>& countries,
                                 const std::string& adsGameCurrentCountry);
    static void UpdateCampaignTimeSettings(const std::optional<AdsAdditionalSettings>& adsGameRemoteCampaigns,
                                           const std::string& searchInCampaign);
    static bool IsCampaignSetInGameSettings(const std::string& campaignKeyword, const std::string& campaignData);
    static void AdsAdditonalTimeSettings(const IAdsTimeSettings& tier);
    static void ParseLevelEndTokens();
    static const std::vector<AdjustLevelEndTokens>& GetParsedTokens() { return parsedEndTokens; }

    static bool IsGdprEnabled() { return gameInternalSettings.gdpr_enabled; }
    static bool IsGdprForEurope() { return gdpr; }
    static bool IsNotUserConsentSet() { return IsGdprEnabled() && IsGdprForEurope(); }

    // Reads `text` as a JSON object; nullopt (logged under `what`) when it is not one.
    static std::optional<nlohmann::json> ParseObject(const std::string& text, const char* what);
    // Applies a configuration document: localisation, the game's record, the SDK sections.
    static void ApplyDocument(const nlohmann::json& document);

    // Back to the state at process start (tests).
    static void Reset();

private:
    static void Finish(const char* context);
};
