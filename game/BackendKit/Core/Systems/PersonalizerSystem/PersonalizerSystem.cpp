/*
 * Fetches a configuration in two stages: the API client sends the request, then
 * ValidateConfigPayload runs on the reply and replaces it with its "config" member. A reply of the
 * wrong shape or with an empty config becomes a failed result rather than an exception.
 */
#include "BackendKit/Core/Systems/PersonalizerSystem/PersonalizerSystem.h"

#include "BackendKit/Core/IOmniraSDK.h"
#include "BackendKit/Core/Systems/PersonalizerSystem/PersonalizerApiClient.h"
#include "BackendKit/Core/Systems/PersonalizerSystem/PersonalizerConfigValidator.h"

#include <fmt/format.h>

namespace Zandori::Omnira::Core::Systems::PersonalizerSystem
{

using Runtime::Exceptions::OmniraSystemException;
using Utility::Responses::FailedWith;
using Utility::Responses::Response;

PersonalizerSystem::PersonalizerSystem(IOmniraSDK* sdk) : KitSystem(sdk, "PersonalizerSystem")
{
    // The base constructor has already refused a missing sdk, so sdk can be dereferenced here.
    _personalizerApiClient = std::make_shared<PersonalizerApiClient>(sdk->Client(), sdk->Authenticator(), Logger());
}

Response<nlohmann::ordered_json>
PersonalizerSystem::ValidateConfigPayload(const Response<nlohmann::ordered_json>& response,
                                          const std::string& methodName)
{
    const nlohmann::ordered_json& reply = response.Payload();
    if (!PersonalizerConfigValidator::IsValidConfig(reply))
        return FailedWith<nlohmann::ordered_json>(
            OmniraSystemException(fmt::format("[PersonalizerSystem] {} Invalid payload JSON schema.", methodName)));
    // The shape check must come first: at() throws when "config" is missing. The reply's "version"
    // is checked there but not handed on.
    const nlohmann::ordered_json& config = reply.at("config");
    // The shape check accepts an object without members, so {"version":"1.0.0","config":{}} gets
    // this far and fails here.
    if (config.empty())
        return FailedWith<nlohmann::ordered_json>(OmniraSystemException(
            fmt::format("[PersonalizerSystem] {} Config payload is empty or not a valid object.", methodName)));
    return Response<nlohmann::ordered_json>(config);
}

Engine::Task<Response<nlohmann::ordered_json>>
PersonalizerSystem::GetConfigObjectAsync(Requests::GetPersonalizerConfigRequest request, Engine::CancellationToken ct)
{
    Engine::Task<Response<nlohmann::ordered_json>> fetching =
        _personalizerApiClient->GetPersonalizerConfigAsync(std::move(request), ct);
    // Captures nothing, so the check does not depend on this system when the reply arrives.
    auto answer = [](const nlohmann::ordered_json& reply)
    { return ValidateConfigPayload(Response<nlohmann::ordered_json>(reply), "GetConfig"); };
    return Forward<nlohmann::ordered_json>(std::move(fetching), std::move(answer));
}

} // namespace Zandori::Omnira::Core::Systems::PersonalizerSystem
