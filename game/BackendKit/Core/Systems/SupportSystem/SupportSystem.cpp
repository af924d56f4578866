#include "BackendKit/Core/Systems/SupportSystem/SupportSystem.h"

#include "BackendKit/Core/IOmniraSDK.h"
#include "BackendKit/Core/Systems/SupportSystem/SupportApiClient.h"
#include "engine/core/error/ArgumentNullException.h"

namespace Zandori::Omnira::Core::Systems::SupportSystem
{

using Utility::Responses::Response;

SupportSystem::SupportSystem(IOmniraSDK* sdk, std::string host, std::string apiKey) : KitSystem(sdk, "SupportSystem")
{
    if (host.empty())
        throw Engine::ArgumentNullException("host", "No Support host url provided.");
    if (apiKey.empty())
        throw Engine::ArgumentNullException("apiKey", "No Api Key provided.");
    _supportApiClient =
        std::make_shared<SupportApiClient>(sdk->Authenticator(), std::move(host), apiKey, sdk->Environment().Runtime);
}

Engine::Task<Response<Responses::GenerateHelpRequestUrlResponse>>
SupportSystem::GenerateHelpRequestUrlAsync(Requests::GenerateHelpRequestUrlRequest request,
                                           Engine::CancellationToken ct)
{
    using Answer = Responses::GenerateHelpRequestUrlResponse;
    Engine::Task<Response<std::string>> generating =
        _supportApiClient->GenerateHelpRequestUrlAsync(std::move(request), ct);
    return Forward<Answer>(std::move(generating), [](const std::string& link) { return Answer(link); });
}

} // namespace Zandori::Omnira::Core::Systems::SupportSystem
