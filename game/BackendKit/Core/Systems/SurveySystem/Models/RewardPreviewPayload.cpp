/*
 * Reads a reward preview in two stages: FromJson keeps the raw "items" and "currencies" values,
 * and GetDictionaryFromToken turns one of them into amounts when asked. A badly shaped map
 * therefore passes FromJson and throws only once Items() or Currencies() is called.
 */
#include "BackendKit/Core/Systems/SurveySystem/Models/RewardPreviewPayload.h"

#include "BackendKit/Utility/Json/JsonMembers.h"
#include "engine/core/error/FormatException.h"
#include "engine/serialization/JsonInteger.h"

namespace Zandori::Omnira::Core::Systems::SurveySystem::Models
{

using Utility::Json::JsonMembers;

std::optional<RewardPreviewPayload::Amounts>
RewardPreviewPayload::GetDictionaryFromToken(const std::optional<nlohmann::json>& token)
{
    if (!token || token->is_null())
        return std::nullopt;
    if (token->is_array() && token->empty())
        return Amounts{};
    // A non-empty array such as [1] falls through the test above and is refused here.
    if (!token->is_object())
        throw Engine::FormatException("A reward preview map is not a JSON object: " + token->dump());
    Amounts amounts;
    for (auto it = token->begin(); it != token->end(); ++it)
    {
        // Stands as the reason when the value is no number, since Read is then not called:
        // {"coin": "7"} gives "The reward preview amount of 'coin' is not a number."
        std::string error = "not a number";
        std::optional<int32_t> amount =
            it.value().is_number() ? Engine::JsonInteger::Read<int32_t>(it.value(), error) : std::nullopt;
        if (!amount)
            throw Engine::FormatException("The reward preview amount of '" + it.key() + "' is " + error + ".");
        amounts[it.key()] = *amount;
    }
    return amounts;
}

RewardPreviewPayload RewardPreviewPayload::FromJson(const nlohmann::json& json)
{
    JsonMembers::RequireObject(json, "A survey's reward preview");
    RewardPreviewPayload payload;
    if (const nlohmann::json* items = JsonMembers::Raw(json, "items"))
        payload.ItemsToken = *items;
    if (const nlohmann::json* currencies = JsonMembers::Raw(json, "currencies"))
        payload.CurrenciesToken = *currencies;
    return payload;
}

} // namespace Zandori::Omnira::Core::Systems::SurveySystem::Models
