#pragma once
// The store button of the physical store panel: it offers the first item the player has not bought, with its
// picture, title, info lines and price, and reports presses with the item's store id (at most one per 0.5 s).
// The refresh (UpdateBuyer) grants bought items once, through the panel's reward: the store id enters the
// player record when the reward is granted, which waits until the app has the input focus, so an app that
// ends before that grants it on a later refresh. Main thread only.

#include "GameSystems/AudioManager/Sound.h"
#include "Interactables/StorePanel/PurchaseItem.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <set>
#include <string>
#include <vector>

namespace Engine
{
class MeshRenderer;
class Text;
} // namespace Engine
namespace Velmora::Audio
{
class AudioManager;
}

class ArticulateActivator;
class InAppReward;
class PlayerLocalDataManager;

enum class ItemStorageType
{
    LocalSave = 0,
    PurchaseService = 1,
};

class InAppBuyer final : public Engine::Behaviour
{
public:
    void Construct(Velmora::Audio::AudioManager* audioManager, PlayerLocalDataManager* playerLocalDataManager)
    {
        _audioManager = audioManager;
        _playerLocalDataManager = playerLocalDataManager;
    }
    void Serialize(Engine::Archive& archive) override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void UpdateBuyer(ItemStorageType storageType);
    void UpdateItemsFrom(ItemStorageType storageType);
    void CompareAndGrantBoughtItems();
    void SetCurrentItemFrom(ItemStorageType storageType);

    const PurchaseItem* CurrentItem() const { return _currentItem >= 0 ? &_purchaseItems[_currentItem] : nullptr; }
    std::vector<PurchaseItem>& Items() { return _purchaseItems; }
    std::string ButtonText() const;

    Engine::Event<const std::string&> OnPressed;

private:
    void OnButtonPressed();
    Engine::Routine BuyingCooldown();
    Engine::Routine GrantWhenFocused(std::string sku);
    void ShowItem(const PurchaseItem& item);
    void SetButtonText(const std::string& text);

    std::vector<PurchaseItem> _purchaseItems;
    Engine::Ref<ArticulateActivator> _inAppButton;
    Engine::Ref<Engine::Text> _inAppButtonText;
    Engine::Ref<Engine::Text> _headerText;
    std::vector<Engine::Ref<Engine::Text>> _additionalTexts;
    Engine::Ref<InAppReward> _reward;
    Velmora::Audio::SoundPtr _clickSound;
    Velmora::Audio::SoundPtr _unlockSound;
    Engine::Ref<Engine::MeshRenderer> _screenRenderer;
    std::string _inAppButtonDefaultText = "$price";
    std::string _inAppButtonPurchased = "Purchased";

    int _currentItem = -1;
    bool _isInBuyingProcess = false;
    // Store ids whose grant waits for the focus, so a second refresh does not queue them again.
    std::set<std::string> _granting;
    Velmora::Audio::AudioManager* _audioManager = nullptr;
    PlayerLocalDataManager* _playerLocalDataManager = nullptr;
    Engine::EventConnection _press;
};
