#pragma once
// One skin at run time: its id, its item, and whether the player owns it and wears it. Made and cached by the
// ItemSkinRepository; the skin service changes the flags. Main thread only.

#include "Weapons/Repositories/ItemSkinRepository/ItemId.h"
#include "Weapons/Repositories/ItemSkinRepository/ItemSkinId.h"

struct ItemSkinEntity
{
    ItemSkinId Id;
    ::ItemId ItemId;
    // The player owns this skin.
    bool Claimed = false;
    // This skin is its item's active skin.
    bool Active = false;
};
