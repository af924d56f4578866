#pragma once
// One skin at run time: its id, its item, and whether the player owns it and wears it. Made and cached by the
// ItemSkinRepository; the skin service changes the flags. Main thread only.

#include "Weapons/Repositories/ItemSkinRepository/ItemId.h"
#include "Weapons/Repositories/ItemSkinRepository/ItemSkinId.h"

#include <string>

struct ItemSkinEntity
{
    ItemSkinId Id;
    ::ItemId ItemId;
    // Asset paths of the skin's look; empty when the skin leaves that part as it is.
    std::string Mesh;
    std::string Material;
    // The sprite asset the HUD shows for the skin; empty when it has none.
    std::string Icon;
    // The player owns this skin.
    bool Claimed = false;
    // This skin is its item's active skin.
    bool Active = false;
};
