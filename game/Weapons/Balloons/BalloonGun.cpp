/*
 * Replaces the launcher's hit handling with a pooled balloon projectile of random colour.
 * HandleHitting finds the pool, draws the colour and sets the projectile off in the direction
 * TowardsSight works out from the camera and the muzzle.
 */
#include "Weapons/Balloons/BalloonGun.h"

#include "GameSystems/ObjectPoolMaster/ObjectPoolMaster.h"
#include "Player/Projectiles/Projectile.h"
#include "Weapons/Pools/ProjectileObjectPool.h"

#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "engine/render/components/Camera.h"

namespace
{
// Range of the sight ray, and how far out the aim point is put when the ray meets nothing;
// shootVector is taken to have unit length.
constexpr float SightDistance = 100.0f;
} // namespace

BIRDTOWN_REGISTER_COMPONENT(BalloonGun)

void BalloonGun::Init()
{
    ProjectileLauncher::Init();
    _balloons = {ImpactType::BalloonBlue, ImpactType::BalloonGreen, ImpactType::BalloonYellow};
}

Engine::Vector3 BalloonGun::TowardsSight(const Engine::Vector3& shootVector)
{
    // The slow shot leaves the muzzle well below the camera: it flies towards what the camera looks at, so
    // it strikes what the sight rests on instead of passing under it.
    const Engine::Camera* camera = ShotCamera();
    const Engine::Transform* muzzle = _shotOrigin.Get();
    if (camera == nullptr || muzzle == nullptr)
        return shootVector;
    const Engine::Vector3 eye = camera->GetTransform().GetPosition();
    Engine::RaycastHit hit;
    const Engine::Vector3 target = Engine::Physics::Raycast(*this, eye, shootVector, hit, SightDistance,
                                                            {_hitLayerMask, Engine::QueryTriggerInteraction::Ignore})
                                       ? hit.point
                                       : eye + shootVector * SightDistance;
    // With the eye at height 1.6, the muzzle at 1.3 and a target 10 ahead at 1.6, the shot climbs
    // 0.3 on its way and meets the sight line at the target.
    const Engine::Vector3 direction = target - muzzle->GetPosition();
    // A target right at the muzzle leaves no direction to normalise, so the original vector is
    // used.
    return Engine::Magnitude(direction) > Engine::NormalizeEpsilon ? Engine::Normalize(direction) : shootVector;
}

void BalloonGun::HandleHitting(const Engine::Vector3& shootVector)
{
    if (_projectilePool == nullptr && _objectPoolMaster != nullptr)
        _projectilePool = _objectPoolMaster->TryGetPool<ProjectileObjectPool>();
    if (_projectilePool == nullptr)
        return;
    // The drawn index must stay within 0 to 2. Another colour means changing this bound, the
    // array's size and both lists of colours together.
    const ::ImpactType colour = _balloons[static_cast<size_t>(Engine::Random::Range(0, 3))];
    if (Projectile* projectile = _projectilePool->GetBalloonProjectile(colour))
        SetupProjectile(*projectile, TowardsSight(shootVector));
}
