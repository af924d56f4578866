#pragma once
// A rocket: flies like a raycast projectile (its speed capped, its visual always turned along the flight) and,
// when the segment it covered meets something, explodes at the point it struck: an explosion message to
// everything within the radius, the explosion sound and effect. Launched from the projectile pool by the rocket
// launcher and other shooters; main thread only.

#include "Weapons/Projectiles/ExplodingProjectile.h"

namespace Engine
{
class ParticleSystem;
}

class ProjectileRocket final : public ExplodingProjectile
{
public:
    void Serialize(Engine::Archive& archive) override;

    void Setup(Engine::Transform& point, bool parentToPoint) override;
    void Activate(const Engine::Vector3& force) override;

    float GravityMultiplier() const { return _gravityMultiplier; }

protected:
    std::unique_ptr<Velmora::QES::QESEventMessage> BurstMessage(const Engine::Vector3& at) const override;

private:
    Engine::Ref<Engine::ParticleSystem> _trailFx;
    float _explosionForce = 4.0f;
};
