#pragma once
// The RPC "omnira/personalizer/config/get" through the kit's RPC handler (one session restore
// and resend after a failure): tests the session first (nothing is sent without one) and turns
// a failed call, a session error and a cancellation into failed results. Logs nothing itself.
// Owned by the personalizer system; main thread.

#include "BackendKit/Core/GameServerApiClient.h"
#include "BackendKit/Core/Systems/PersonalizerSystem/IPersonalizerApiClient.h"

namespace Zandori::Omnira::Core::Systems::PersonalizerSystem
{

class PersonalizerApiClient final : public IPersonalizerApiClient, public GameServerApiClient
{
public:
    static constexpr const char* ClassId = "PersonalizerApiClient";
    static constexpr const char* PERSONALIZER_GET_CONFIG_RPC = "omnira/personalizer/config/get";

    // Throws Engine::ArgumentNullException naming the first missing argument.
    PersonalizerApiClient(std::shared_ptr<Platform::IGameServerClient> client,
                          std::shared_ptr<AuthenticationSystem::IAuthenticator> authenticator,
                          std::shared_ptr<Logger::ILogger> logger);

    Engine::Task<Utility::Responses::Response<nlohmann::ordered_json>>
    GetPersonalizerConfigAsync(Requests::GetPersonalizerConfigRequest request,
                               Engine::CancellationToken ct = {}) override;
};

} // namespace Zandori::Omnira::Core::Systems::PersonalizerSystem
