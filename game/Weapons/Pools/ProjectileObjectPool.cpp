/*
 * Turns the authored scene lists into one queue per kind and serves requests from those queues.
 * Serialize fills the lists, Awake copies their live entries into rings, and the getters by weapon
 * type or balloon colour end in the one GetProjectile that takes from a ring and wakes what it
 * took. Requests made before Awake find empty queues and get null.
 */
#include "Weapons/Pools/ProjectileObjectPool.h"

#include "Player/Projectiles/Projectile.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(ProjectileObjectPool)

namespace
{
// Entry i names _lists[i] in the scene data, so the order must follow Kind: index 2 is
// "_droneBullets" and Kind::DroneBullet. The assert below catches a missing or extra name but not
// two swapped ones, which would load each list into the other's kind.
constexpr const char* ListNames[] = {"_throwables",
                                     "_bullets",
                                     "_droneBullets",
                                     "_sniperBullets",
                                     "_shotgunBullets",
                                     "_generalBullets",
                                     "_rockets",
                                     "_tankRockets",
                                     "_discoBalls",
                                     "_grenadeLauncherProjectiles",
                                     "_balloonBlueProjectiles",
                                     "_balloonGreenProjectiles",
                                     "_balloonYellowProjectiles"};
static_assert(std::size(ListNames) == static_cast<size_t>(ProjectileObjectPool::Kind::Count));
} // namespace

void ProjectileObjectPool::Serialize(Engine::Archive& archive)
{
    for (size_t i = 0; i < _lists.size(); ++i)
        archive.Field(ListNames[i], _lists[i]);
}

void ProjectileObjectPool::Awake()
{
    // The lists stay as they were, so a SetList after this point reaches the queues only when
    // Awake runs again.
    for (size_t i = 0; i < _lists.size(); ++i)
    {
        std::vector<Engine::Ref<Projectile>> live;
        for (const Engine::Ref<Projectile>& projectile : _lists[i])
            if (Projectile* p = projectile.Get())
            {
                live.push_back(projectile);
                p->GetTransform().SetParent(nullptr, true);
            }
        _queues[i] = Queue(std::move(live));
    }
}

Projectile* ProjectileObjectPool::GetProjectile(Queue& queue)
{
    Projectile* projectile = queue.NextLive();
    if (projectile == nullptr)
    {
        Engine::Log::Error("[ProjectileObjectPool] A requested kind has no projectile in '{}'",
                           GetGameObject().GetName());
        return nullptr;
    }
    // A projectile still in flight is already active, so this changes nothing for it; placing and
    // launching it anew is left to the caller.
    projectile->GetGameObject().SetActive(true);
    return projectile;
}

Projectile* ProjectileObjectPool::GetProjectile(WeaponType weaponType)
{
    switch (weaponType)
    {
    case WeaponType::Revolver:
        return GetGeneralBullet();
    case WeaponType::RocketLauncher:
        return GetRocket();
    case WeaponType::DiscoGun:
        return GetDiscoBall();
    case WeaponType::GrenadeLauncher:
        return GetGrenadeLauncherProjectile();
    // Unlike an unknown balloon colour, a weapon without a pooled projectile is an ordinary answer
    // here and is not logged.
    default:
        return nullptr;
    }
}

Projectile* ProjectileObjectPool::GetBalloonProjectile(ImpactType balloonType)
{
    switch (balloonType)
    {
    case ImpactType::BalloonBlue:
        return GetProjectile(Kind::BalloonBlue);
    case ImpactType::BalloonGreen:
        return GetProjectile(Kind::BalloonGreen);
    case ImpactType::BalloonYellow:
        return GetProjectile(Kind::BalloonYellow);
    default:
        Engine::Log::Error("[ProjectileObjectPool] {} is not a balloon colour", static_cast<int>(balloonType));
        return nullptr;
    }
}
