#pragma once
// The kit's help-request link call: tests the session (nothing is sent without one), posts the
// installation's facts with the bearer key to the configured https host, and hands back the link.
// One attempt; every failure becomes a failed result with the web API's texts; writes no log
// lines. Apart from the game's own help-link client of the same name. Owned by the support
// system; main thread.

#include "BackendKit/Core/Systems/SupportSystem/ISupportApiClient.h"
#include "BackendKit/Core/WebApi/WebApiClient.h"

namespace Zandori::Omnira::Core::Systems::SupportSystem
{

class SupportApiClient final : public ISupportApiClient, public WebApi::WebApiClient
{
public:
    static constexpr const char* ClassId = "SupportApiClient";
    static constexpr const char* OMNIRA_VERSION = "/api/v1";
    static constexpr const char* HELP_REQUEST_PATH = "/api/v1/help-requests/generate-url";

    // Throws Engine::ArgumentNullException for a missing authenticator.
    SupportApiClient(std::shared_ptr<AuthenticationSystem::IAuthenticator> authenticator, std::string host,
                     const std::string& apiKey, Engine::Runtime& runtime);

    Engine::Task<Utility::Responses::Response<std::string>>
    GenerateHelpRequestUrlAsync(Requests::GenerateHelpRequestUrlRequest request, Engine::CancellationToken ct) override;
};

} // namespace Zandori::Omnira::Core::Systems::SupportSystem
