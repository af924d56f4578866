#include "BackendKit/Core/Systems/SupportSystem/SupportSystem.h"

#include "BackendKit/Core/IOmniraSDK.h"
#include "BackendKit/Core/Systems/SupportSystem/SupportApiClient.h"
#include "BackendKit/Logger/ILogger.h"
#include "engine/core/error/ArgumentNullException.h"

#include <fmt/format.h>

namespace Zandori::Omnira::Core::Systems::SupportSystem
{

using Utility::Responses::Response;

SupportSystem::SupportSystem(IOmniraSDK* sdk, std::string host, std::string apiKey)
{
    if (sdk == nullptr)
        throw Engine::ArgumentNullException("sdk");
    _sdk = sdk;
    if (host.empty())
        throw Engine::ArgumentNullException("host", "No Support host url provided.");
    if (apiKey.empty())
        throw Engine::ArgumentNullException("apiKey", "No Api Key provided.");
    _authenticator = sdk->Authenticator();
    _logger = sdk->Logger();
    _supportApiClient =
        std::make_shared<SupportApiClient>(_authenticator, std::move(host), apiKey, sdk->Environment().Runtime);
}

void SupportSystem::Initialize()
{
    _logger->Info(fmt::format("[{}] Initialized.", SystemId()));
}

void SupportSystem::Dispose()
{
    _logger->Info(fmt::format("[{}] Disposing: No managed resources that need explicit disposal here.", SystemId()));
}

Engine::Task<Response<Responses::GenerateHelpRequestUrlResponse>>
SupportSystem::GenerateHelpRequestUrlAsync(Requests::GenerateHelpRequestUrlRequest request,
                                           Engine::CancellationToken ct)
{
    auto keepAlive = shared_from_this(); // lives until the call ends
    using Answer = Responses::GenerateHelpRequestUrlResponse;
    Engine::Task<Response<std::string>> generating =
        _supportApiClient->GenerateHelpRequestUrlAsync(std::move(request), ct);
    Response<std::string> link = co_await generating;
    if (link.Failed())
        co_return Response<Answer>(link.Exception());
    co_return Response<Answer>(Answer(link.Payload()));
}

} // namespace Zandori::Omnira::Core::Systems::SupportSystem
