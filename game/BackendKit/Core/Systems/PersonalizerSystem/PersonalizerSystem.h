#pragma once
// The kit system for personalised configuration: fetches a named configuration through its API
// client, checks the reply's shape and hands the "config" object on for conversion. No cache:
// every call is a new RPC. Built by the kit root's registry; main thread.

#include "BackendKit/Core/KitSystem.h"
#include "BackendKit/Core/Systems/PersonalizerSystem/IPersonalizerSystem.h"

#include <memory>
#include <string>

namespace Zandori::Omnira::Core::Systems::PersonalizerSystem
{

class IPersonalizerApiClient;

class PersonalizerSystem : public IPersonalizerSystem, public KitSystem
{
public:
    static constexpr const char* OMNIRA_KEY = "omnira";
    static constexpr const char* GET_CONFIG = "omnira/personalizer/config/get";

    // Throws Engine::ArgumentNullException for a missing sdk.
    explicit PersonalizerSystem(IOmniraSDK* sdk);

    Engine::Task<Utility::Responses::Response<nlohmann::ordered_json>>
    GetConfigObjectAsync(Requests::GetPersonalizerConfigRequest request, Engine::CancellationToken ct = {}) override;

    // The "config" object of a reply of the right shape, or the schema or empty-config failure.
    static Utility::Responses::Response<nlohmann::ordered_json>
    ValidateConfigPayload(const Utility::Responses::Response<nlohmann::ordered_json>& response,
                          const std::string& methodName);

private:
    std::shared_ptr<IPersonalizerApiClient> _personalizerApiClient;
};

} // namespace Zandori::Omnira::Core::Systems::PersonalizerSystem
