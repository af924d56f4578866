#pragma once
// One entry of the weapon display models: the template shown on a stand for a kind, and the rounds a weapon
// taken from that stand is loaded with. A plain value.

#include "Weapons/WeaponType.h"

#include "engine/serialization/Archive.h"

#include <cstdint>

struct WeaponVisual
{
    Engine::AssetPath Weapon;
    ::WeaponType WeaponType = ::WeaponType::None;
    int32_t AmmoAmount = 0;

    void Serialize(Engine::Archive& archive)
    {
        archive.Field("Weapon", Weapon);
        archive.Field("WeaponType", WeaponType);
        archive.Field("AmmoAmount", AmmoAmount);
    }
};
