#include "Weapons/Guns/DiscoGun.h"

#include "GameSystems/ObjectPoolMaster/ObjectPoolMaster.h"
#include "Player/Projectiles/Projectile.h"
#include "Weapons/Pools/ProjectileObjectPool.h"

#include "engine/core/Transform.h"

BIRDTOWN_REGISTER_COMPONENT(DiscoGun)

void DiscoGun::HandleHitting(const Engine::Vector3& shootVector)
{
    if (_projectilePool == nullptr && _objectPoolMaster != nullptr)
        _projectilePool = _objectPoolMaster->TryGetPool<ProjectileObjectPool>();
    if (_projectilePool == nullptr)
        return;
    Projectile* ball = _projectilePool->GetDiscoBall();
    if (ball == nullptr)
        return;
    // The ball's own player damage stays as the pool set it: its burst is a disco message, not a hit.
    Engine::Transform* origin = _shotOrigin.Get();
    ball->Setup(origin != nullptr ? *origin : GetTransform(), false);
    ball->Activate(shootVector * _shootForce);
}
