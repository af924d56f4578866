/*
 * Passes a spin's price and its weighted pedestals to the archive by key; each weight refers to
 * its pedestal.
 */
#include "UI/GunShop/SpinCost.h"

#include "UI/GunShop/GunShopEntry.h"

#include "engine/serialization/Archive.h"

void SpinWeight::Serialize(Engine::Archive& archive)
{
    archive.Field("Weight", Weight);
    archive.Field("GunShopEntry", GunShopEntry);
}

void SpinCost::Serialize(Engine::Archive& archive)
{
    archive.Field("Cost", Cost);
    archive.Field("spinWeights", spinWeights);
}
