#pragma once
// The help-request link call on the publisher's web API; every failure comes back inside the
// result. Main thread.

#include "BackendKit/Core/Systems/SupportSystem/Requests/GenerateHelpRequestUrlRequest.h"
#include "BackendKit/Utility/Responses/Response.h"
#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"

#include <string>

namespace Zandori::Omnira::Core::Systems::SupportSystem
{

class ISupportApiClient
{
public:
    virtual ~ISupportApiClient() = default;
    virtual Engine::Task<Utility::Responses::Response<std::string>>
    GenerateHelpRequestUrlAsync(Requests::GenerateHelpRequestUrlRequest request, Engine::CancellationToken ct) = 0;
};

} // namespace Zandori::Omnira::Core::Systems::SupportSystem
