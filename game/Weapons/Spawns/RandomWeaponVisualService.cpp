/*
 * Finds a weapon stand's visual by a linear search through the serialized list, and hands back a
 * copy the caller may keep.
 */
#include "Weapons/Spawns/RandomWeaponVisualService.h"

BIRDTOWN_REGISTER_COMPONENT(RandomWeaponVisualService)

void RandomWeaponVisualService::Serialize(Engine::Archive& archive)
{
    archive.Field("weaponVisuals", weaponVisuals);
}

WeaponVisual RandomWeaponVisualService::GetVeaponVisual(WeaponType weaponType) const
{
    for (const WeaponVisual& visual : weaponVisuals)
        if (visual.WeaponType == weaponType)
            return visual;
    return {};
}
