/*
 * Narrows the raycast projectile to one that matters to the player alone: its ray queries skip
 * trigger volumes, and a hit costs health only when the struck collider's layer is the player's.
 */
#include "Weapons/Projectiles/ProjectileEnemyBullet.h"

#include "GameSystems/AudioManager/AudioManager.h"
#include "GeneralTools/PersistentUpdater/PersistentUpdateService.h"
#include "GeneralTools/RaycastFactory/RaycastFactory.h"
#include "Player/PlayerDamage/PlayerHealth.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/components/TrailRenderer.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(ProjectileEnemyBullet)

ProjectileEnemyBullet::ProjectileEnemyBullet()
{
    // Areas, zones and the actors' reach capsules are no walls: a shot at the bird flies through them.
    _hitTriggers = Engine::QueryTriggerInteraction::Ignore;
}

void ProjectileEnemyBullet::Serialize(Engine::Archive& archive)
{
    ProjectileRaycast::Serialize(archive);
    archive.Field("_trailRenderer", _trailRenderer);
}

void ProjectileEnemyBullet::Setup(Engine::Transform& point, bool /*parentToPoint*/)
{
    // The base is told false whatever the caller asked, so a request to parent the bullet has no
    // effect.
    ProjectileRaycast::Setup(point, false);
    // Clearing comes after the base call, so trail points left from before the placement go too.
    if (Engine::TrailRenderer* trail = _trailRenderer.Get())
        trail->Clear();
}

void ProjectileEnemyBullet::HandleHit(const Engine::RaycastHit& hit)
{
    // A hit may carry no collider; it then counts as a miss.
    const Engine::Collider* collider = hit.collider.Get();
    if (collider != nullptr && collider->GetGameObject().GetLayer() == _playerLayer)
        HitPlayer();
}
