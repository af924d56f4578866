#pragma once
// What owners call on the promotion system: redeem a promotion code for its reward, and link or
// unlink a creator code. Server failures come back as failed results. Main thread.

#include "BackendKit/Core/Systems/PromotionSystem/Requests/RedeemPromotionCodeRequest.h"
#include "BackendKit/Core/Systems/PromotionSystem/Requests/UpdateCreatorCodeRequest.h"
#include "BackendKit/Core/Systems/PromotionSystem/Responses/RedeemPromotionCodeResponse.h"
#include "BackendKit/Utility/Responses/Response.h"
#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"

namespace Zandori::Omnira::Core::Systems::PromotionSystem
{

class IPromotionSystem
{
public:
    virtual ~IPromotionSystem() = default;
    virtual Engine::Task<Utility::Responses::Response<Responses::RedeemPromotionCodeResponse>>
    RedeemPromotionCodeAsync(Requests::RedeemPromotionCodeRequest request, Engine::CancellationToken ct = {}) = 0;
    virtual Engine::Task<Utility::Responses::Response<>>
    UpdateCreatorCodeAsync(Requests::UpdateCreatorCodeRequest request, Engine::CancellationToken ct = {}) = 0;
};

} // namespace Zandori::Omnira::Core::Systems::PromotionSystem
