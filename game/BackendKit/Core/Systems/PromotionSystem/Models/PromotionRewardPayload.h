#pragma once
// The reply of a redemption: the free-form "reward" object in document order, absent when the
// reply has none (or null). A reward that is not an object throws Engine::FormatException.
// Value type; any thread.

#include <nlohmann/json.hpp>

#include <optional>

namespace Zandori::Omnira::Core::Systems::PromotionSystem::Models
{

struct PromotionRewardPayload
{
    // Reward categories are mapped in the order the server wrote them.
    static constexpr bool KeepsMemberOrder = true;

    PromotionRewardPayload() = default;
    explicit PromotionRewardPayload(std::optional<nlohmann::ordered_json> rewardPayload)
        : RewardPayload(std::move(rewardPayload))
    {
    }

    std::optional<nlohmann::ordered_json> RewardPayload;

    static PromotionRewardPayload FromJson(const nlohmann::ordered_json& json);
};

} // namespace Zandori::Omnira::Core::Systems::PromotionSystem::Models
