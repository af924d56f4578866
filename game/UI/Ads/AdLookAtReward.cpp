/*
 * Links the ad button to the player's money: Awake subscribes to OnFilled of the AdLookAtButton on
 * the same object, and each firing adds the configured amount. Without a button it stays idle.
 */
#include "UI/Ads/AdLookAtReward.h"

#include "GameSystems/PlayerLocalData/PlayerLocalDataManager.h"
#include "UI/Ads/AdLookAtButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(AdLookAtReward)

void AdLookAtReward::Serialize(Engine::Archive& archive)
{
    archive.Field("money", money);
}

void AdLookAtReward::Awake()
{
    _button = GetGameObject().GetComponent<AdLookAtButton>();
    if (_button == nullptr)
        return;
    _filled = _button->OnFilled.Subscribe(
        [this]
        {
            // Tested when the reward fires, not in Awake, so Construct may come later than the
            // subscription.
            if (_playerLocalDataManager == nullptr)
                return;
            _playerLocalDataManager->ChangeMoney(money);
            // A reward paid for an ad is kept at once, not with the next save.
            _playerLocalDataManager->SaveData();
            Engine::Log::Info("[AdLookAtReward] {} paid on {}", money, GetGameObject().GetName());
        });
}

void AdLookAtReward::OnDestroy()
{
    _filled.Reset();
}
