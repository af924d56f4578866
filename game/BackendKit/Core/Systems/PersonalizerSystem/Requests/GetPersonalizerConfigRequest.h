#pragma once
// Which personalised configuration to fetch: the client's version "major.minor.patch" (whole
// numbers without leading zeros) and a configuration name that is not empty (white space
// passes). Sent as the RPC's JSON body {"version","config_name"}. Immutable value.

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace Zandori::Omnira::Core::Systems::PersonalizerSystem::Requests
{

class GetPersonalizerConfigRequest
{
public:
    // Throws Engine::ArgumentException naming the parameter.
    GetPersonalizerConfigRequest(std::optional<std::string> version, std::optional<std::string> configName);

    static void Validate(const std::optional<std::string>& version, const std::optional<std::string>& configName);

    const std::string& Version() const { return _version; }
    const std::string& ConfigName() const { return _configName; }

private:
    std::string _version;
    std::string _configName;
};

nlohmann::ordered_json ToJson(const GetPersonalizerConfigRequest& request);

} // namespace Zandori::Omnira::Core::Systems::PersonalizerSystem::Requests
