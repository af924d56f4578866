#pragma once
// Base addresses of the ad network, settings set once before the first request. Each ends with
// a slash; the client appends "v1/..." to it. Tests point them at a loopback server.

#include <string>

namespace Zandori::AdService::Core
{

struct AdServiceConfig
{
    static inline std::string API_PROD_URL = "https://ads.birdtown.invalid/";
    static inline std::string API_DEV_URL = "https://ads-dev.birdtown.invalid/";
    // Prefix of the iOS store's app lookup, a store id follows; nothing reads it yet.
    static inline std::string IOS_APP_LOOKUP_URL = "https://apps.birdtown.invalid/lookup?id=";
};

} // namespace Zandori::AdService::Core
