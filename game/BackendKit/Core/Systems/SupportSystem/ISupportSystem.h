#pragma once
// What owners call on the kit's support system: a personal help-request link for the
// installation's facts. Web failures come back as failed results. Main thread.

#include "BackendKit/Core/Systems/SupportSystem/Requests/GenerateHelpRequestUrlRequest.h"
#include "BackendKit/Core/Systems/SupportSystem/Responses/GenerateHelpRequestUrlResponse.h"
#include "BackendKit/Utility/Responses/Response.h"
#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"

namespace Zandori::Omnira::Core::Systems::SupportSystem
{

class ISupportSystem
{
public:
    virtual ~ISupportSystem() = default;
    virtual Engine::Task<Utility::Responses::Response<Responses::GenerateHelpRequestUrlResponse>>
    GenerateHelpRequestUrlAsync(Requests::GenerateHelpRequestUrlRequest request, Engine::CancellationToken ct = {}) = 0;
};

} // namespace Zandori::Omnira::Core::Systems::SupportSystem
