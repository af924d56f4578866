#pragma once
// The records the ad-mediation SDK hands to its callers: what was loaded or shown (AdInfo, with its
// waterfall of network responses), why a load or show failed (AdErrorInfo), a granted reward, the
// mediated networks and the configuration reported when the SDK has started. Plain values.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Platform
{

enum class AdLoadState
{
    AdLoadNotAttempted,
    AdLoaded,
    FailedToLoad,
};

// The SDK's error codes. A code outside this list can arrive (a network's own number); callers that
// name codes write such a code as its number.
enum class AdErrorCode : int32_t
{
    Unspecified = 1,
    NoFill = 2,
    AdLoadFailed = 3,
    AdDisplayFailed = 4,
    NetworkError = 5,
    NetworkTimeout = 6,
    NoNetwork = 7,
    FullscreenAdAlreadyShowing = 8,
    FullscreenAdNotReady = 9,
    FullscreenAdAlreadyLoading = 10,
    FullscreenAdLoadWhileShowing = 11,
    DontKeepActivitiesEnabled = 12,
    InvalidAdUnitId = 13,
};

// "NoFill" and so on; null for a code without a name.
const char* AdErrorCodeName(AdErrorCode code);
// "AdLoadNotAttempted", "AdLoaded" or "FailedToLoad".
const char* AdLoadStateName(AdLoadState state);

struct AdNetworkResponseError
{
    AdErrorCode Code = AdErrorCode::Unspecified;
    std::string Message;
};

// One mediated network's answer within a waterfall.
struct AdNetworkResponse
{
    std::string NetworkName;
    AdLoadState LoadState = AdLoadState::AdLoadNotAttempted;
    int64_t LatencyMillis = 0;
    std::optional<AdNetworkResponseError> Error;
};

struct AdWaterfallInfo
{
    std::string Name;
    int64_t LatencyMillis = 0;
    std::vector<AdNetworkResponse> NetworkResponses;
};

// "INTER", "REWARDED" or "BANNER" in AdInfo::AdFormat.
inline constexpr const char* InterstitialAdFormat = "INTER";
inline constexpr const char* RewardedAdFormat = "REWARDED";
inline constexpr const char* BannerAdFormat = "BANNER";

// A loaded, shown or paid ad. `Placement` is the placement given at show time (empty before a show).
struct AdInfo
{
    std::string AdUnitIdentifier;
    std::string AdFormat;
    std::string NetworkName;
    std::string NetworkPlacement;
    std::string Placement;
    std::string CreativeIdentifier;
    // US dollars for this impression; -1 when the network reported none.
    double Revenue = 0.0;
    // "publisher_defined", "exact", "estimated" or "undefined".
    std::string RevenuePrecision;
    AdWaterfallInfo WaterfallInfo;
};

struct AdErrorInfo
{
    AdErrorCode Code = AdErrorCode::Unspecified;
    std::string Message;
    AdWaterfallInfo WaterfallInfo;

    // The SDK's text form of the error, e.g. "AdErrorInfo{code=2 (NoFill), message=No fill}".
    std::string ToString() const;
};

struct AdReward
{
    std::string Label;
    int32_t Amount = 0;
};

// A network the SDK can mediate, with its adapter's and its own SDK's versions.
struct MediatedNetworkInfo
{
    std::string Name;
    std::string AdapterVersion;
    std::string SdkVersion;
};

enum class ConsentGeography
{
    Unknown,
    Gdpr,
    Other,
};

// Handed to the initialised handler; an unsuccessful start-up reports too, with the flag clear.
struct AdSdkConfiguration
{
    bool IsSuccessfullyInitialized = false;
    ConsentGeography Geography = ConsentGeography::Unknown;
    std::string CountryCode;
};

// Callbacks, always delivered on the main thread. Every one takes the ad unit id first.
using AdInfoHandler = std::function<void(const std::string& adUnitId, const AdInfo& adInfo)>;
using AdRevenueHandler = AdInfoHandler;
using AdErrorHandler = std::function<void(const std::string& adUnitId, const AdErrorInfo& error)>;
using AdDisplayFailedHandler =
    std::function<void(const std::string& adUnitId, const AdErrorInfo& error, const AdInfo& adInfo)>;
using AdReviewCreativeIdHandler =
    std::function<void(const std::string& adUnitId, const std::string& adReviewCreativeId, const AdInfo& adInfo)>;
using AdRewardHandler = std::function<void(const std::string& adUnitId, const AdReward& reward, const AdInfo& adInfo)>;
using AdSdkInitializedHandler = std::function<void(const AdSdkConfiguration& configuration)>;

// The handlers of one full-screen format, registered as a set; empty members are skipped.
// OnReceivedReward is used for rewarded ads only.
struct FullscreenAdHandlers
{
    AdInfoHandler OnLoaded;
    AdErrorHandler OnLoadFailed;
    AdDisplayFailedHandler OnDisplayFailed;
    AdInfoHandler OnDisplayed;
    AdRewardHandler OnReceivedReward;
    AdInfoHandler OnHidden;
    AdRevenueHandler OnRevenuePaid;
    AdInfoHandler OnClicked;
    AdReviewCreativeIdHandler OnReviewCreativeIdGenerated;
};

struct BannerAdHandlers
{
    AdInfoHandler OnLoaded;
    AdErrorHandler OnLoadFailed;
    AdInfoHandler OnClicked;
    AdRevenueHandler OnRevenuePaid;
};

} // namespace Platform
