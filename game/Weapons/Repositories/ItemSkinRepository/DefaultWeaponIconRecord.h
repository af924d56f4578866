#pragma once
// The config record of the icons weapon items show when they wear no skin, one entry per item. Loaded by the
// record service; read-only. Main thread only.

#include "GameSystems/RecordService/Record.h"
#include "Weapons/Repositories/ItemSkinRepository/ItemId.h"
#include "Weapons/Repositories/ItemSkinRepository/WeaponIcon.h"

#include <vector>

class RecordService;

class DefaultWeaponIconRecord : public Record
{
public:
    void Serialize(Engine::Archive& archive) override;

    // The first entry whose item record (found in records by its path) has itemId's Id; an empty entry when
    // none matches.
    WeaponIcon GetWeaponIcon(const ItemId& itemId, RecordService& records) const;

    std::vector<WeaponIcon> weaponIcons;
};
