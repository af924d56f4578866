/*
 * Sends redemptions and creator-code updates through the base class's Rpc, which does the session
 * and failure handling. Each method supplies only its operation name, failure text, payload and
 * reply type.
 */
#include "BackendKit/Core/Systems/PromotionSystem/PromotionApiClient.h"

#include "engine/core/error/ArgumentNullException.h"

namespace Zandori::Omnira::Core::Systems::PromotionSystem
{

using Utility::Responses::Response;

namespace
{
// This client takes the logger first, so a missing logger is named before the others.
std::shared_ptr<Logger::ILogger> Required(std::shared_ptr<Logger::ILogger> logger)
{
    // Runs while the base constructor's arguments are being prepared, so it throws before the base
    // constructor's body starts.
    if (!logger)
        throw Engine::ArgumentNullException("logger");
    return logger;
}
} // namespace

PromotionApiClient::PromotionApiClient(std::shared_ptr<Logger::ILogger> logger,
                                       std::shared_ptr<Platform::IGameServerClient> client,
                                       std::shared_ptr<AuthenticationSystem::IAuthenticator> authenticator)
    : GameServerApiClient(ClassId, std::move(client), std::move(authenticator), Required(std::move(logger)))
{
}

// The promotion texts name the operation but not the client.
Engine::Task<Response<Models::PromotionRewardPayload>>
PromotionApiClient::RedeemCodeAsync(Requests::RedeemPromotionCodeRequest request, Engine::CancellationToken ct)
{
    // Rpc's type argument sets what the reply is read into; here the payload keeps the reward as
    // free-form JSON for later mapping.
    return Rpc<Models::PromotionRewardPayload>("RedeemCodeAsync", "{1} Failed to redeem provided promotion code: {2}",
                                               PROMOTION_RPC_ID, RpcPayload::Of(std::move(request)), ct);
}

Engine::Task<Response<>> PromotionApiClient::UpdateCreatorCodeAsync(Requests::UpdateCreatorCodeRequest request,
                                                                    Engine::CancellationToken ct)
{
    // Uses the same RPC id as a redemption, so the request body has to carry the difference. The
    // empty type list means no reply payload is handed back.
    return Rpc<>("UpdateCreatorCodeAsync", "{1} Failed update the creator code: {2}", PROMOTION_RPC_ID,
                 RpcPayload::Of(std::move(request)), ct);
}

} // namespace Zandori::Omnira::Core::Systems::PromotionSystem
