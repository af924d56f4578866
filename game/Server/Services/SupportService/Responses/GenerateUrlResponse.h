#pragma once
// The help-request web API's reply: the link ("url") and, on refusal, its reason ("error"), read
// without regard to case; other members ignored. Value record; any thread.

#include "Server/Payloads/PayloadJson.h"

#include <optional>
#include <string>

namespace Skyvarn::Server::Support
{

struct GenerateUrlResponse
{
    std::optional<std::string> Url;
    std::optional<std::string> Error;

    // Throws Engine::FormatException for a member of the wrong kind.
    static GenerateUrlResponse FromJson(const nlohmann::json& json)
    {
        return {Payloads::PayloadJson::Text(json, "url"), Payloads::PayloadJson::Text(json, "error")};
    }
};

} // namespace Skyvarn::Server::Support
