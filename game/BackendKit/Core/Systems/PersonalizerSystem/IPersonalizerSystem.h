#pragma once
// What owners call on the personalizer system: a named configuration the server personalised,
// converted into the caller's type T (anything nlohmann::json can fill through from_json).
// Nothing is thrown: server failures, a reply of the wrong shape and a conversion that fails all
// come back as failed results. Main thread.

#include "BackendKit/Core/Systems/PersonalizerSystem/Requests/GetPersonalizerConfigRequest.h"
#include "BackendKit/Runtime/Exceptions/OmniraSystemException.h"
#include "BackendKit/Utility/Responses/Response.h"
#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"

#include <nlohmann/json.hpp>

namespace Zandori::Omnira::Core::Systems::PersonalizerSystem
{

class IPersonalizerSystem
{
public:
    virtual ~IPersonalizerSystem() = default;

    template <typename T>
    Engine::Task<Utility::Responses::Response<T>> GetConfig(Requests::GetPersonalizerConfigRequest request,
                                                            Engine::CancellationToken ct = {})
    {
        Engine::Task<Utility::Responses::Response<nlohmann::ordered_json>> fetching =
            GetConfigObjectAsync(std::move(request), ct);
        Utility::Responses::Response<nlohmann::ordered_json> config = co_await fetching;
        if (config.Failed())
            co_return Utility::Responses::Response<T>(config.Exception());
        co_return DeserializeConfigResponse<T>(config.Payload());
    }

    // The fetched reply's checked "config" object, or the failure.
    virtual Engine::Task<Utility::Responses::Response<nlohmann::ordered_json>>
    GetConfigObjectAsync(Requests::GetPersonalizerConfigRequest request, Engine::CancellationToken ct = {}) = 0;

    template <typename T>
    static Utility::Responses::Response<T> DeserializeConfigResponse(const nlohmann::ordered_json& jObject)
    {
        try
        {
            return Utility::Responses::Response<T>(jObject.get<T>());
        }
        catch (...)
        {
            return Utility::Responses::FailedWith<T>(Runtime::Exceptions::OmniraSystemException(
                "[PersonalizerSystem] DeserializeConfigResponse Failed to convert JObject to requested config type.",
                std::current_exception()));
        }
    }
};

} // namespace Zandori::Omnira::Core::Systems::PersonalizerSystem
