/*
 * Separates the promotion system from the client that does the sending, so the system holds only
 * this interface. Both calls are asynchronous and take their request by value, which lets a caller
 * hand it over with a move.
 */
#pragma once
// The promotion RPC calls; every server failure comes back inside the result. Main thread.

#include "BackendKit/Core/Systems/PromotionSystem/Models/PromotionRewardPayload.h"
#include "BackendKit/Core/Systems/PromotionSystem/Requests/RedeemPromotionCodeRequest.h"
#include "BackendKit/Core/Systems/PromotionSystem/Requests/UpdateCreatorCodeRequest.h"
#include "BackendKit/Utility/Responses/Response.h"
#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"

namespace Zandori::Omnira::Core::Systems::PromotionSystem
{

class IPromotionApiClient
{
public:
    virtual ~IPromotionApiClient() = default;
    // A successful result may still hold no reward, since the payload's RewardPayload is optional.
    virtual Engine::Task<Utility::Responses::Response<Models::PromotionRewardPayload>>
    RedeemCodeAsync(Requests::RedeemPromotionCodeRequest request, Engine::CancellationToken ct = {}) = 0;
    // Response<> has no payload type: the caller learns only whether the update succeeded.
    virtual Engine::Task<Utility::Responses::Response<>>
    UpdateCreatorCodeAsync(Requests::UpdateCreatorCodeRequest request, Engine::CancellationToken ct = {}) = 0;
};

} // namespace Zandori::Omnira::Core::Systems::PromotionSystem
