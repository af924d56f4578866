#pragma once
// A reward as the game server describes it in a tournament's reward tier and in a reward letter:
// its type (one of TournamentRewardTypeContants), money per unit and the number of weapon skins.
// Immutable value record; any thread.

#include "Server/Payloads/PayloadJson.h"

#include <cstdint>
#include <optional>
#include <string>

struct TournamentRewardTypeContants
{
    static constexpr const char* MONEY_ONLY = "MoneyOnly";
    static constexpr const char* SKIN_OR_MONEY = "SkinOrMoney";
    static constexpr const char* SKIN_AND_MONEY = "SkinAndMoney";
    static constexpr const char* SKIN_ONLY = "SkinOnly";
};

class RewardPayload
{
public:
    RewardPayload() = default;
    RewardPayload(std::optional<std::string> rewardType, int64_t moneyAmount, int64_t skinAmount)
        : _rewardType(std::move(rewardType)), _moneyAmount(moneyAmount), _skinAmount(skinAmount)
    {
    }

    // Absent when the server gave none.
    const std::optional<std::string>& RewardType() const { return _rewardType; }
    int64_t MoneyAmount() const { return _moneyAmount; }
    int64_t SkinAmount() const { return _skinAmount; }

    static RewardPayload FromJson(const nlohmann::json& json)
    {
        using Skyvarn::Server::Payloads::PayloadJson;
        return RewardPayload(PayloadJson::Text(json, "reward_type"), PayloadJson::Int64(json, "money_amount"),
                             PayloadJson::Int64(json, "skin_amount"));
    }

    bool operator==(const RewardPayload&) const = default;

private:
    std::optional<std::string> _rewardType;
    int64_t _moneyAmount = 0;
    int64_t _skinAmount = 0;
};
