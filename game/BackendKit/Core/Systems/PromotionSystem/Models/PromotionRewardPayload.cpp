/*
 * Reads a redemption reply and tells a missing reward, which is allowed, from a malformed one,
 * which throws.
 */
#include "BackendKit/Core/Systems/PromotionSystem/Models/PromotionRewardPayload.h"

#include "BackendKit/Utility/Json/JsonFields.h"
#include "engine/core/error/FormatException.h"

namespace Zandori::Omnira::Core::Systems::PromotionSystem::Models
{

PromotionRewardPayload PromotionRewardPayload::FromJson(const nlohmann::ordered_json& json)
{
    if (!json.is_object())
        throw Engine::FormatException("The redemption reply is not a JSON object.");
    const nlohmann::ordered_json* reward = Utility::Json::JsonFields::Find(json, "reward");
    // {} and {"reward":null} both give an empty optional, while {"reward":{}} gives a present but
    // empty object.
    if (reward == nullptr || reward->is_null())
        return PromotionRewardPayload();
    if (!reward->is_object())
        throw Engine::FormatException("The redemption reply's 'reward' is not a JSON object.");
    // Copies the reward, because the pointer is const and the payload must own its value.
    return PromotionRewardPayload(*reward);
}

} // namespace Zandori::Omnira::Core::Systems::PromotionSystem::Models
