#pragma once
// The real weapon an armed actor lets go of: the next pooled weapon of a kind, placed at a hand point and
// either released to physics (a drop) or left kinematic for a paw to take (a snatch). Shared by the gun
// states; main thread only.

#include "Weapons/WeaponType.h"

class Weapon;
class WeaponObjectPool;

namespace Engine
{
class Transform;
}

class GunDrop
{
public:
    GunDrop() = delete;

    // Null, and nothing placed, for `None`, a kind the pool has none of, or no pool or point.
    static Weapon* Place(WeaponObjectPool* pool, WeaponType kind, const Engine::Transform* point, bool release);
};
