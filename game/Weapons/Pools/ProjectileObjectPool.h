#pragma once
// Every projectile of a scene, placed in advance and handed out by kind: each request takes the one that
// waited longest and puts it back at the tail, so when all of a kind fly the oldest is launched again from
// the new muzzle. Nothing is created or destroyed during play. The lists hold any projectile family (raycast
// bullets now; rockets and rigid-body throwables join as further kinds). Bound by ProjectileObjectPoolInstaller
// and found through the pool registry. Main thread only.

#include "GameSystems/ObjectPoolMaster/IPool.h"
#include "Player/HitReciever/ImpactType.h"
#include "Weapons/Pools/Ring.h"
#include "Weapons/WeaponType.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <array>
#include <vector>

class Projectile;

class ProjectileObjectPool final : public Engine::Behaviour, public IPool
{
public:
    // The kinds in the order their queues are built.
    enum class Kind
    {
        Throwable,
        Bullet,
        DroneBullet,
        SniperBullet,
        ShotgunBullet,
        GeneralBullet,
        Rocket,
        TankRocket,
        DiscoBall,
        GrenadeLauncherProjectile,
        BalloonBlue,
        BalloonGreen,
        BalloonYellow,
        Count,
    };
    using Queue = Ring<Projectile>;

    void Serialize(Engine::Archive& archive) override;
    void Awake() override;

    // The head of the queue, moved to its tail and woken; null (logged) for an empty queue.
    Projectile* GetProjectile(Queue& queue);
    Projectile* GetProjectile(Kind kind) { return GetProjectile(_queues[static_cast<size_t>(kind)]); }
    Projectile* GetThrowable() { return GetProjectile(Kind::Throwable); }
    Projectile* GetBullet() { return GetProjectile(Kind::Bullet); }
    Projectile* GetDroneBullet() { return GetProjectile(Kind::DroneBullet); }
    Projectile* GetSniperBullet() { return GetProjectile(Kind::SniperBullet); }
    Projectile* GetShotgunBullet() { return GetProjectile(Kind::ShotgunBullet); }
    Projectile* GetGeneralBullet() { return GetProjectile(Kind::GeneralBullet); }
    Projectile* GetRocket() { return GetProjectile(Kind::Rocket); }
    Projectile* GetTankRocket() { return GetProjectile(Kind::TankRocket); }
    Projectile* GetDiscoBall() { return GetProjectile(Kind::DiscoBall); }
    Projectile* GetGrenadeLauncherProjectile() { return GetProjectile(Kind::GrenadeLauncherProjectile); }
    // Revolver, rocket launcher, disco gun and grenade launcher have projectiles; every other kind gives null.
    Projectile* GetProjectile(WeaponType weaponType);
    // The three balloon colours; any other impact type is logged and gives null.
    Projectile* GetBalloonProjectile(ImpactType balloonType);

    const Queue& QueueOf(Kind kind) const { return _queues[static_cast<size_t>(kind)]; }
    // The scene list of a kind, as the scene data sets it; the queues are built from the lists on Awake.
    void SetList(Kind kind, std::vector<Engine::Ref<Projectile>> projectiles)
    {
        _lists[static_cast<size_t>(kind)] = std::move(projectiles);
    }

private:
    std::array<std::vector<Engine::Ref<Projectile>>, static_cast<size_t>(Kind::Count)> _lists;
    std::array<Queue, static_cast<size_t>(Kind::Count)> _queues;
};
