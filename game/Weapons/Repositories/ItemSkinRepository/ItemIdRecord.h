#pragma once
// The config record of one weapon item; the item's id is the record's Id. Loaded by the record service;
// read-only. Main thread only.

#include "GameSystems/RecordService/Record.h"
#include "Weapons/Repositories/ItemSkinRepository/ItemId.h"
#include "Weapons/WeaponType.h"

class ItemIdRecord : public Record
{
public:
    void Serialize(Engine::Archive& archive) override;
    ItemId ToItemId() const { return ItemId(Id()); }

    WeaponType weaponType = WeaponType::None;
};
