#include "Weapons/Pools/ProjectileObjectPool.h"

#include "Weapons/Projectiles/Projectile.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(ProjectileObjectPool)

namespace
{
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
    for (size_t i = 0; i < _lists.size(); ++i)
    {
        _queues[i].clear();
        for (const Engine::Ref<Projectile>& projectile : _lists[i])
            if (Projectile* p = projectile.Get())
            {
                _queues[i].push_back(projectile);
                p->GetTransform().SetParent(nullptr, true);
            }
    }
}

Projectile* ProjectileObjectPool::GetProjectile(Queue& queue)
{
    while (!queue.empty() && queue.front().Get() == nullptr)
        queue.pop_front();
    if (queue.empty())
    {
        Engine::Log::Error("[ProjectileObjectPool] A requested kind has no projectile in '{}'",
                           GetGameObject().GetName());
        return nullptr;
    }
    Engine::Ref<Projectile> head = std::move(queue.front());
    queue.pop_front();
    Projectile* projectile = head.Get();
    queue.push_back(std::move(head));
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
