/*
 * Fetches a personalised configuration through the Rpc helper of its base class, which also
 * receives the client, authenticator and logger. The reply is handed back unconverted.
 */
#include "BackendKit/Core/Systems/PersonalizerSystem/PersonalizerApiClient.h"

namespace Zandori::Omnira::Core::Systems::PersonalizerSystem
{

PersonalizerApiClient::PersonalizerApiClient(std::shared_ptr<Platform::IGameServerClient> client,
                                             std::shared_ptr<AuthenticationSystem::IAuthenticator> authenticator,
                                             std::shared_ptr<Logger::ILogger> logger)
    : GameServerApiClient(ClassId, std::move(client), std::move(authenticator), std::move(logger))
{
}

Engine::Task<Utility::Responses::Response<nlohmann::ordered_json>>
PersonalizerApiClient::GetPersonalizerConfigAsync(Requests::GetPersonalizerConfigRequest request,
                                                  Engine::CancellationToken ct)
{
    // The request is moved into the RPC payload and is spent afterwards. Asking for ordered_json
    // keeps the reply's members in the order they were sent, and leaves checking and converting
    // them to the caller.
    return Rpc<nlohmann::ordered_json>("GetPersonalizerConfigAsync",
                                       "[{0}] {1} Failed to retrieve Personalizer configuration. {2}",
                                       PERSONALIZER_GET_CONFIG_RPC, RpcPayload::Of(std::move(request)), ct);
}

} // namespace Zandori::Omnira::Core::Systems::PersonalizerSystem
