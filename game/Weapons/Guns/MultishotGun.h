#pragma once
// The shotgun: one shot spends one round, sets one cooldown and kicks once, but sends several rays in a random
// spread round the camera's forward, each a full base hit with its own tracer taken from a ring in turn. Sits on
// the weapon's object like the base gun; main thread only.

#include "Weapons/Guns/Gun.h"

#include <cstdint>
#include <vector>

class MultishotGun final : public Gun
{
public:
    void Serialize(Engine::Archive& archive) override;

    int32_t NumOfShots() const { return _numOfShots; }

protected:
    void FireRays(const Engine::Vector3& forward) override;
    void PlayProjectileFX(const Engine::Vector3& targetPos) override;

private:
    int32_t _numOfShots = 5;
    // Size of the random deviation added to the unit forward direction.
    float _spread = 0.1f;
    std::vector<Engine::Ref<Engine::ParticleSystem>> _projectilesFX;
    int32_t _currentProjectileIndex = -1;
};
