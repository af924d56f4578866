/*
 * Builds the request for a configuration fetch, refusing bad arguments before either field is set,
 * so an existing request has passed Validate. ToJson then writes the two fields under the names
 * the RPC body uses.
 */
#include "BackendKit/Core/Systems/PersonalizerSystem/Requests/GetPersonalizerConfigRequest.h"

#include "engine/core/error/ArgumentException.h"

#include <regex>

namespace Zandori::Omnira::Core::Systems::PersonalizerSystem::Requests
{

GetPersonalizerConfigRequest::GetPersonalizerConfigRequest(std::optional<std::string> version,
                                                           std::optional<std::string> configName)
{
    // Must run before the moves below, because dereferencing an empty optional is undefined.
    Validate(version, configName);
    _version = std::move(*version);
    _configName = std::move(*configName);
}

void GetPersonalizerConfigRequest::Validate(const std::optional<std::string>& version,
                                            const std::optional<std::string>& configName)
{
    // Compiled once, on the first call. "2.0.1" and "0.10.0" match; "1.02.0", "1.0" and
    // "1.0.0-beta" do not.
    static const std::regex semanticVersion(R"(^(0|[1-9]\d*)\.(0|[1-9]\d*)\.(0|[1-9]\d*)$)");
    if (!version || version->empty())
        throw Engine::ArgumentException("Version cannot be null or empty", "version");
    if (!std::regex_match(*version, semanticVersion))
        throw Engine::ArgumentException(
            "Version must be in format 'major.minor.patch' with non-negative integers (e.g., '2.0.1')", "version");
    if (!configName || configName->empty())
        throw Engine::ArgumentException("ConfigName cannot be null or empty", "configName");
}

nlohmann::ordered_json ToJson(const GetPersonalizerConfigRequest& request)
{
    // The library turns a list of pairs that each start with a string into an object, not an
    // array.
    return {{"version", request.Version()}, {"config_name", request.ConfigName()}};
}

} // namespace Zandori::Omnira::Core::Systems::PersonalizerSystem::Requests
