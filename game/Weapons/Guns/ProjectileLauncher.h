#pragma once
// A gun that launches a pooled projectile instead of casting a ray: each shot takes the next projectile of the
// gun's kind from the projectile pool (rockets for the rocket launcher), puts it at the muzzle and launches it
// along the camera's forward; the projectile does its own hitting and never hurts the player. A kind without
// projectiles launches nothing. Sits on the weapon's object like the base gun; main thread only.

#include "Weapons/Guns/Gun.h"

class Projectile;
class ProjectileObjectPool;

class ProjectileLauncher : public Gun
{
public:
    void Serialize(Engine::Archive& archive) override;

protected:
    void Init() override;
    void HandleHitting(const Engine::Vector3& shootVector) override;
    // Prepares and launches a projectile a subclass has taken.
    void SetupProjectile(Projectile& projectile, const Engine::Vector3& shootVector);

    float _shootForce = 100.0f;
    ProjectileObjectPool* _projectilePool = nullptr;
};
