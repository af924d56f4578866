#include "BackendKit/Core/Systems/SupportSystem/SupportApiClient.h"

#include "BackendKit/Core/Systems/SupportSystem/Responses/GenerateUrlResponse.h"

namespace Zandori::Omnira::Core::Systems::SupportSystem
{

using Utility::Responses::Response;

SupportApiClient::SupportApiClient(std::shared_ptr<AuthenticationSystem::IAuthenticator> authenticator,
                                   std::string host, const std::string& apiKey, Engine::Runtime& runtime)
    : WebApiClient(ClassId, std::move(authenticator), std::move(host), apiKey, runtime)
{
}

Engine::Task<Response<std::string>>
SupportApiClient::GenerateHelpRequestUrlAsync(Requests::GenerateHelpRequestUrlRequest request,
                                              Engine::CancellationToken ct)
{
    return PostForLink<Responses::GenerateUrlResponse>("GenerateHelpRequestUrlAsync", HELP_REQUEST_PATH,
                                                       std::move(request), ct);
}

} // namespace Zandori::Omnira::Core::Systems::SupportSystem
