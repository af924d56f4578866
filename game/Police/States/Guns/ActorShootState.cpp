/*
 * Supplies the rifle's own pieces of a gun fight that GunFightState runs: how far the aim may
 * turn, what a shot launches and whether something blocks the line of fire. The overrides do not
 * call each other and change no member during the fight. The four serialized fields only tune the
 * line-of-fire test.
 */
#include "Police/States/Guns/ActorShootState.h"

#include "Actors/Modules/Attention/AttentionModule.h"
#include "Actors/Modules/Emotions/EmotionsModule.h"
#include "Actors/Modules/IK/HandsIKModule.h"
#include "Actors/Modules/IK/HeadIKModule.h"
#include "Actors/Modules/LocomotionAnimator/LocomotionAnimatorModule.h"
#include "Actors/Modules/Personality/ActorPersonality.h"
#include "Actors/Modules/Scripts/AnimatorModule.h"
#include "Actors/Modules/Scripts/BodyReferencesModule.h"
#include "Actors/Modules/StateMachine/Base/ActorStates.h"
#include "Actors/Scripts/Voicelines/ActorVoicelineManager.h"
#include "Actors/Scripts/Voicelines/MouthOpener.h"
#include "Actors/Scripts/Voicelines/VoicelineType.h"
#include "GameSystems/AudioManager/AudioManager.h"
#include "GameSystems/ObjectPoolMaster/ObjectPoolMaster.h"
#include "GeneralTools/Utilities/UtilitiesRotations.h"
#include "GrabSystem/Managers/HandsGrabber.h"
#include "NPC/Sensing/PedestrianSensorModule.h"
#include "Player/LocomotionSystem/Locomotion.h"
#include "Weapons/Pools/ProjectileObjectPool.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "platform/pathfinding/PathFindingService.h"

#include "engine/serialization/Archive.h"

namespace Velmora::Zoo::Actors
{

BIRDTOWN_REGISTER_COMPONENT(ActorShootState)

ActorShootState::ActorShootState()
    : GunFightState(ActorStates::ActorShoot, 30.0f, 0.0f, false, static_cast<int>(VoicelineType::RangedThrow))
{
}

void ActorShootState::Serialize(Engine::Archive& archive)
{
    GunFightState::Serialize(archive);
    // With this flag at its default of false, the three fields below have no effect.
    archive.Field("_raycastCheck", _raycastCheck);
    archive.Field("_raycastDistance", _raycastDistance);
    archive.Field("_raycastRadius", _raycastRadius);
    archive.Field("_raycastLayerMask", _raycastLayerMask);
}

Engine::Vector3 ActorShootState::ClampAim(const Engine::Vector3& aim, const Engine::Vector3& reference) const
{
    // The first range is one-sided, -30 to 0, while the second is symmetric. The sniper's ClampAim
    // holds its own copy of these numbers, so a change here does not reach it.
    return VLM::Utilities::ClampDirection(aim, reference, Engine::Vector2(-30.0f, 0.0f),
                                          Engine::Vector2(-60.0f, 60.0f));
}

void ActorShootState::Fire(const Engine::Vector3&, const Engine::Vector3& direction)
{
    ProjectileObjectPool* pool = ProjectilePool();
    if (pool == nullptr)
        return;
    // The weapon kind left by DropWeapon picks the projectile too: only the two launcher kinds ask
    // the pool by kind, and any other kind fires the common bullet.
    WeaponType kind = DropWeapon();
    bool launcher = kind == WeaponType::RocketLauncher || kind == WeaponType::GrenadeLauncher;
    SpawnProjectile(launcher ? pool->GetProjectile(kind) : pool->GetBullet(), direction);
}

// Casts along the barrel and then straight at the bird, and both must pass. A cast is blocked when
// it hits a collider outside the Player layer; hitting the bird, or nothing within
// _raycastDistance, counts as clear.
bool ActorShootState::IsLineOfFireClear() const
{
    Engine::Transform* muzzle = Muzzle();
    if (!_raycastCheck || muzzle == nullptr)
        return true;
    int player = Engine::LayerMask::NameToLayer(*this, "Player");
    Engine::Vector3 from = muzzle->GetPosition();
    Engine::Vector3 toBird = BirdPosition() - from;
    float length = Engine::Magnitude(toBird);
    Engine::QueryFilter filter;
    filter.layerMask = _raycastLayerMask;
    for (const Engine::Vector3& direction :
         {muzzle->Forward(), length > 0.00001f ? toBird / length : Engine::Vector3{}})
    {
        Engine::RaycastHit hit;
        if (Engine::Physics::SphereCast(*this, from, _raycastRadius, direction, hit, _raycastDistance, filter) &&
            hit.collider && hit.collider->GetGameObject().GetLayer() != player)
            return false;
    }
    return true;
}

} // namespace Velmora::Zoo::Actors
