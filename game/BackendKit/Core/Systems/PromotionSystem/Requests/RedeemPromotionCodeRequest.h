#pragma once
// A promotion code to redeem for a game: the action "redeem", a code of 5 to 32 UTF-16 units and
// the game id, none of them empty or with white space at either end. Sent as the promotion RPC's
// JSON body {"action","code","game_id"}. Immutable value.

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace Zandori::Omnira::Core::Systems::PromotionSystem::Requests
{

class RedeemPromotionCodeRequest
{
public:
    static const std::vector<std::string>& ValidActions();

    // Throws Engine::ArgumentNullException for an empty value and Engine::ArgumentException for
    // the other rules, naming the parameter.
    RedeemPromotionCodeRequest(std::optional<std::string> action, std::optional<std::string> promotionCode,
                               std::optional<std::string> gameId);

    static void Validate(const std::optional<std::string>& action, const std::optional<std::string>& promotionCode,
                         const std::optional<std::string>& gameId);

    const std::string& Action() const { return _action; }
    const std::string& PromotionCode() const { return _promotionCode; }
    const std::string& GameId() const { return _gameId; }

private:
    std::string _action;
    std::string _promotionCode;
    std::string _gameId;
};

nlohmann::ordered_json ToJson(const RedeemPromotionCodeRequest& request);

} // namespace Zandori::Omnira::Core::Systems::PromotionSystem::Requests
