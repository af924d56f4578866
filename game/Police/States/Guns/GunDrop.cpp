/*
 * Takes a weapon from the pool and moves its pickup to a hand point, leaving the body kinematic or
 * handing it back to physics.
 */
#include "Police/States/Guns/GunDrop.h"

#include "GrabSystem/Pickup.h"
#include "Weapons/Pools/WeaponObjectPool.h"
#include "Weapons/Weapon.h"

#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

Weapon* GunDrop::Place(WeaponObjectPool* pool, WeaponType kind, const Engine::Transform* point, bool release)
{
    if (pool == nullptr || point == nullptr || kind == WeaponType::None)
        return nullptr;
    Weapon* weapon = pool->GetWeapon(kind);
    ::Pickup* pickup = weapon != nullptr ? weapon->Pickup() : nullptr;
    if (pickup == nullptr)
        return nullptr;
    // Kinematic before the move, so the simulation does not act on the body meanwhile; a pickup
    // without a rigidbody is still placed.
    Engine::Rigidbody* body = pickup->Rigidbody();
    if (body != nullptr)
        body->SetIsKinematic(true);
    pickup->GetTransform().SetPositionAndRotation(point->GetPosition(), point->GetRotation());
    if (body != nullptr && release)
        body->SetIsKinematic(false);
    return weapon;
}
