#pragma once
// A disco ball: flies like a rocket (its speed capped, its visual always turned along the flight) and, when the
// segment it covered meets something, bursts where it struck into a disco explosion: a disco message to everyone
// within the radius (dancers and drones hear it), the burst sound and effect. Launched from the projectile pool's
// disco balls by the disco gun; main thread only.

#include "Weapons/Projectiles/ExplodingProjectile.h"

class ProjectileDiscoBall final : public ExplodingProjectile
{
public:
    void Serialize(Engine::Archive& archive) override;

protected:
    std::unique_ptr<Velmora::QES::QESEventMessage> BurstMessage(const Engine::Vector3& at) const override;

private:
    // What the disco message carries; none hurts unless the scene gives it some.
    int damage = 0;
};
