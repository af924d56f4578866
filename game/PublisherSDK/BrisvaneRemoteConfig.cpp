/*
 * Runs a two-step fetch: a lookup request yields flags, a country and a document URL, and that
 * document is then parsed and copied into the class's static sections. RemoteConfigRoutine drives
 * it and ends in Finish, either directly or through LoadLocalGameConfig. Both paths call
 * ApplyDocument first and then lay the country tier and the campaign tier over adsConfig, in that
 * order, so the campaign wins where both set a value. The preference store links one start to the
 * next: it keeps the URL and digest of the cached file and the last country and GDPR answers.
 * BrisvaneManager::runtime must be set before the routine starts.
 */
#include "PublisherSDK/BrisvaneRemoteConfig.h"

#include "PublisherSDK/BrisvaneLocalization.h"
#include "PublisherSDK/BrisvaneManager.h"
#include "PublisherSDK/BrisvanePlatformManager.h"
#include "PublisherSDK/BrisvaneRemoteJSONConfig.h"
#include "PublisherSDK/IRemoteGameConfig.h"
#include "PublisherSDK/RemoteConfigResponse.h"

#include "platform/android/DeviceFacts.h"

#include "engine/core/Log.h"
#include "engine/core/string/Md5.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/JsonText.h"
#include "engine/storage/AtomicFile.h"
#include "engine/web/HttpClient.h"
#include "engine/web/HttpStatus.h"
#include "engine/web/UrlEscape.h"

#include <cctype>
#include <charconv>
#include <filesystem>
#include <random>

