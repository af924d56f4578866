#include "BackendKit/Core/Systems/PersonalizerSystem/PersonalizerSystem.h"

#include "BackendKit/Core/IOmniraSDK.h"
#include "BackendKit/Core/Systems/PersonalizerSystem/PersonalizerApiClient.h"
#include "BackendKit/Core/Systems/PersonalizerSystem/PersonalizerConfigValidator.h"
#include "BackendKit/Logger/ILogger.h"
#include "engine/core/error/ArgumentNullException.h"

#include <fmt/format.h>

namespace Zandori::Omnira::Core::Systems::PersonalizerSystem
{

using Runtime::Exceptions::OmniraSystemException;
using Utility::Responses::FailedWith;
using Utility::Responses::Response;

PersonalizerSystem::PersonalizerSystem(IOmniraSDK* sdk)
{
    if (sdk == nullptr)
        throw Engine::ArgumentNullException("sdk");
    _sdk = sdk;
    _logger = sdk->Logger();
    _personalizerApiClient = std::make_shared<PersonalizerApiClient>(sdk->Client(), sdk->Authenticator(), _logger);
}

void PersonalizerSystem::Initialize()
{
    _logger->Info(fmt::format("[{}] Initialized.", SystemId()));
}

void PersonalizerSystem::Dispose()
{
    _logger->Info(fmt::format("[{}] Disposing: No managed resources that need explicit disposal here.", SystemId()));
}

Response<nlohmann::ordered_json>
PersonalizerSystem::ValidateConfigPayload(const Response<nlohmann::ordered_json>& response,
                                          const std::string& methodName)
{
    const nlohmann::ordered_json& reply = response.Payload();
    if (!PersonalizerConfigValidator::IsValidConfig(reply))
        return FailedWith<nlohmann::ordered_json>(
            OmniraSystemException(fmt::format("[PersonalizerSystem] {} Invalid payload JSON schema.", methodName)));
    const nlohmann::ordered_json& config = reply.at("config");
    if (config.empty())
        return FailedWith<nlohmann::ordered_json>(OmniraSystemException(
            fmt::format("[PersonalizerSystem] {} Config payload is empty or not a valid object.", methodName)));
    return Response<nlohmann::ordered_json>(config);
}

Engine::Task<Response<nlohmann::ordered_json>>
PersonalizerSystem::GetConfigObjectAsync(Requests::GetPersonalizerConfigRequest request, Engine::CancellationToken ct)
{
    auto keepAlive = shared_from_this(); // lives until the call ends
    Engine::Task<Response<nlohmann::ordered_json>> fetching =
        _personalizerApiClient->GetPersonalizerConfigAsync(std::move(request), ct);
    Response<nlohmann::ordered_json> reply = co_await fetching;
    if (reply.Failed())
        co_return reply;
    co_return ValidateConfigPayload(reply, "GetConfig");
}

} // namespace Zandori::Omnira::Core::Systems::PersonalizerSystem
