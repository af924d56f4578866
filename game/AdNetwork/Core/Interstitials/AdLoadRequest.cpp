/*
 * Builds a load request from its parts and refuses bad ones with an ArgumentException. The
 * constructor runs Validate on the arguments before it stores any of them, so a request that
 * exists has passed the checks. The address tests compare only the scheme at the front, without
 * regard to case.
 */
#include "AdNetwork/Core/Interstitials/AdLoadRequest.h"

#include "AdNetwork/AdText.h"
#include "engine/core/error/ArgumentException.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

namespace Zandori::AdService::Core::Interstitials
{

namespace
{

bool StartsWithNoCase(const std::string& text, std::string_view prefix)
{
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char a, char b) { return std::tolower((unsigned char)a) == std::tolower((unsigned char)b); });
}

} // namespace

bool AdLoadRequest::IsHttpUrl(const std::string& url)
{
    // Accepts plain http as well; a load later insists on https for the creative, while a click
    // address may stay http.
    return StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://");
}

bool AdLoadRequest::IsHttpsUrl(const std::string& url)
{
    return StartsWithNoCase(url, "https://");
}

void AdLoadRequest::Validate(const std::string& adUnitId, const std::string& origAssetId, const std::string& mediaUrl,
                             const std::string& clickUrl, const std::string& appId, const std::string& bundleId,
                             const std::string& orientation)
{
    using Engine::ArgumentException;
    // The checks run in this order and the first failure throws, so with several bad arguments
    // only the earliest one is named.
    if (AdText::IsBlank(adUnitId))
        throw ArgumentException("adUnitId cannot be null or empty.", "adUnitId");
    if (AdText::IsBlank(origAssetId))
        throw ArgumentException("origAssetId cannot be null or empty.", "origAssetId");
    if (AdText::IsBlank(mediaUrl))
        throw ArgumentException("mediaUrl cannot be null or empty.", "mediaUrl");
    if (!IsHttpUrl(mediaUrl))
        throw ArgumentException("mediaUrl must be a valid HTTP/HTTPS URL. Got: " + mediaUrl, "mediaUrl");
    // An empty click address is allowed and skips the scheme test; this is the one address that
    // may be left out.
    if (!clickUrl.empty() && !IsHttpUrl(clickUrl))
        throw ArgumentException("clickUrl must be a valid HTTP/HTTPS URL. Got: " + clickUrl, "clickUrl");
    if (appId.empty())
        throw ArgumentException("appId cannot be null or empty.", "appId");
    if (bundleId.empty())
        throw ArgumentException("bundleId cannot be null or empty.", "bundleId");
    if (orientation.empty())
        throw ArgumentException("orientation cannot be null or empty.", "orientation");
}

AdLoadRequest::AdLoadRequest(std::string adUnitId, std::string origAssetId, std::string mediaUrl, std::string clickUrl,
                             std::string appId, std::string bundleId, std::string orientation, bool isRewarded,
                             int32_t closeButtonDelay, int32_t popupPeekDelay, int32_t skipButtonDelay,
                             int32_t pulseStartDelay, bool isFlowB, std::shared_ptr<const AdRequestGetButton> getButton,
                             std::shared_ptr<const AdRequestPopupCard> popupCard,
                             std::shared_ptr<const AdRequestControls> controls,
                             std::shared_ptr<const AdRequestRewardTexts> rewardTexts)
{
    // Must come before the moves below, which would leave the arguments in an unspecified state. A
    // throw here means no request object comes into being.
    Validate(adUnitId, origAssetId, mediaUrl, clickUrl, appId, bundleId, orientation);
    AdUnitId = std::move(adUnitId);
    OrigAssetId = std::move(origAssetId);
    MediaUrl = std::move(mediaUrl);
    ClickUrl = std::move(clickUrl);
    AppId = std::move(appId);
    BundleId = std::move(bundleId);
    Orientation = std::move(orientation);
    IsRewarded = isRewarded;
    IsFlowB = isFlowB;
    // The delays and the look records are stored as given; Validate does not see them, and a null
    // look record is a legal value.
    CloseButtonDelay = closeButtonDelay;
    PopupPeekDelay = popupPeekDelay;
    SkipButtonDelay = skipButtonDelay;
    PulseStartDelay = pulseStartDelay;
    GetButton = std::move(getButton);
    PopupCard = std::move(popupCard);
    Controls = std::move(controls);
    RewardTexts = std::move(rewardTexts);
}

std::string AdLoadRequest::ToString() const
{
    // A short form for logs that leaves out orientation, the looks and the other delays. Booleans
    // are spelled out, as in "isRewarded=True".
    return "AdLoadRequest(adUnitId=" + AdUnitId + ", mediaUrl=" + MediaUrl + ", clickUrl=" + ClickUrl + ", " +
           fmt::format("appId={0}, bundleId={1}, isRewarded={2}, closeButtonDelay={3})", AppId, BundleId,
                       IsRewarded ? "True" : "False", CloseButtonDelay);
}

} // namespace Zandori::AdService::Core::Interstitials
