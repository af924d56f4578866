/*
 * Reads the default icons and looks one up for an item. Entries name items by content path while
 * callers hold ids, so the item records serve as the bridge between the two.
 */
#include "Weapons/Repositories/ItemSkinRepository/DefaultWeaponIconRecord.h"

#include "GameSystems/RecordService/RecordLoader.h"
#include "GameSystems/RecordService/RecordService.h"
#include "Weapons/Repositories/ItemSkinRepository/ItemIdRecord.h"

BIRDTOWN_REGISTER_RECORD(DefaultWeaponIconRecord)

void DefaultWeaponIconRecord::Serialize(Engine::Archive& archive)
{
    Record::Serialize(archive);
    archive.Field("weaponIcons", weaponIcons);
}

WeaponIcon DefaultWeaponIconRecord::GetWeaponIcon(const ItemId& itemId, RecordService& records) const
{
    const std::vector<ItemIdRecord*> items = records.GetAllRecords<ItemIdRecord>();
    // Entries form the outer loop, so when two match the same item the earlier entry wins.
    for (const WeaponIcon& entry : weaponIcons)
        for (const ItemIdRecord* item : items)
            if (item->SourcePath() == entry.ItemId.Path && item->Id() == itemId.Id)
                return entry;
    return {};
}
