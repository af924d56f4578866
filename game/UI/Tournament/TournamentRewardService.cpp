/*
 * Works out what a server reward is worth to this player and later pays it out. ParseReward fills
 * a TournamentReward with skins and money without claiming anything; Claim takes such a reward,
 * applies it and then raises OnRewardClaimed. Construct must come first, since the skin service
 * and data manager are used without a null check, while the event system may be null.
 */
#include "UI/Tournament/TournamentRewardService.h"

#include "GameSystems/EventSystem/GameplayEventSystem.h"
#include "GameSystems/PlayerLocalData/PlayerLocalDataManager.h"
#include "Server/Payloads/RewardPayload.h"
#include "Weapons/ItemSkinService/ItemSkinService.h"

#include <algorithm>
#include <limits>
#include <string>

namespace
{
constexpr int64_t MaxMoney = std::numeric_limits<int32_t>::max();

// units * money, held to what the player's 32-bit money can take; nothing below zero.
int32_t CappedMoney(int64_t units, int64_t money)
{
    if (units <= 0 || money <= 0)
        return 0;
    // Dividing first keeps the product from overflowing: for 3 units of 1,000,000,000 the limit is
    // 2,147,483,647 / 3 = 715,827,882, so the cap is returned.
    if (money > MaxMoney / units)
        return static_cast<int32_t>(MaxMoney);
    return static_cast<int32_t>(std::min(units * money, MaxMoney));
}
} // namespace

void TournamentRewardService::Construct(ItemSkinService& itemSkinService,
                                        PlayerLocalDataManager& playerLocalDataManager,
                                        GameplayEventSystem* gameplayEventSystem)
{
    _itemSkinService = &itemSkinService;
    _playerLocalDataManager = &playerLocalDataManager;
    _gameplayEventSystem = gameplayEventSystem;
}

TournamentReward TournamentRewardService::ParseReward(const RewardPayload& payload) const
{
    TournamentReward reward;
    const std::string type = payload.RewardType().value_or("");
    const int64_t money = payload.MoneyAmount();
    if (type == TournamentRewardTypeContants::MONEY_ONLY)
    {
        reward.MoneyAmount = CappedMoney(1, money);
        return reward;
    }
    // A count of zero or less asks for nothing: the search would otherwise hand out every unclaimed skin.
    const int64_t wanted = std::clamp<int64_t>(payload.SkinAmount(), 0, std::numeric_limits<int32_t>::max());
    // Asking for no skins counts as found, so no money is paid in their place.
    bool found = true;
    if (wanted > 0)
        found = _itemSkinService->TryGetNextUnclaimedSkins(static_cast<int>(wanted), reward.SkinIds);
    // Skins that could not be found are paid in money. With 3 wanted, 1 found and 100 per unit,
    // SKIN_AND_MONEY gives 100 plus 2 x 100 = 300, SKIN_ONLY gives 0, and a type that matches none
    // of the constants gives 200.
    const int64_t missing = wanted - static_cast<int64_t>(reward.SkinIds.size());
    if (type == TournamentRewardTypeContants::SKIN_ONLY)
        reward.MoneyAmount = 0;
    else if (type == TournamentRewardTypeContants::SKIN_AND_MONEY)
        reward.MoneyAmount = found ? CappedMoney(1, money) : CappedMoney(missing + 1, money);
    else
        reward.MoneyAmount = found ? 0 : CappedMoney(missing, money);
    return reward;
}

void TournamentRewardService::Claim(const TournamentReward* reward)
{
    if (reward == nullptr)
        return;
    for (const ItemSkinId& skin : reward->SkinIds)
    {
        _itemSkinService->Claim(skin);
        _itemSkinService->SetSkin(skin);
    }
    if (reward->MoneyAmount > 0)
    {
        PlayerLocalData& data = _playerLocalDataManager->Data();
        // Added in 64 bits, so 2,147,483,000 plus 1,000 stops at 2,147,483,647 instead of
        // overflowing.
        data.Money =
            static_cast<int>(std::min<int64_t>(static_cast<int64_t>(data.Money) + reward->MoneyAmount, MaxMoney));
        _playerLocalDataManager->OnDataChanged.Invoke();
        // Saved with the claim: the server has already deleted the letter that paid it.
        _playerLocalDataManager->SaveData();
        if (_gameplayEventSystem != nullptr)
            _gameplayEventSystem->MoneyChanged();
    }
    OnRewardClaimed.Invoke(*reward);
}
