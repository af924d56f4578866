#pragma once
// The SDK's build settings, read from content ("publisher/BrisvaneSdkSettings"): the game id, the config
// server's host (scheme is always https), the bearer token for the publisher's servers, an optional CA file to
// trust in place of the system's, the store's web address for the rate prompt, and the time-outs of the
// configuration requests. The token is a secret: it is sent in headers only and never logged.
// A plain value; main thread only.

#include "PublisherSDK/BrisvaneJsonReader.h"

#include <optional>
#include <string>

namespace Engine
{
class AssetDatabase;
}

class BrisvaneSdkSettings
{
public:
    static constexpr const char* AssetPath = "publisher/BrisvaneSdkSettings";

    std::string gameId;
    // host or host:port of the config server; requests go to https://<configServerHost>/...
    std::string configServerHost = "127.0.0.1:9";
    std::string appToken;
    std::string caFile;
    std::string storeWebAddress = "https://store.example.com";
    // Seconds; every configuration request ends by then, so start-up cannot wait for ever.
    double requestConnectTimeoutSeconds = 5.0;
    double requestTimeoutSeconds = 15.0;
    // Seconds a header-bidding partner may take to answer before the ad loads without its bid.
    double headerBiddingTimeoutSeconds = 3.0;

    void Read(BrisvaneJsonReader& reader)
    {
        reader.Field("gameId", gameId);
        reader.Field("configServerHost", configServerHost);
        reader.Field("appToken", appToken);
        reader.Field("caFile", caFile);
        reader.Field("storeWebAddress", storeWebAddress);
        reader.Field("requestConnectTimeoutSeconds", requestConnectTimeoutSeconds);
        reader.Field("requestTimeoutSeconds", requestTimeoutSeconds);
        reader.Field("headerBiddingTimeoutSeconds", headerBiddingTimeoutSeconds);
    }

    // The packaged settings; the code defaults (and an error line) when the file is missing or broken.
    static BrisvaneSdkSettings Load(Engine::AssetDatabase& assets);
};
