#pragma once
// A redeemed reward. Failed() is true exactly when Exception() is set; the promotion system
// reports failures in the outer result and never sets this one. Value type.

#include "BackendKit/Core/Systems/PromotionSystem/Models/RewardEntity.h"

#include <exception>
#include <optional>

namespace Zandori::Omnira::Core::Systems::PromotionSystem::Responses
{

class RedeemPromotionCodeResponse
{
public:
    RedeemPromotionCodeResponse() = default;
    explicit RedeemPromotionCodeResponse(Models::RewardEntity rewardEntity) : _rewardEntity(std::move(rewardEntity)) {}
    explicit RedeemPromotionCodeResponse(std::exception_ptr exception) : _exception(std::move(exception)) {}

    const std::optional<Models::RewardEntity>& RewardEntity() const { return _rewardEntity; }
    const std::exception_ptr& Exception() const { return _exception; }
    bool Failed() const { return _exception != nullptr; }

private:
    std::optional<Models::RewardEntity> _rewardEntity;
    std::exception_ptr _exception;
};

} // namespace Zandori::Omnira::Core::Systems::PromotionSystem::Responses
