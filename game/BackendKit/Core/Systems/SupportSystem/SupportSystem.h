#pragma once
// The kit system for help requests: forwards the link call to its API client and wraps the link.
// Built by the kit root's registry from the web API host and key (settings of the owner); keeps
// nothing between calls, opens no link and logs only Initialize and Dispose. Main thread.

#include "BackendKit/Core/KitSystem.h"
#include "BackendKit/Core/Systems/SupportSystem/ISupportSystem.h"

#include <memory>
#include <string>

namespace Zandori::Omnira::Core::Systems::SupportSystem
{

class ISupportApiClient;

class SupportSystem : public ISupportSystem, public KitSystem
{
public:
    // Throws Engine::ArgumentNullException for a missing sdk ("sdk"), an empty host ("host") or
    // an empty key ("apiKey").
    SupportSystem(IOmniraSDK* sdk, std::string host, std::string apiKey);

    Engine::Task<Utility::Responses::Response<Responses::GenerateHelpRequestUrlResponse>>
    GenerateHelpRequestUrlAsync(Requests::GenerateHelpRequestUrlRequest request,
                                Engine::CancellationToken ct = {}) override;

private:
    std::shared_ptr<ISupportApiClient> _supportApiClient;
};

} // namespace Zandori::Omnira::Core::Systems::SupportSystem
