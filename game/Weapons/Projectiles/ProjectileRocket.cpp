/*
 * Adds a particle trail and an explosion message to the exploding projectile. The trail is
 * silenced while the rocket is placed and started at launch, so a reused rocket does not smoke
 * before it flies; the message gathers the force, damage and invoker that the burst hands on.
 */
#include "Weapons/Projectiles/ProjectileRocket.h"

#include "GameSystems/AudioManager/AudioManager.h"
#include "GameSystems/QueriedEventSystem/ExplosionEventMessage.h"
#include "GameSystems/QueriedEventSystem/QueriedEventSystem.h"
#include "GeneralTools/PersistentUpdater/PersistentUpdateService.h"
#include "GeneralTools/RaycastFactory/RaycastFactory.h"
#include "Player/PlayerDamage/PlayerHealth.h"

#include "engine/core/Transform.h"
#include "engine/render/components/ParticleSystem.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(ProjectileRocket)

void ProjectileRocket::Serialize(Engine::Archive& archive)
{
    ExplodingProjectile::Serialize(archive);
    archive.Field("_trailFx", _trailFx);
    archive.Field("_explosionForce", _explosionForce);
}

void ProjectileRocket::Setup(Engine::Transform& point, bool parentToPoint)
{
    GetTransform().SetPositionAndRotation(point.GetPosition(), point.GetRotation());
    // Stopped only if playing, and before the base places the rocket.
    if (Engine::ParticleSystem* trail = _trailFx.Get(); trail != nullptr && trail->IsPlaying())
        trail->Stop(true);
    ExplodingProjectile::Setup(point, parentToPoint);
}

void ProjectileRocket::Activate(const Engine::Vector3& force)
{
    ExplodingProjectile::Activate(force);
    // A trail that is already playing is left to run rather than started again.
    if (Engine::ParticleSystem* trail = _trailFx.Get(); trail != nullptr && !trail->IsPlaying())
        trail->Play(true);
}

std::unique_ptr<Velmora::QES::QESEventMessage> ProjectileRocket::BurstMessage(const Engine::Vector3& at) const
{
    // The caller owns the message and does the sending. PlayerDamage comes from the projectile's
    // own field, while Force is this class's setting.
    auto message = std::make_unique<Velmora::QES::ExplosionEventMessage>();
    message->Position = at;
    message->Force = _explosionForce;
    message->PlayerDamage = _playerDamage;
    message->Invoker = _invoker;
    return message;
}
