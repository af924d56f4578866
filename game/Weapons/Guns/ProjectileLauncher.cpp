/*
 * Puts a pooled projectile in the place of the base gun's ray. The pool is fetched at Init and
 * kept; a shot takes one projectile of the gun's kind from it, and SetupProjectile fills in its
 * origin, damage and invoker before Activate sends it off.
 */
#include "Weapons/Guns/ProjectileLauncher.h"

#include "GameSystems/ObjectPoolMaster/ObjectPoolMaster.h"
#include "Player/Projectiles/Projectile.h"
#include "Weapons/Pools/ProjectileObjectPool.h"

#include "engine/core/Transform.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(ProjectileLauncher)

void ProjectileLauncher::Serialize(Engine::Archive& archive)
{
    Gun::Serialize(archive);
    archive.Field("_shootForce", _shootForce);
}

void ProjectileLauncher::Init()
{
    Gun::Init();
    if (_objectPoolMaster != nullptr)
        _projectilePool = _objectPoolMaster->TryGetPool<ProjectileObjectPool>();
}

void ProjectileLauncher::HandleHitting(const Engine::Vector3& shootVector)
{
    // A pool that Init could not get is asked for again at the shot.
    if (_projectilePool == nullptr && _objectPoolMaster != nullptr)
        _projectilePool = _objectPoolMaster->TryGetPool<ProjectileObjectPool>();
    if (_projectilePool == nullptr)
        return;
    if (Projectile* projectile = _projectilePool->GetProjectile(_weaponType))
        SetupProjectile(*projectile, shootVector);
}

void ProjectileLauncher::SetupProjectile(Projectile& projectile, const Engine::Vector3& shootVector)
{
    Engine::Transform* origin = _shotOrigin.Get();
    projectile.Setup(origin != nullptr ? *origin : GetTransform(), false);
    // The player's own launches never hurt the player.
    projectile.SetPlayerDamage(-1.0f);
    // The launcher is the bird's weapon: what its rockets and shells blow up is the bird's doing.
    projectile.SetInvoker(&GetGameObject());
    // With a unit shoot vector, the default force of 100 gives a launch vector 100 long.
    projectile.Activate(shootVector * _shootForce);
}
