/*
 * Supplies what is particular to this burst: the damage read from the archive and the message that
 * carries it from the place of the burst, with the launcher named as invoker.
 */
#include "Weapons/Projectiles/ProjectileDiscoBall.h"

#include "GameSystems/AudioManager/AudioManager.h"
#include "GameSystems/QueriedEventSystem/DiscoExplosionEventMessage.h"
#include "GameSystems/QueriedEventSystem/QueriedEventSystem.h"
#include "GeneralTools/PersistentUpdater/PersistentUpdateService.h"
#include "GeneralTools/RaycastFactory/RaycastFactory.h"
#include "Player/PlayerDamage/PlayerHealth.h"

#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(ProjectileDiscoBall)

void ProjectileDiscoBall::Serialize(Engine::Archive& archive)
{
    ExplodingProjectile::Serialize(archive);
    archive.Field("damage", damage);
}

std::unique_ptr<Velmora::QES::QESEventMessage> ProjectileDiscoBall::BurstMessage(const Engine::Vector3& at) const
{
    // The caller receives ownership of the message; nothing is sent from here.
    auto message = std::make_unique<Velmora::QES::DiscoExplosionEventMessage>(at, damage);
    message->invoker = _invoker;
    return message;
}
