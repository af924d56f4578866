/*
 * Reads the table of damage by weapon kind and answers lookups in it without ever adding an entry.
 */
#include "Weapons/SO_WeaponDamageTable.h"

#include "GameSystems/RecordService/RecordLoader.h"

#include "engine/core/Log.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_RECORD(SO_WeaponDamageTable)

void SO_WeaponDamageTable::Serialize(Engine::Archive& archive)
{
    Record::Serialize(archive);
    archive.Field("_damageTable", _damageTable);
}

std::optional<float> SO_WeaponDamageTable::GetWeaponDamage(WeaponType weaponType) const
{
    // A listed damage of 0 is returned as 0; only a missing kind gives nullopt, so callers can
    // tell the two apart.
    if (auto it = _damageTable.find(weaponType); it != _damageTable.end())
        return it->second;
    Engine::Log::Error("[SO_WeaponDamageTable] '{}' lists no damage for weapon kind {}", Id(),
                       static_cast<int32_t>(weaponType));
    return std::nullopt;
}
