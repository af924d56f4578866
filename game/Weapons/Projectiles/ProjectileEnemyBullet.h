#pragma once
// An enemy's raycast bullet: it costs the player its damage when its ray strikes a collider on the "Player"
// layer and ignores anything else, flying through trigger volumes; placing it clears its trail so no streak is
// drawn from its last place.
// Main thread only.

#include "Player/Projectiles/ProjectileRaycast.h"

#include "engine/core/Ref.h"

namespace Engine
{
class TrailRenderer;
}

class ProjectileEnemyBullet final : public ProjectileRaycast
{
public:
    ProjectileEnemyBullet();
    void Serialize(Engine::Archive& archive) override;
    void Setup(Engine::Transform& point, bool parentToPoint) override;
    void HandleHit(const Engine::RaycastHit& hit) override;

private:
    Engine::Ref<Engine::TrailRenderer> _trailRenderer;
};
