#pragma once
// A weapon's plain data on its grabbable object: kind, the damage and impact type its hits carry, its
// ammunition and the pickup a paw holds it by. Behaviour lives in subclasses (guns); knives and flails are
// plain weapons that the attack service turns into melee hits. Placed in the scene, handed out by the weapon
// pool. Main thread only.

#include "GrabSystem/IPickupWeapon.h"
#include "Player/HitReciever/ImpactType.h"
#include "Weapons/WeaponType.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <cstdint>

class Pickup;

class Weapon : public Engine::Behaviour, public IPickupWeapon
{
public:
    void Serialize(Engine::Archive& archive) override;
    Weapon& AsWeapon() override { return *this; }

    int32_t Damage() const { return _damage; }
    ::WeaponType WeaponType() const { return _weaponType; }
    // The weapon's own pickup; without one set, the first among its parents.
    ::Pickup* Pickup() const;
    ::ImpactType ImpactType() const { return _impactType; }
    int32_t AmmoCount() const { return _ammoCount; }
    // A refill: both the loaded and the current count take the value.
    void SetAmmoCount(int32_t count) { _ammoCount = _currentAmmoCount = count; }
    int32_t CurrentAmmoCount() const { return _currentAmmoCount; }
    void SetCurrentAmmoCount(int32_t count) { _currentAmmoCount = count; }
    // Whether the weapon is busy away from any paw (an armed explosive on its way), so the pool passes it by.
    virtual bool IsInUse() const { return false; }

    // Firing never runs out and the HUD shows no count.
    bool InfiniteAmmo = false;

protected:
    int32_t _damage = 0;
    ::WeaponType _weaponType = ::WeaponType::None;
    Engine::Ref<::Pickup> _pickup;
    ::ImpactType _impactType = ::ImpactType::Gun;
    int32_t _ammoCount = 0;
    int32_t _currentAmmoCount = 0;
};
