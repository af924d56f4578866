#pragma once
// The kit's help-request link call: tests the session (nothing is sent without one), posts the
// installation's facts with the bearer key to the configured https host, and hands back the link.
// One attempt; every failure becomes a failed result with the web API's texts; writes no log
// lines. Apart from the game's own help-link client of the same name. Owned by the support
// system; main thread.

#include "BackendKit/Core/Systems/SupportSystem/ISupportApiClient.h"
#include "BackendKit/Core/WebApi/WebApiTransport.h"

#include <memory>

namespace Engine
{
class Runtime;
}
namespace Zandori::Omnira::Core::AuthenticationSystem
{
class IAuthenticator;
}

namespace Zandori::Omnira::Core::Systems::SupportSystem
{

class SupportApiClient final : public ISupportApiClient, public std::enable_shared_from_this<SupportApiClient>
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

    static Utility::Responses::Response<std::string> GetHttpResponseContent(const Engine::HttpResponse& reply);
    static std::exception_ptr CreateSystemException(const std::string& methodName, const std::exception_ptr& exception);

private:
    std::shared_ptr<AuthenticationSystem::IAuthenticator> _authenticator;
    WebApi::WebApiTransport _httpClient;
};

} // namespace Zandori::Omnira::Core::Systems::SupportSystem
