#pragma once
// The game's help-request link call: one POST of the payload to the web API with the bearer key,
// and the reply read into a link. Never fails its task: every failure (transport, status, an
// empty or foreign reply, no link, cancellation) comes back as the response's error, its text
// starting "[SupportApiClient]". Apart from the backend kit's client of the same name. Owned by
// SupportService; main thread.

#include "Server/Services/SupportService/Requests/GenerateHelpRequestUrlRequest.h"
#include "Server/Services/SupportService/Responses/GenerateHelpRequestUrlResponse.h"

#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"

#include <string>

namespace Engine
{
class Runtime;
}

namespace Skyvarn::Server::Support
{

class SupportApiClient
{
public:
    static constexpr const char* ClassId = "SupportApiClient";
    static constexpr const char* HELP_REQUEST_PATH = "/api/v1/help-requests/generate-url";

    // host: scheme, "://" and host name.
    SupportApiClient(Engine::Runtime& runtime, const std::string& host, std::string apiKey);

    const std::string& FullUrl() const { return _fullUrl; }

    Engine::Task<GenerateHelpRequestUrlResponse> GenerateHelpRequestUrlAsync(GenerateHelpRequestUrlRequest request,
                                                                             Engine::CancellationToken ct = {});

private:
    Engine::Runtime& _runtime;
    std::string _apiKey;
    std::string _fullUrl;
};

} // namespace Skyvarn::Server::Support
