/*
 * Serializes the authored fields only; a price given through SetPrice is left out, so a freshly
 * loaded item shows defaultPrice.
 */
#include "Interactables/StorePanel/PurchaseItem.h"

void PurchaseItem::Serialize(Engine::Archive& archive)
{
    archive.Field("sku", sku);
    archive.Field("defaultPrice", defaultPrice);
    archive.Field("icon", icon);
    archive.Field("headerText", headerText);
    archive.Field("additionalInfoText", additionalInfoText);
    archive.Field("IsPurchased", IsPurchased);
}
