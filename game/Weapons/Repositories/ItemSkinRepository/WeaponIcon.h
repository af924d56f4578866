#pragma once
// The icon one weapon item shows when it wears no skin: ItemId names the item's record by content path, Icon the
// sprite asset. A plain value; an empty one (no record, no icon) stands for an item that has none.

#include "engine/serialization/Archive.h"

struct WeaponIcon
{
    Engine::AssetPath ItemId;
    Engine::AssetPath Icon;

    void Serialize(Engine::Archive& archive)
    {
        archive.Field("ItemId", ItemId);
        archive.Field("Icon", Icon);
    }
};