namespace
{
// These two preferences describe the file at configCachePath. EmbedConfig writes them after the
// file, and RemoteConfigRoutine reuses the file only when both agree with it.
constexpr const char* ConfigUrlKey = "brisvane_config_url";
constexpr const char* ConfigHashKey = "brisvane_config_hash";
// LoadLocalGameConfig appends configCacheFileName, so a packaged copy must be named like the cache
// file: game id "ab" and version "1.2" give "publisher/GameConfig_ab_1.2", with ".json" passed
// separately.
constexpr const char* PackagedFolder = "publisher/";

// The configuration requests' own client, so their CA-file setting touches no other request.
struct ConfigWebClient : Engine::IRuntimeSubsystem
{
    ConfigWebClient(Engine::Runtime& runtime, Engine::HttpClientOptions options) : Client(runtime, std::move(options))
    {
    }
    Engine::HttpClient Client;
};

// The first call creates the client and hands its ownership to the runtime; later calls return the
// same one. The settings are read at that first call only, so changing the CA file or time-outs
// afterwards does not affect it.
Engine::HttpClient& ConfigClient(Engine::Runtime& runtime)
{
    if (auto* existing = runtime.GetSubsystem<ConfigWebClient>())
        return existing->Client;
    Engine::HttpClientOptions options;
    options.CaFile = BrisvaneManager::settings.caFile;
    options.ConnectTimeoutSeconds = BrisvaneManager::settings.requestConnectTimeoutSeconds;
    options.TimeoutSeconds = BrisvaneManager::settings.requestTimeoutSeconds;
    return runtime.AddSubsystem(std::make_unique<ConfigWebClient>(runtime, std::move(options))).Client;
}

std::string Lower(std::string_view text)
{
    std::string lower;
    // std::tolower is undefined for negative values, which a plain char can hold for bytes above
    // 0x7F, hence the cast to unsigned char.
    for (char c : text)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// Without its query, which carries device ids: what log lines name.
std::string WithoutQuery(const std::string& url)
{
    return url.substr(0, url.find_first_of("?#"));
}

// A file-name part made only of letters, digits, '.', '-' and '_', so settings cannot reach other folders.
std::string FileNamePart(const std::string& text)
{
    std::string safe;
    // Characters are replaced, not dropped, so "1.2/b" becomes "1.2_b".
    for (char c : text)
        safe += std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_' ? c : '_';
    // "." and ".." pass the filter above but name folders, so they are replaced as a whole.
    return safe == "." || safe == ".." ? "_" : safe;
}

// The whole text must be one decimal number, apart from surrounding whitespace and a leading '+':
// " +12 " gives 12, while "12a", a blank text and 99999999999 (out of range) give nullopt.
std::optional<int32_t> ReadInt(std::string_view text)
{
    size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string_view::npos)
        return std::nullopt;
    text = text.substr(begin, text.find_last_not_of(" \t\r\n") - begin + 1);
    // std::from_chars accepts a minus sign but not a plus.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    int32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// An absent value leaves the target alone, which lets a tier override just the times it names. A
// present zero does overwrite.
void SetIfHasValue(int32_t& target, const std::optional<int>& value)
{
    if (value)
        target = *value;
}
} // namespace

std::string BrisvaneRemoteConfig::BuildRemoteConfigUrl()
{
    // Static, so the generator is seeded once per process and successive calls continue one
    // sequence. The range below keeps the id at nine digits.
    static std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<int32_t> requestIds(100000000, 899999999);
    using Engine::UrlEscape;
    std::string packageName = BrisvaneManager::runtime != nullptr
                                  ? Platform::DeviceFacts::Ensure(*BrisvaneManager::runtime).PackageName
                                  : std::string();
    return "https://" + BrisvaneManager::settings.configServerHost + "/configs/version/" +
           UrlEscape::Component(BrisvaneManager::gameId) + "/" +
           UrlEscape::Component(BrisvaneManager::appVersion.value_or("")) +
           "?request_id=" + std::to_string(requestIds(random)) +
           "&device_idfa=" + UrlEscape::Component(BrisvaneManager::deviceIDFA.value_or("")) +
           "&device_id=" + UrlEscape::Component(BrisvaneManager::deviceId.value_or("")) +
           "&bundle_id=" + UrlEscape::Component(packageName) +
           "&sdk_version=" + UrlEscape::Component(BrisvaneManager::brisvaneVersion) +
           "&init_app_ver=" + UrlEscape::Component(BrisvaneManager::firstGameInstallAppVersion.value_or("")) +
           "&init_ts=" + std::to_string(BrisvaneManager::firstGameInstallTime) +
           "&install_store=" + UrlEscape::Component(BrisvaneManager::installStore);
}

// `body` is a reference used after the routine has been suspended, so the caller must keep its
// optional alive until the routine finishes; RemoteConfigRoutine does so by awaiting it at once.
// `url` is taken by value so that the routine holds its own copy.
Engine::Routine BrisvaneRemoteConfig::GetRemoteConfig(std::string url, bool useAuth, std::optional<std::string>& body)
{
    // Cleared first, so each early exit below leaves it empty and the caller needs no separate
    // error flag.
    body.reset();
    Engine::HttpRequest request = Engine::HttpRequest::Get(url);
    // The lookup is a short answer from our own server, which never redirects; the document is a settings
    // file of its storage host, which may move it to another of its own https addresses.
    request.MaxBodyBytes = useAuth ? LookupMaxBodyBytes : Engine::HttpRequest::DefaultMaxBodyBytes;
    request.FollowRedirects = !useAuth;
    if (useAuth)
    {
        std::string signature;
        // A failure here does not stop the fetch: the request still goes out, with an empty X-SIGN
        // header.
        try
        {
            signature = BrisvanePlatformManager::GetAppSignatureHash();
        }
        catch (const std::exception& error)
        {
            Engine::Log::Error("[BrisvaneRemoteConfig] No app signature: {}", error.what());
        }
        request.Headers.push_back({"Authorization", "Bearer " + BrisvaneManager::appToken});
        request.Headers.push_back({"X-SIGN", signature});
    }
    // The request is moved away here, so the log lines below name `url` instead of reading it
    // back.
    Engine::Task<Engine::HttpResponse> task = ConfigClient(*BrisvaneManager::runtime).Send(std::move(request));
    auto finished = Engine::WaitUntil{[task] { return task.IsCompleted(); }};
    co_await finished;
    // This covers only a task that ended without a response. Transport errors and refusing
    // statuses arrive as a completed task and are told apart further down, so Result must not be
    // read before this test.
    if (!task.IsCompletedSuccessfully())
    {
        Engine::Log::Warning(
            "[BrisvaneRemoteConfig] Error while fetching remote config from {}: the request was cancelled",
            WithoutQuery(url));
        co_return;
    }
    Engine::HttpResponse response = task.Result();
    if (response.Succeeded())
    {
        body = std::move(response.Body);
        co_return;
    }
    // A transport error is reported by its name and text, since there may be no meaningful status;
    // otherwise the status code explains the failure.
    std::string error = response.Error != Engine::HttpError::None
                            ? std::string(Engine::HttpResponse::ErrorName(response.Error)) + ": " + response.ErrorText
                            : "status " + Engine::HttpStatus::Name(response.StatusCode);
    Engine::Log::Warning("[BrisvaneRemoteConfig] Error while fetching remote config from {}: {}", WithoutQuery(url),
                         error);
}

// Each return path reaches Finish exactly once, through LoadLocalGameConfig or at the very end. A
// new early exit must do the same, or code waiting for `initialized` would go on waiting.
Engine::Routine BrisvaneRemoteConfig::RemoteConfigRoutine()
{
    Engine::Runtime& runtime = *BrisvaneManager::runtime;
    std::string installedVersion = Platform::DeviceFacts::Ensure(runtime).AppVersion;
    // The name holds the installed version, so an updated app does not pick up the cache of the
    // version before it. Name and path are set before the first request because
    // LoadLocalGameConfig needs them when that request fails.
    configCacheFileName = "GameConfig_" + FileNamePart(BrisvaneManager::gameId) + "_" + FileNamePart(installedVersion);
    configCachePath = (runtime.Data().Root() / configCacheFileName).string();

    std::optional<std::string> lookupBody;
    Engine::Routine lookup = GetRemoteConfig(GetRemoteConfigUrl(), true, lookupBody);
    co_await lookup;
    std::optional<nlohmann::json> lookupDocument;
    // An empty body counts as a failed lookup and skips the parser.
    if (lookupBody && !lookupBody->empty())
        lookupDocument = ParseObject(*lookupBody, "the config server's answer");
    if (!lookupDocument)
    {
        LoadLocalGameConfig();
        co_return;
    }
    RemoteConfigResponse response;
    BrisvaneJsonReader responseReader(*lookupDocument, "");
    response.Read(responseReader);
    // These values come from the lookup answer, not from the document. Only the country, its code
    // and the GDPR flag are stored for later starts.
    debug = response.debug;
    mediation_debugger = response.mediation_debugger;
    gdpr = response.gdpr;
    country = response.country.value_or("");
    countryCode = response.country_code.value_or("");
    // Saved before the cache branch below, because LoadLocalGameConfig reads these three back from
    // the preferences and would otherwise choose the tier of an earlier country.
    Engine::PreferenceStore& preferences = runtime.Preferences();
    preferences.SetString("brisvane_country", country);
    preferences.SetString("brisvane_country_code", countryCode);
    preferences.SetInt("brisvane_gdpr", gdpr ? 1 : 0);
    preferences.Save();

    std::string documentUrl = response.url.value_or("");
    std::error_code ignored;
    // An unchanged URL stands for an unchanged document, so new content is noticed when the server
    // hands out a new URL. The error_code overload of exists returns false on a file-system error
    // instead of throwing.
    if (preferences.GetString(ConfigUrlKey) == documentUrl && std::filesystem::exists(configCachePath, ignored))
    {
        std::optional<std::string> cached = Engine::AtomicFile::ReadText(configCachePath);
        // The digest is taken from the file as it is now, so a file altered or damaged since
        // EmbedConfig wrote it leads to a new download.
        if (cached && ComputeHash(*cached) == preferences.GetString(ConfigHashKey))
        {
            LoadLocalGameConfig();
            co_return;
        }
        Engine::Log::Warning(
            "[BrisvaneRemoteConfig] The cached configuration does not match its digest; downloading it again");
        BrisvaneManager::SendEventAfterInit("config_hash", "invalid");
    }
    // A missing `url` became an empty string above; it fails this test too and leads to the local
    // copy.
    if (!IsConfigServerUrl(documentUrl))
    {
        Engine::Log::Error("[BrisvaneRemoteConfig] The configuration document is not an https address on the config "
                           "server; it is not fetched");
        LoadLocalGameConfig();
        co_return;
    }

    std::optional<std::string> documentBody;
    Engine::Routine download = GetRemoteConfig(documentUrl, false, documentBody);
    co_await download;
    std::optional<nlohmann::json> document;
    if (documentBody && !documentBody->empty())
        document = ParseObject(*documentBody, "the configuration document");
    // Leaving here, before EmbedConfig, keeps an unusable download from replacing the cached file.
    if (!document)
    {
        LoadLocalGameConfig();
        co_return;
    }
    // This must come before the tiers: ApplyDocument replaces adsConfig as a whole and would wipe
    // out their overrides.
    ApplyDocument(*document);
    // Copied out, because the two calls below write to adsConfig while they walk these lists.
    std::optional<AdsAdditionalSettings> tiers = adsConfig.additional_time_settings;
    UpdateCountryTimeSettings(tiers, country);
    UpdateCampaignTimeSettings(tiers, BrisvaneManager::campaign);
    ParseLevelEndTokens();
    // A failed write is only logged, since the configuration is already in effect for this run.
    if (!EmbedConfig(*documentBody, documentUrl))
        Engine::Log::Warning(
            "[BrisvaneRemoteConfig] The configuration could not be cached; the next start downloads it again");
    Engine::Log::Info("[BrisvaneRemoteConfig] Using the configuration from the config server");
    Finish("remote");
}

// Tries the cache, then the packaged copy, and otherwise leaves the static sections as they stand.
// It relies on configCacheFileName having been set by RemoteConfigRoutine; an empty
// configCachePath just skips the cache.
void BrisvaneRemoteConfig::LoadLocalGameConfig()
{
    Engine::Runtime& runtime = *BrisvaneManager::runtime;
    Engine::PreferenceStore& preferences = runtime.Preferences();
    std::optional<std::string> text;
    const char* source = "cached configuration";
    std::error_code ignored;
    if (!configCachePath.empty() && std::filesystem::exists(configCachePath, ignored))
    {
        text = Engine::AtomicFile::ReadText(configCachePath);
        std::string storedHash = preferences.GetString(ConfigHashKey);
        if (text && !storedHash.empty() && ComputeHash(*text) != storedHash)
        {
            Engine::Log::Warning(
                "[BrisvaneRemoteConfig] The cached configuration does not match its digest; it is not used");
            // Emptying `text` is what sends the code on to the packaged copy.
            text.reset();
        }
    }
    if (!text)
    {
        source = "packaged configuration";
        if (std::optional<std::vector<uint8_t>> bytes =
                runtime.Assets().ReadBytes(PackagedFolder + configCacheFileName, ".json"))
            text = std::string(bytes->begin(), bytes->end());
    }
    if (!text)
        Engine::Log::Warning("[BrisvaneRemoteConfig] No cached or packaged configuration; the built-in defaults stay");
    else
    {
        // ParseObject already deals with malformed text. This guards the reading and applying
        // steps, so that an exception there still lets Finish run.
        try
        {
            if (std::optional<nlohmann::json> document = ParseObject(*text, source))
            {
                ApplyDocument(*document);
                // The document does not supply these, so they are restored from the last lookup
                // that succeeded. With none stored yet, the GDPR flag is false.
                gdpr = preferences.GetInt("brisvane_gdpr", 0) == 1;
                country = preferences.GetString("brisvane_country");
                countryCode = preferences.GetString("brisvane_country_code");
                std::optional<AdsAdditionalSettings> tiers = adsConfig.additional_time_settings;
                UpdateCountryTimeSettings(tiers, country);
                UpdateCampaignTimeSettings(tiers, BrisvaneManager::campaign);
                Engine::Log::Info("[BrisvaneRemoteConfig] Using the {}", source);
            }
        }
        catch (const std::exception& error)
        {
            Engine::Log::Error("[BrisvaneRemoteConfig] The {} could not be applied: {}", source, error.what());
        }
    }
    // Sent for the packaged copy and the built-in defaults as well, so "cached" marks a run that
    // did not apply a fresh download.
    Finish("cached");
}

// `initialized` says that the attempt is over, not that a server answer was applied; `context`
// tells the two apart.
void BrisvaneRemoteConfig::Finish(const char* context)
{
    initialized = true;
    BrisvaneManager::SendEventAfterInit("remote_config", context);
}

std::optional<nlohmann::json> BrisvaneRemoteConfig::ParseObject(const std::string& text, const char* what)
{
    try
    {
        nlohmann::json document = Engine::JsonText::Parse(text, what);
        // Arrays, numbers and null are valid JSON too, but the callers read by key and need an
        // object.
        if (document.is_object())
            return document;
        Engine::Log::Warning("[BrisvaneRemoteConfig] {} is not a JSON object", what);
    }
    catch (const std::exception&)
    {
        // The parser's message quotes the text, which may hold keys: name only what was read.
        Engine::Log::Warning("[BrisvaneRemoteConfig] {} is not valid JSON", what);
    }
    return std::nullopt;
}

// A section found in the document replaces its static counterpart whole, and a missing one leaves
// it unchanged. Localisation, ad placements and the version differ: they are replaced even when
// missing, by an empty list, no value and an empty string.
void BrisvaneRemoteConfig::ApplyDocument(const nlohmann::json& document)
{
    BrisvaneRemoteJSONConfig config;
    BrisvaneJsonReader reader(document, "");
    config.Read(reader);
    if (BrisvaneManager::runtime != nullptr)
        BrisvaneLocalization::Setup(config.localization.value_or(std::vector<LocalizationData>{}),
                                    *BrisvaneManager::runtime);
    if (const nlohmann::json* game = reader.Find("game_config");
        game != nullptr && BrisvaneManager::remoteConfig != nullptr)
    {
        if (game->is_object())
        {
            BrisvaneJsonReader gameReader(*game, "game_config");
            BrisvaneManager::remoteConfig->Read(gameReader);
        }
        else if (!game->is_null())
            BrisvaneJsonReader::ReportError("game_config", "an object");
    }
    if (config.game_settings)
        gameSettings = *config.game_settings;
    if (config.internals)
        gameInternalSettings = *config.internals;
    if (config.ad_config)
        adsConfig = *config.ad_config;
    if (config.ad_internals)
        adsInternalSettings = *config.ad_internals;
    adsPlacmentSettings = config.ads_placements;
    if (config.ads_cross_promo)
        crossPromoConfig = *config.ads_cross_promo;
    version = config.version.value_or("");
}

// The file is written before its digest and URL, so a failed write leaves the preferences
// describing the old file. If the process ends in between, the old digest does not match a changed
// body, and the file is not used.
bool BrisvaneRemoteConfig::EmbedConfig(const std::string& body, const std::string& documentUrl)
{
    // Owner-only: the document may carry keys of the publisher's services.
    if (configCachePath.empty() ||
        !Engine::AtomicFile::Write(configCachePath, body, Engine::AtomicFile::Access::OwnerOnly))
        return false;
    Engine::PreferenceStore& preferences = BrisvaneManager::runtime->Preferences();
    bool stored =
        preferences.SetString(ConfigHashKey, ComputeHash(body)) && preferences.SetString(ConfigUrlKey, documentUrl);
    // Save stands first so that it runs even when setting a value failed.
    return preferences.Save() && stored;
}

// Works on the text as received, not on parsed JSON, so a mere change of whitespace gives another
// digest.
std::string BrisvaneRemoteConfig::ComputeHash(const std::string& text)
{
    return Engine::Md5::HexOf(text).value_or("");
}

Engine::HttpClient& BrisvaneRemoteConfig::WebClient(Engine::Runtime& runtime)
{
    return ConfigClient(runtime);
}

// The whole authority must equal the configured host, ignoring case. For the host "conf", the
// authority "CONF" passes, while "conf:444" and "conf.b" do not.
bool BrisvaneRemoteConfig::IsConfigServerUrl(const std::string& url)
{
    static constexpr std::string_view Scheme = "https://";
    if (url.size() <= Scheme.size() || Lower(url.substr(0, Scheme.size())) != Scheme)
        return false;
    // URL parsers disagree about spaces, control characters and backslashes, which some read as
    // slashes. Refusing them keeps the host compared here the same as the host connected to.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F || c == '\\')
            return false;
    std::string rest = url.substr(Scheme.size());
    std::string authority = rest.substr(0, rest.find_first_of("/?#"));
    const std::string& host = BrisvaneManager::settings.configServerHost;
    // An '@' would put user information in front of the host. With no host configured, no URL
    // passes.
    return !host.empty() && authority.find('@') == std::string::npos && Lower(authority) == Lower(host);
}

// The first tier that lists the country wins, so the order in the document matters. Without a
// match, adsConfig and statusOfAdsTimeConfig stay as they were.
void BrisvaneRemoteConfig::UpdateCountryTimeSettings(const std::optional<AdsAdditionalSettings>& adsGameRemoteCountries,
                                                     const std::string& adsLocalCountry)
{
    if (!adsGameRemoteCountries || !adsGameRemoteCountries->countries || adsGameRemoteCountries->countries->empty() ||
        adsLocalCountry.empty())
        return;
    for (const CountryTier& tier : *adsGameRemoteCountries->countries)
    {
        if (!FindLocalCountry(tier.countries, adsLocalCountry))
            continue;
        AdsAdditonalTimeSettings(tier);
        statusOfAdsTimeConfig = tier.id.value_or("country");
        return;
    }
}

// Whole entries are compared without regard to case: "de" matches "DE" but not "DEU".
bool BrisvaneRemoteConfig::FindLocalCountry(const std::optional<std::vector<std::string>>& countries,
                                            const std::string& adsGameCurrentCountry)
{
    if (!countries)
        return false;
    std::string wanted = Lower(adsGameCurrentCountry);
    for (const std::string& entry : *countries)
        if (Lower(entry) == wanted)
            return true;
    return false;
}

// Takes the first tier with a keyword that occurs in the campaign name, and then stops. It runs
// after the country step, so a match also replaces statusOfAdsTimeConfig.
void BrisvaneRemoteConfig::UpdateCampaignTimeSettings(
    const std::optional<AdsAdditionalSettings>& adsGameRemoteCampaigns, const std::string& searchInCampaign)
{
    if (!adsGameRemoteCampaigns || !adsGameRemoteCampaigns->campaigns || adsGameRemoteCampaigns->campaigns->empty() ||
        searchInCampaign.empty())
        return;
    for (const CampaignTier& tier : *adsGameRemoteCampaigns->campaigns)
    {
        if (!tier.campaigns)
            continue;
        for (const std::string& keyword : *tier.campaigns)
        {
            if (!IsCampaignSetInGameSettings(keyword, searchInCampaign))
                continue;
            AdsAdditonalTimeSettings(tier);
            // Unlike the times, these two are assigned without a test, so the matching tier
            // decides them whatever "ad_config" said.
            adsConfig.disable_interstitial = tier.disable_interstitial;
            adsConfig.disable_banner = tier.disable_banner;
            statusOfAdsTimeConfig = tier.id.value_or("campaign");
            return;
        }
    }
}

// A keyword may stand anywhere in the name, in either case: "summer" matches "Big_SUMMER_3".
bool BrisvaneRemoteConfig::IsCampaignSetInGameSettings(const std::string& campaignKeyword,
                                                       const std::string& campaignData)
{
    return Lower(campaignData).find(Lower(campaignKeyword)) != std::string::npos;
}

// Both tier kinds come through this interface. If "ad_config" sets between_interstitial to 60, the
// country tier to 45 and the campaign tier leaves it out, the result is 45.
void BrisvaneRemoteConfig::AdsAdditonalTimeSettings(const IAdsTimeSettings& tier)
{
    SetIfHasValue(adsConfig.after_first_start, tier.AfterFirstStart());
    SetIfHasValue(adsConfig.after_start, tier.AfterStart());
    SetIfHasValue(adsConfig.after_rewarded, tier.AfterRewarded());
    SetIfHasValue(adsConfig.between_interstitial, tier.BetweenInterstitial());
}

// Each entry has the form level, colon, token: "12:abc" gives level 12 and token "abc". Entries
// with no colon, with a second one, or with a level that is not a number are skipped without a log
// line.
void BrisvaneRemoteConfig::ParseLevelEndTokens()
{
    if (!gameSettings.adjust_level_end_tokens)
        return;
    for (const std::string& entry : *gameSettings.adjust_level_end_tokens)
    {
        size_t colon = entry.find(':');
        if (colon == std::string::npos || entry.find(':', colon + 1) != std::string::npos)
            continue;
        if (std::optional<int32_t> level = ReadInt(std::string_view(entry).substr(0, colon)))
            parsedEndTokens.push_back({*level, entry.substr(colon + 1)});
    }
}

// Clears only what is in memory: the cache file, the stored preferences and the web client remain.
// A static field added to the class needs a line here as well.
void BrisvaneRemoteConfig::Reset()
{
    gameSettings = {};
    gameInternalSettings = {};
    adsConfig = {};
    adsInternalSettings = {};
    adsPlacmentSettings.reset();
    crossPromoConfig = {};
    parsedEndTokens.clear();
    version.clear();
    debug = false;
    mediation_debugger = false;
    gdpr = false;
    country.clear();
    countryCode.clear();
    statusOfAdsTimeConfig = "default";
    initialized = false;
    configCacheFileName.clear();
    configCachePath.clear();
    BrisvaneLocalization::Reset();
}
