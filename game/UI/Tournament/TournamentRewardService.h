#pragma once
// Turns a reward as the server describes it (type, money per unit, skin count) into this player's
// reward, and grants one: claims and wears its skins, adds its money and saves the record with it,
// so a reward whose letter the server already deleted is never lost to a quit. Amounts outside what
// the record can hold are capped, and a skin count of zero or less asks for no skins. Bound single by
// ServiceInstaller; main thread only.

#include "UI/Tournament/TournamentReward.h"

#include "engine/core/Event.h"

class GameplayEventSystem;
class ItemSkinService;
class PlayerLocalDataManager;
class RewardPayload;

class TournamentRewardService
{
public:
    void Construct(ItemSkinService& itemSkinService, PlayerLocalDataManager& playerLocalDataManager,
                   GameplayEventSystem* gameplayEventSystem);

    // Chooses the skins without claiming them: two parses in a row give the same reward.
    TournamentReward ParseReward(const RewardPayload& payload) const;
    // Grants the reward; none does nothing. A skin that cannot be granted stops the claim there.
    void Claim(const TournamentReward* reward);
    void ShowRewardPreview() { OnRewardPreview.Invoke(); }

    Engine::Event<const TournamentReward&> OnRewardClaimed;
    Engine::Event<> OnRewardPreview;

private:
    ItemSkinService* _itemSkinService = nullptr;
    PlayerLocalDataManager* _playerLocalDataManager = nullptr;
    GameplayEventSystem* _gameplayEventSystem = nullptr;
};
