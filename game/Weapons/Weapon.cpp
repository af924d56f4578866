/*
 * Reads a weapon's data from the scene and finds its pickup: a set reference wins, and otherwise
 * the parents are searched anew on each call, because the result is not stored.
 */
#include "Weapons/Weapon.h"

#include "GrabSystem/Pickup.h"

#include "engine/core/GameObject.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(Weapon)

void Weapon::Serialize(Engine::Archive& archive)
{
    archive.Field("_damage", _damage);
    archive.Field("_weaponType", _weaponType);
    archive.Field("_pickup", _pickup);
    archive.Field("_impactType", _impactType);
    archive.Field("_ammoCount", _ammoCount);
    archive.Field("_currentAmmoCount", _currentAmmoCount);
    archive.Field("InfiniteAmmo", InfiniteAmmo);
}

::Pickup* Weapon::Pickup() const
{
    if (::Pickup* pickup = _pickup.Get())
        return pickup;
    return GetGameObject().GetComponentInParent<::Pickup>(true);
}
