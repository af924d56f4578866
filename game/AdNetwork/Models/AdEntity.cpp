/*
 * Builds the ad record in two phases: the constructor tests its six texts one after another, and
 * only when all pass does it move them into the members. The first empty text ends construction
 * with an argument error, so no half-filled record comes to exist.
 */
#include "AdNetwork/Models/AdEntity.h"

#include "engine/core/error/ArgumentException.h"

namespace Zandori::AdService::Models
{

namespace
{

void RequireText(const std::string& value, const char* message, const char* parameter)
{
    // Only empty counts here: white space passes.
    if (value.empty())
        throw Engine::ArgumentException(message, parameter);
}

} // namespace

AdEntity::AdEntity(std::string url, std::string androidUrl, std::string iOSUrl, std::string mediaType,
                   std::string asset, std::string origAssetId)
{
    // The checks read the parameters, so they must stay ahead of the moves, which leave their
    // sources with unspecified content. If url and asset are both empty, the error names url.
    RequireText(url, "Media URL cannot be null or empty.", "url");
    RequireText(androidUrl, "Android Redirect URL cannot be null or empty.", "androidUrl");
    RequireText(iOSUrl, "iOS Redirect URL cannot be null or empty.", "iOSUrl");
    RequireText(mediaType, "Media Type cannot be null or empty.", "mediaType");
    RequireText(asset, "Asset id cannot be null or empty.", "asset");
    RequireText(origAssetId, "Orig Asset Id cannot be null or empty.", "origAssetId");
    _url = std::move(url);
    _androidRedirectUrl = std::move(androidUrl);
    _iosRedirectUrl = std::move(iOSUrl);
    _mediaType = std::move(mediaType);
    _asset = std::move(asset);
    _origAssetId = std::move(origAssetId);
}

} // namespace Zandori::AdService::Models
