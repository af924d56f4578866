/*
 * Keeps the panel on one item, the first whose IsPurchased is false, and turns bought items into
 * rewards. The flags come from the player record (LocalSave) or stay as the caller set them
 * through Items() (PurchaseService). UpdateBuyer works in order: refresh the flags, grant what is
 * flagged but not recorded, then choose the item to show. A press only reports the store id
 * through OnPressed; buying is up to the listeners. _currentItem links display and press, and is
 * -1 when nothing is left to buy.
 */
#include "Interactables/StorePanel/InAppBuyer.h"

#include "GameSystems/AudioManager/AudioManager.h"
#include "GameSystems/PlayerLocalData/PlayerLocalDataManager.h"
#include "Interactables/StorePanel/InAppReward.h"
#include "Sockets/ArticulatedMechs/ArticulateActivator.h"

#include "engine/core/GameObject.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/assets/Material.h"
#include "engine/render/assets/RenderAssets.h"
#include "engine/render/assets/Texture2D.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"
#include "engine/ui/text/Text.h"

BIRDTOWN_REGISTER_COMPONENT(InAppBuyer)

void InAppBuyer::Serialize(Engine::Archive& archive)
{
    archive.Field("_purchaseItems", _purchaseItems);
    archive.Field("_inAppButton", _inAppButton);
    archive.Field("_inAppButtonText", _inAppButtonText);
    archive.Field("_headerText", _headerText);
    archive.Field("_additionalTexts", _additionalTexts);
    archive.Field("_reward", _reward);
    archive.Field("_clickSound", _clickSound);
    archive.Field("_unlockSound", _unlockSound);
    archive.Field("_screenRenderer", _screenRenderer);
    archive.Field("_inAppButtonDefaultText", _inAppButtonDefaultText);
    archive.Field("_inAppButtonPurchased", _inAppButtonPurchased);
}

void InAppBuyer::Start()
{
    // The first display uses the player record, so it needs no answer from the purchase service.
    SetCurrentItemFrom(ItemStorageType::LocalSave);
}

void InAppBuyer::OnEnable()
{
    if (ArticulateActivator* button = _inAppButton.Get())
        _press = button->OnPress.Subscribe([this] { OnButtonPressed(); });
}

void InAppBuyer::OnDisable()
{
    if (ArticulateActivator* button = _inAppButton.Get())
        button->OnPress.Unsubscribe(_press);
}

std::string InAppBuyer::ButtonText() const
{
    const Engine::Text* text = _inAppButtonText.Get();
    return text != nullptr ? text->GetText() : std::string();
}

void InAppBuyer::SetButtonText(const std::string& text)
{
    if (Engine::Text* field = _inAppButtonText.Get())
        field->SetText(text);
}

void InAppBuyer::ShowItem(const PurchaseItem& item)
{
    // An item with no icon leaves the previous picture on the screen.
    if (Engine::MeshRenderer* screen = _screenRenderer.Get(); screen != nullptr && !item.Icon().Empty())
        if (std::shared_ptr<Engine::Material> material = screen->GetMaterial())
            material->SetTexture("_BaseMap",
                                 Engine::RenderWorld::Of(GetRuntime()).Assets().LoadTexture(item.Icon().Path));
    if (Engine::Text* header = _headerText.Get())
        header->SetText(item.HeaderText());
    // Walks the text fields, not the item's lines: with 3 fields and 2 lines the third field is
    // blanked, so nothing of the previous item remains. Lines beyond the last field are not shown.
    for (size_t i = 0; i < _additionalTexts.size(); ++i)
        if (Engine::Text* line = _additionalTexts[i].Get())
            line->SetText(i < item.AdditionalInfoText().size() ? item.AdditionalInfoText()[i] : std::string());
}

