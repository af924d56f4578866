/*
 * Gives the shared gun fight its handgun parts: the state id and numbers passed to the base
 * constructor, the limit on the aim, and the shot itself. Fire takes bullets from the projectile
 * pool and hands each to SpawnProjectile, the main one first and then the side pairs. Without a
 * pool it spawns nothing.
 */
#include "Police/States/Guns/ActorHandgunShootState.h"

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

#include "platform/pathfinding/PathFindingService.h"

#include "engine/serialization/Archive.h"

namespace Velmora::Zoo::Actors
{

BIRDTOWN_REGISTER_COMPONENT(ActorHandgunShootState)

ActorHandgunShootState::ActorHandgunShootState()
    : GunFightState(ActorStates::ActorHandgun, 10.0f, 0.25f, true, static_cast<int>(VoicelineType::PoliceShoot))
{
}

void ActorHandgunShootState::Serialize(Engine::Archive& archive)
{
    GunFightState::Serialize(archive);
    archive.Field("_additionalBulletsAtEachSide", _additionalBulletsAtEachSide);
    archive.Field("_additionalBulletsOffset", _additionalBulletsOffset);
}

Engine::Vector3 ActorHandgunShootState::ClampAim(const Engine::Vector3& aim, const Engine::Vector3& reference) const
{
    return VLM::Utilities::ClampDirection(aim, reference, Engine::Vector2(0.0f, 60.0f));
}

void ActorHandgunShootState::Fire(const Engine::Vector3& aim, const Engine::Vector3& direction)
{
    ProjectileObjectPool* pool = ProjectilePool();
    if (pool == nullptr)
        return;
    // Evaluated anew for each bullet: a Revolver draws general bullets, every other drop weapon
    // the plain ones.
    auto next = [&] { return DropWeapon() == WeaponType::Revolver ? pool->GetGeneralBullet() : pool->GetBullet(); };
    // Every pair uses the same side offset, so pairs beyond the first repeat the first pair's directions.
    Engine::Vector3 side = Engine::Cross(aim, Engine::Vector3(0.0f, 1.0f, 0.0f)) * _additionalBulletsOffset;
    // Goes out even when the side count is 0; the total is 1 + 2 * count, so 3 with the default of
    // 1.
    SpawnProjectile(next(), direction);
    for (int i = 0; i < _additionalBulletsAtEachSide; ++i)
    {
        // With aim and direction both (0, 0, 1) and the default 0.2, side is (-0.2, 0, 0), so the
        // pair flies along (0.2, 0, 1) and (-0.2, 0, 1), about 11 degrees off. A longer direction
        // narrows the fan, since the offset is not scaled with it.
        SpawnProjectile(next(), direction - side);
        SpawnProjectile(next(), direction + side);
    }
}

} // namespace Velmora::Zoo::Actors
