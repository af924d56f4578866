/*
 * Carries a purchase from the press to the delivery. Awake finds the buyer, Start registers a
 * product for each of its items and subscribes to presses, a press goes to BuyItem, and the
 * product's callback comes back to Delivered. Construct must supply the purchaser before Start,
 * because Start returns without registering or subscribing when it is null.
 */
#include "Interactables/StorePanel/StorePanelStore.h"

#include "AdsService/Purchasing/GamePurchaser.h"
#include "Interactables/StorePanel/InAppBuyer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

BIRDTOWN_REGISTER_COMPONENT(StorePanelStore)

void StorePanelStore::Awake()
{
    _buyer = GetGameObject().GetComponent<InAppBuyer>();
}

void StorePanelStore::Start()
{
    if (_buyer == nullptr || _gamePurchaser == nullptr)
        return;
    // A delivery can come after this component is gone, so the callback goes through a Ref that it
    // checks, not a raw this. It also holds its own copy of the sku, whose local ends with the
    // loop pass.
    Engine::Ref<StorePanelStore> self(this);
    for (const PurchaseItem& item : _buyer->Items())
    {
        const std::string sku = item.SKU();
        _gamePurchaser->AddProduct(sku, {Platform::StoreProductType::Consumable, [self, sku]
                                         {
                                             if (StorePanelStore* store = self.Get())
                                                 store->Delivered(sku);
                                         }});
    }
    _pressed = _buyer->OnPressed.Subscribe(
        [this](const std::string& sku)
        {
            if (_gamePurchaser != nullptr)
                _gamePurchaser->BuyItem(sku);
        });
}

void StorePanelStore::OnDestroy()
{
    if (_buyer != nullptr)
        _buyer->OnPressed.Unsubscribe(_pressed);
}

void StorePanelStore::Delivered(const std::string& sku)
{
    if (_buyer == nullptr)
        return;
    // There is no break, so items that share the sku are all marked. The marks come before
    // UpdateBuyer so that the refresh already finds them bought.
    for (PurchaseItem& item : _buyer->Items())
        if (item.SKU() == sku)
            item.IsPurchased = true;
    _buyer->UpdateBuyer(ItemStorageType::PurchaseService);
}
