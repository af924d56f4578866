#pragma once
// What a house ad shows and where it leads. Checked when built: none of the six texts is
// empty (an argument error naming the parameter). Immutable; any thread.

#include <string>

namespace Zandori::AdService::Models
{

class AdEntity
{
public:
    AdEntity(std::string url, std::string androidUrl, std::string iOSUrl, std::string mediaType, std::string asset,
             std::string origAssetId);

    const std::string& Url() const { return _url; }
    const std::string& AndroidRedirectUrl() const { return _androidRedirectUrl; }
    const std::string& IOSRedirectUrl() const { return _iosRedirectUrl; }
    const std::string& MediaType() const { return _mediaType; }
    const std::string& Asset() const { return _asset; }
    const std::string& OrigAssetId() const { return _origAssetId; }

private:
    std::string _url;
    std::string _androidRedirectUrl;
    std::string _iosRedirectUrl;
    std::string _mediaType;
    std::string _asset;
    std::string _origAssetId;
};

} // namespace Zandori::AdService::Models
