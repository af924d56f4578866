/*
 * Builds the body of a redemption after checking its three texts. Validate first applies the
 * shared RequiredText check to each, then tests the action against the allowed list and the code
 * against its length limits. The constructor stores the values only once all of that has passed.
 */
#include "BackendKit/Core/Systems/PromotionSystem/Requests/RedeemPromotionCodeRequest.h"

#include "BackendKit/Core/Systems/PromotionSystem/Requests/RequiredText.h"
#include "engine/core/error/ArgumentException.h"
#include "engine/core/string/Utf16.h"

#include <algorithm>

namespace Zandori::Omnira::Core::Systems::PromotionSystem::Requests
{

const std::vector<std::string>& RedeemPromotionCodeRequest::ValidActions()
{
    static const std::vector<std::string> actions = {"redeem"};
    return actions;
}

RedeemPromotionCodeRequest::RedeemPromotionCodeRequest(std::optional<std::string> action,
                                                       std::optional<std::string> promotionCode,
                                                       std::optional<std::string> gameId)
{
    // Guarantees that the three optionals hold values before they are dereferenced below.
    Validate(action, promotionCode, gameId);
    _action = std::move(*action);
    _promotionCode = std::move(*promotionCode);
    _gameId = std::move(*gameId);
}

void RedeemPromotionCodeRequest::Validate(const std::optional<std::string>& action,
                                          const std::optional<std::string>& promotionCode,
                                          const std::optional<std::string>& gameId)
{
    // These checks come first because the later ones dereference action and promotionCode. They
    // also decide which error is reported: an empty gameId is named before an unknown action or a
    // code that is too short.
    RequiredText::Check(action, "action");
    RequiredText::Check(promotionCode, "promotionCode");
    RequiredText::Check(gameId, "gameId");
    const auto& actions = ValidActions();
    // The comparison is exact, so "Redeem" is refused.
    if (std::find(actions.begin(), actions.end(), *action) == actions.end())
    {
        std::string joined;
        // The separator goes before every entry but the first, so the single action gives "redeem"
        // without a comma.
        for (const std::string& valid : actions)
            joined += (joined.empty() ? "" : ", ") + valid;
        throw Engine::ArgumentException("Request 'action' must be one of type: " + joined + " for this request.",
                                        "action");
    }
    // A character outside the basic plane counts as two units: three emoji make 6 and pass, 17
    // make 34 and fail.
    size_t length = Engine::Utf16::Length(*promotionCode);
    if (length < 5 || length > 32)
        throw Engine::ArgumentException("Request 'promotionCode' must be between 5 and 32 characters long.",
                                        "promotionCode");
}

nlohmann::ordered_json ToJson(const RedeemPromotionCodeRequest& request)
{
    // The body's names differ from the parameter names in the error messages: promotionCode is
    // sent as "code" and gameId as "game_id".
    return {{"action", request.Action()}, {"code", request.PromotionCode()}, {"game_id", request.GameId()}};
}

} // namespace Zandori::Omnira::Core::Systems::PromotionSystem::Requests
