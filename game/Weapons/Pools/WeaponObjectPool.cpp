/*
 * Keeps one table row per weapon kind, holding its field name, type and weapons, and lets loading,
 * queue building and the initial hiding all run over that table. Awake builds the queues and Start
 * puts the weapons to sleep, after which GetWeapon searches a queue for a free weapon and wakes
 * it.
 */
#include "Weapons/Pools/WeaponObjectPool.h"

#include "GrabSystem/Pickup.h"
#include "Weapons/Weapon.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(WeaponObjectPool)

WeaponObjectPool::WeaponObjectPool()
    : _kinds{{"_deagle", WeaponType::Deagle, {}},
             {"_revolver", WeaponType::Revolver, {}},
             {"_taser", WeaponType::Taser, {}},
             {"_laserGun", WeaponType::LaserGun, {}},
             {"_ak", WeaponType::AK, {}},
             {"_SMG", WeaponType::SMG, {}},
             {"_thompson", WeaponType::Thompson, {}},
             {"_sniper", WeaponType::Sniper, {}},
             {"_shotgun", WeaponType::Shotgun, {}},
             {"_rocketLauncher", WeaponType::RocketLauncher, {}},
             {"_grenade", WeaponType::Grenade, {}},
             {"_dynamite", WeaponType::Dynamite, {}},
             {"_landMine", WeaponType::LandMine, {}},
             {"_laserMine", WeaponType::LaserMine, {}},
             {"_discoGun", WeaponType::DiscoGun, {}},
             {"_frostGun", WeaponType::FrostGun, {}},
             {"_grenadeLauncher", WeaponType::GrenadeLauncher, {}},
             {"_balloonGun", WeaponType::BalloonGun, {}},
             {"_harpoonGun", WeaponType::Harpoon, {}},
             {"_flailWeapon", WeaponType::Flail, {}},
             {"_knifeWeapon", WeaponType::Knife, {}},
             {"_nailGun", WeaponType::NailGun, {}}}
{
}

// The field names come from the constructor's table, so a new kind needs just a row there, and
// changing a name breaks the link to data saved under the old one.
void WeaponObjectPool::Serialize(Engine::Archive& archive)
{
    for (Kind& kind : _kinds)
        archive.Field(kind.Field, kind.Weapons);
}

void WeaponObjectPool::Awake()
{
    _queuesDict.clear();
    for (const Kind& kind : _kinds)
        _queuesDict[kind.Type] = Ring<Weapon>(kind.Weapons);
}

// A weapon handed out before this runs would be put back to sleep, so requests belong after Start.
void WeaponObjectPool::Start()
{
    for (const Kind& kind : _kinds)
        for (const Engine::Ref<Weapon>& weapon : kind.Weapons)
            if (Weapon* w = weapon.Get())
            {
                w->GetGameObject().SetActive(false);
                w->GetTransform().SetParent(nullptr, true);
            }
}

Weapon* WeaponObjectPool::GetWeapon(WeaponType weaponType)
{
    auto it = _queuesDict.find(weaponType);
    if (it == _queuesDict.end())
        return nullptr;
    Ring<Weapon>& queue = it->second;
    // One turn at most: a queue whose weapons are all held comes back to its order.
    for (size_t turn = 0, count = queue.Size(); turn < count; ++turn)
    {
        // Next moves exactly one place, which keeps the count of turns true; NextLive could move
        // several. With A, B and C queued and A held, A is passed over, B is given and C becomes
        // the head.
        Weapon* weapon = queue.Next();
        if (weapon == nullptr || weapon->IsInUse())
            continue;
        // A weapon without a Pickup cannot be held by this test, so it counts as free.
        const Pickup* pickup = weapon->Pickup();
        if (pickup != nullptr && pickup->CheckIsGrabbedOrAttracted())
            continue;
        weapon->GetGameObject().SetActive(true);
        return weapon;
    }
    return nullptr;
}
