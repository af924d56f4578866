/*
 * Pays out store rewards into the player's local record. The buyer calls GrantReward through the
 * base type, so the component its reward Ref points at decides what is granted. Cash depends on
 * the store id, while the skin and weapon rewards ignore it and grant what they are set up for.
 * Construct must supply the record manager first; without it only the log line is produced.
 */
#include "Interactables/StorePanel/InAppReward.h"

#include "GameSystems/PlayerLocalData/PlayerLocalDataManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/serialization/Archive.h"

#include <array>
#include <utility>

BIRDTOWN_REGISTER_COMPONENT(InAppReward)
BIRDTOWN_REGISTER_COMPONENT(RewardCash)
BIRDTOWN_REGISTER_COMPONENT(RewardSkin)
BIRDTOWN_REGISTER_COMPONENT(RewardWeapon)

void InAppReward::GrantReward(const std::string& message)
{
    Engine::Log::Info("[InAppReward] {} granted on {}", message, GetGameObject().GetName());
}

int RewardCash::CashOf(const std::string& sku)
{
    static constexpr std::array<std::pair<const char*, int>, 6> Packs = {{
        {"com.VelmoraGames.ABitofCash", 2500},
        {"com.VelmoraGames.SomePocketMoney", 5500},
        {"com.VelmoraGames.DecentStack", 8500},
        {"com.VelmoraGames.BigBucks", 12500},
        {"com.VelmoraGames.FatStack", 15000},
        {"com.VelmoraGames.MoneyMountain", 20000},
    }};
    // The match is exact and case-sensitive: the id ending in BigBucks gives 12500, while an
    // unknown id passes all six entries and gives 0.
    for (const auto& [id, cash] : Packs)
        if (sku == id)
            return cash;
    return 0;
}

void RewardCash::GrantReward(const std::string& message)
{
    const int cash = CashOf(message);
    // GrantedMoneyPacks is a separate record from the buyer's PurchasedInApps, so a pack listed
    // here is not paid again even if GrantReward is called for it once more.
    if (cash > 0 && _playerLocalDataManager != nullptr &&
        !_playerLocalDataManager->Data().GrantedMoneyPacks.contains(message))
    {
        // ChangeMoney raises the data-changed event; recording the pack saves the record with the money.
        _playerLocalDataManager->ChangeMoney(cash);
        _playerLocalDataManager->TryToAddGrantedMoneyPack(message);
    }
    Engine::Log::Info("Cash Reward Granted!");
}

void RewardSkin::GrantReward(const std::string& /*message*/)
{
    if (_playerLocalDataManager != nullptr)
        _playerLocalDataManager->ChangeCurrentSkin(SkinType::Gold);
    Engine::Log::Info("SKIN Reward Granted!");
}

void RewardWeapon::Serialize(Engine::Archive& archive)
{
    archive.Field("_weaponsToUnlock", _weaponsToUnlock);
}

void RewardWeapon::GrantReward(const std::string& /*message*/)
{
    // An empty list unlocks nothing.
    for (int weapon : _weaponsToUnlock)
        UnlockWeapon(weapon);
    Engine::Log::Info("Weapon Reward Granted!");
}

void RewardWeapon::UnlockWeapon(int weaponId)
{
    if (_playerLocalDataManager != nullptr)
        _playerLocalDataManager->ChangeWeaponsUnlocked(weaponId);
}