void InAppBuyer::SetCurrentItemFrom(ItemStorageType storageType)
{
    _currentItem = -1;
    if (_purchaseItems.empty())
        return;
    // The sold-out look goes up first: the last item with the purchased label. The loop replaces
    // it if it finds an item still to buy.
    ShowItem(_purchaseItems.back());
    SetButtonText(_inAppButtonPurchased);
    // There is no early exit once an item is chosen, because under LocalSave the pass must also
    // refresh the flags of the items after it. With flags true, false, false, index 1 is shown and
    // index 2 is only refreshed.
    for (size_t i = 0; i < _purchaseItems.size(); ++i)
    {
        PurchaseItem& item = _purchaseItems[i];
        if (storageType == ItemStorageType::LocalSave)
            item.IsPurchased = _playerLocalDataManager != nullptr &&
                               _playerLocalDataManager->Data().PurchasedInApps.contains(item.SKU());
        if (_currentItem < 0 && !item.IsPurchased)
        {
            _currentItem = static_cast<int>(i);
            ShowItem(item);
            std::string label = _inAppButtonDefaultText;
            // 6 is the length of "$price". Only the first occurrence is replaced: "Buy $price"
            // with a price of 4.99 becomes "Buy 4.99". A label without it stays as it is.
            if (size_t at = label.find("$price"); at != std::string::npos)
                label.replace(at, 6, item.Price());
            SetButtonText(label);
        }
    }
}

void InAppBuyer::OnButtonPressed()
{
    if (_isInBuyingProcess)
        return;
    if (_audioManager != nullptr && _clickSound)
        if (ArticulateActivator* button = _inAppButton.Get())
            _audioManager->PlaySound(_clickSound, button->GetTransform().GetPosition(), &button->GetTransform());
    // Started before the item is checked, so presses on a sold-out panel are held to the cooldown
    // too.
    StartRoutine(BuyingCooldown());
    const PurchaseItem* item = CurrentItem();
    if (item == nullptr || item->IsPurchased)
        return;
    // A copy, so the id stays valid for every listener even if one of them changes the item list.
    const std::string sku = item->SKU();
    OnPressed.Invoke(sku);
}

Engine::Routine InAppBuyer::BuyingCooldown()
{
    _isInBuyingProcess = true;
    Engine::WaitForSeconds cooldown(0.5f);
    co_await cooldown;
    _isInBuyingProcess = false;
}

void InAppBuyer::UpdateItemsFrom(ItemStorageType storageType)
{
    // Flags for the purchase service are set by the caller, so they must not be overwritten from
    // the record here.
    if (storageType != ItemStorageType::LocalSave)
        return;
    for (PurchaseItem& item : _purchaseItems)
        item.IsPurchased =
            _playerLocalDataManager != nullptr && _playerLocalDataManager->Data().PurchasedInApps.contains(item.SKU());
}

void InAppBuyer::UpdateBuyer(ItemStorageType storageType)
{
    UpdateItemsFrom(storageType);
    if (const PurchaseItem* item = CurrentItem())
    {
        std::string label = _inAppButtonDefaultText;
        if (size_t at = label.find("$price"); at != std::string::npos)
            label.replace(at, 6, item->Price());
        SetButtonText(label);
    }
    // Under LocalSave the flags were just copied from the record, so this finds nothing to grant;
    // grants arise from flags the caller set.
    CompareAndGrantBoughtItems();
    SetCurrentItemFrom(storageType);
}

void InAppBuyer::CompareAndGrantBoughtItems()
{
    if (_playerLocalDataManager == nullptr)
        return;
    for (const PurchaseItem& item : _purchaseItems)
    {
        // The insert comes last because it has an effect: only an id that is bought and not yet
        // recorded gets marked as waiting. Its second is false when the id is already waiting,
        // which skips both the sound and a second routine.
        if (!item.IsPurchased || _playerLocalDataManager->Data().PurchasedInApps.contains(item.SKU()) ||
            !_granting.insert(item.SKU()).second)
            continue;
        if (_audioManager != nullptr && _unlockSound)
            if (ArticulateActivator* button = _inAppButton.Get())
                _audioManager->PlaySound(_unlockSound, button->GetTransform().GetPosition(), &button->GetTransform());
        StartRoutine(GrantWhenFocused(item.SKU()));
    }
}

// Takes the id by value because the coroutine outlives the loop that starts it.
Engine::Routine InAppBuyer::GrantWhenFocused(std::string sku)
{
    Engine::Runtime* runtime = &GetRuntime();
    auto focused = Engine::WaitUntil([runtime] { return runtime->HasFocus(); });
    co_await focused;
    // The mark goes first, so that leaving early does not block a later refresh. The record is
    // then read again, since the id may have entered it during the wait.
    _granting.erase(sku);
    if (_playerLocalDataManager == nullptr || _playerLocalDataManager->Data().PurchasedInApps.contains(sku))
        co_return;
    if (InAppReward* reward = _reward.Get())
        reward->GrantReward(sku);
    // Recorded with the grant: an id in the record always means its reward was paid.
    _playerLocalDataManager->TryToAddPurchasedInApp(sku);
}
