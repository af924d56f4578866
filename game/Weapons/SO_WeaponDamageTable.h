#pragma once
// A data asset of damage per weapon kind, authored as a record. Hits do not read it (a gun takes its damage
// from its own field); it is the designers' table of the kinds. Loaded by the record service; read-only. Main
// thread only.

#include "GameSystems/RecordService/Record.h"
#include "GeneralTools/SerializableCollections/SerializableDictionary.h"
#include "Weapons/WeaponType.h"

#include <optional>

// Damage by weapon kind, stored as the two lists "keys" and "values".
class WeaponDamageDict : public SerializableDictionary<WeaponType, float>
{
};

class SO_WeaponDamageTable : public Record
{
public:
    void Serialize(Engine::Archive& archive) override;

    // The damage stored for the kind; none (logged) for a kind the table does not list.
    std::optional<float> GetWeaponDamage(WeaponType weaponType) const;

    WeaponDamageDict _damageTable;
};
