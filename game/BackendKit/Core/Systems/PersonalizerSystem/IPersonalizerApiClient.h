#pragma once
// The personalised configuration RPC; every server failure comes back inside the result, whose
// payload is the whole reply (null when the reply was JSON null). Main thread.

#include "BackendKit/Core/Systems/PersonalizerSystem/Requests/GetPersonalizerConfigRequest.h"
#include "BackendKit/Utility/Responses/Response.h"
#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"

#include <nlohmann/json.hpp>

namespace Zandori::Omnira::Core::Systems::PersonalizerSystem
{

class IPersonalizerApiClient
{
public:
    virtual ~IPersonalizerApiClient() = default;
    virtual Engine::Task<Utility::Responses::Response<nlohmann::ordered_json>>
    GetPersonalizerConfigAsync(Requests::GetPersonalizerConfigRequest request, Engine::CancellationToken ct = {}) = 0;
};

} // namespace Zandori::Omnira::Core::Systems::PersonalizerSystem
