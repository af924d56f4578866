#pragma once
// The config server's answer to the lookup: where the document lies and what the server knows of the
// user (country, consent region). Main thread only.

#include "PublisherSDK/BrisvaneJsonReader.h"

#include <optional>
#include <string>

class RemoteConfigResponse
{
public:
    std::optional<std::string> version;
    bool debug = false;
    bool mediation_debugger = false;
    bool gdpr = false;
    std::optional<std::string> country;
    std::optional<std::string> country_code;
    std::optional<std::string> url;

    void Read(BrisvaneJsonReader& reader)
    {
        reader.Field("version", version);
        reader.Field("debug", debug);
        reader.Field("mediation_debugger", mediation_debugger);
        reader.Field("gdpr", gdpr);
        reader.Field("country", country);
        reader.Field("country_code", country_code);
        reader.Field("url", url);
    }
};
