#pragma once
// A projectile the physics engine flies, such as the stones and cans pedestrians throw: kinematic in the hand
// after Setup, launched by a velocity change, and its first contact is the only one that counts (the bird
// loses the projectile's damage when that contact is with it). Pooled in ProjectileObjectPool; main thread only.

#include "Player/Projectiles/Projectile.h"

#include "engine/core/Ref.h"

namespace Engine
{
class Rigidbody;
}

class ProjectileRigidbody final : public Projectile
{
public:
    void Serialize(Engine::Archive& archive) override;

    void Setup(Engine::Transform& point, bool parentToPoint) override;
    void Activate(const Engine::Vector3& force) override;
    void OnCollisionEnter(const Engine::Collision& collision) override;

    Engine::Rigidbody* Body() const { return _rb.Get(); }

private:
    Engine::Ref<Engine::Rigidbody> _rb;
};
