#pragma once
// What the store panel grants for a bought item, by its store id. The base only logs; RewardCash pays a cash
// pack once per pack, RewardSkin selects the gold skin, RewardWeapon unlocks its weapons. Main thread only.

#include "engine/core/Behaviour.h"

#include <string>
#include <vector>

class PlayerLocalDataManager;

class InAppReward : public Engine::Behaviour
{
public:
    virtual void GrantReward(const std::string& message);
};

class RewardCash final : public InAppReward
{
public:
    void Construct(PlayerLocalDataManager* playerLocalDataManager) { _playerLocalDataManager = playerLocalDataManager; }
    void GrantReward(const std::string& message) override;
    // The cash of a pack's store id; 0 for an id that is no pack.
    static int CashOf(const std::string& sku);

private:
    PlayerLocalDataManager* _playerLocalDataManager = nullptr;
};

class RewardSkin final : public InAppReward
{
public:
    void Construct(PlayerLocalDataManager* playerLocalDataManager) { _playerLocalDataManager = playerLocalDataManager; }
    void GrantReward(const std::string& message) override;

private:
    PlayerLocalDataManager* _playerLocalDataManager = nullptr;
};

class RewardWeapon final : public InAppReward
{
public:
    void Construct(PlayerLocalDataManager* playerLocalDataManager) { _playerLocalDataManager = playerLocalDataManager; }
    void Serialize(Engine::Archive& archive) override;
    void GrantReward(const std::string& message) override;

private:
    // The one place a weapon is unlocked: the record's unlocked weapons today; the gun shop's pedestal when it
    // stands in the town.
    void UnlockWeapon(int weaponId);

    // Weapon types to unlock (scene data).
    std::vector<int> _weaponsToUnlock;
    PlayerLocalDataManager* _playerLocalDataManager = nullptr;
};
