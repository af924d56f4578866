/*
 * Runs a sniper's fight from a held position: the rifle is raised, the aim follows the bird, and
 * single bullets are fired after random pauses. OnStartState prepares the rifle and starts Entry,
 * which blends hands and gun into place while OnUpdateState tracks the bird and StepByStep paces
 * the shots. _isSetUp keeps the update idle until the start is complete, and _entry tells a
 * running Entry whether its stay in the state is still the present one. The fight ends by timeout
 * without contact, by a knock-out that drops a loaded weapon, or by the bird grabbing the rifle.
 */
#include "Police/States/Guns/ActorSniperShootState.h"

#include "Actors/Modules/Animator/ActorAnimatorFields.h"
#include "Actors/Modules/Attention/AttentionModule.h"
#include "Actors/Modules/Emotions/EmotionsModule.h"
#include "Actors/Modules/IK/HandsIKModule.h"
#include "Actors/Modules/IK/HeadIKModule.h"
#include "Actors/Modules/LocomotionAnimator/LocomotionAnimatorModule.h"
#include "Actors/Modules/LocomotionAnimator/LocomotionLegsFixer.h"
#include "Actors/Modules/Personality/ActorPersonality.h"
#include "Actors/Modules/Scripts/AnimatorModule.h"
#include "Actors/Modules/Scripts/BodyReferencesModule.h"
#include "Actors/Modules/StateMachine/Base/ActorStates.h"
#include "Actors/Modules/StateMachine/Base/StateMachineModule.h"
#include "GameSystems/AudioManager/AudioManager.h"
#include "GameSystems/ObjectPoolMaster/ObjectPoolMaster.h"
#include "GeneralTools/Utilities/UtilitiesRotations.h"
#include "GrabSystem/Grips/GripBase.h"
#include "GrabSystem/HandType.h"
#include "GrabSystem/Managers/HandsGrabber.h"
#include "GrabSystem/Pickup.h"
#include "NPC/Sensing/IWantedLevel.h"
#include "NPC/Sensing/PedestrianSensorModule.h"
#include "Player/LocomotionSystem/Locomotion.h"
#include "Player/Projectiles/Projectile.h"
#include "Police/Atmosphere/ScopeFlareController.h"
#include "Police/States/Guns/GunDrop.h"
#include "Weapons/Pools/ProjectileObjectPool.h"
#include "Weapons/Pools/WeaponObjectPool.h"
#include "Weapons/Weapon.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/components/ParticleSystem.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <memory>

namespace Velmora::Zoo::Actors
{

using Velmora::Actors::LocomotionType;
using Velmora::Actors::PathfindingType;

BIRDTOWN_REGISTER_COMPONENT(ActorSniperShootState)

ActorSniperShootState::~ActorSniperShootState() = default;

void ActorSniperShootState::Construct(
    Velmora::Actors::AnimatorModule& animatorModule, Velmora::Actors::LocomotionAnimatorModule& locomotion,
    ActorPersonality& actorPersonality, Velmora::Actors::BodyReferencesModule& bodyReferences,
    Velmora::Actors::AttentionModule* attentionModule, Velmora::Actors::HeadIKModule* headIK, ::HandsIKModule* handsIK,
    Velmora::Actors::EmotionsModule* emotions, PedestrianSensorModule* pedestrianSensor, ObjectPoolMaster* pools,
    Velmora::VR::Locomotion::Locomotion* bird, HandsGrabber* grabber, Velmora::Audio::AudioManager* audioManager)
{
    ConstructBase(animatorModule, locomotion, actorPersonality, attentionModule, headIK, emotions, pedestrianSensor,
                  bird, nullptr);
    ConstructGun(bodyReferences, handsIK, pools, grabber, audioManager);
}

void ActorSniperShootState::Serialize(Engine::Archive& archive)
{
    GunStateBase::Serialize(archive);
    archive.Field("_scopeFlareController", _scopeFlareController);
}

int ActorSniperShootState::StateID() const
{
    return ActorStates::SniperShoot;
}

void ActorSniperShootState::OnInitializeState()
{
    InitializeGun();
}

void ActorSniperShootState::OnDestroy()
{
    // The recoil tween writes to the rifle model from outside this object's own calls, so it is
    // stopped before the base tears down.
    _recoil.Kill();
    FightStateBase::OnDestroy();
}

Engine::Vector3 ActorSniperShootState::ClampAim(const Engine::Vector3& aim, const Engine::Vector3& reference) const
{
    return VLM::Utilities::ClampDirection(aim, reference, Engine::Vector2(-30.0f, 0.0f),
                                          Engine::Vector2(-60.0f, 60.0f));
}

// Compares the cosine of the angle between the body's forward and the bird with the threshold: at
// 0.5 the bird must be within 60 degrees. Height is not flattened out, so a bird high overhead
// fails even when the body is turned towards it.
bool ActorSniperShootState::CheckAttackDot() const
{
    Engine::Vector3 toBird = UnitOrZero(BirdPosition() - ActorPosition());
    return _attackDotToPlayer <= Engine::Dot(_animatorModule->Root().Forward(), toBird);
}

void ActorSniperShootState::OnStartState()
{
    // Closed first and opened only once the gun is in the hands, so OnUpdateState cannot track the
    // bird with a half-prepared rifle.
    _isSetUp = false;
    FaceBird();
    if (auto* legs = _locomotion->LegsFixer())
        legs->Crouch(Engine::Random::Value());
    RaiseGun();
    ResetTimers();
    _target->SetPositionAndRotation(ActorPosition(), _animatorModule->Root().GetRotation());
    AttachGun(true);
    TakeGunInHands();
    _isSetUp = true;
    ListenForGrab();
    // The raised number marks this stay in the state; an Entry left over from an earlier stay sees
    // a different one and quits.
    StartRoutine(Entry(++_entry));
}

Engine::Routine ActorSniperShootState::Entry(int entry)
{
    // The hands close on the rifle over half a second and the rifle comes under the aim over two; both stop
    // with the state, so a knock-out's put-away is not undone by a late step.
    Engine::WaitForNextFrame frame;
    float hands = 0.0f;
    for (float t = 0.0f; t < 2.0f; t += GetRuntime().GetTime().DeltaTime())
    {
        // The hands finish four times sooner than the gun: at t = 0.25 their weight is 0.5 while
        // the gun's factor is 0.125.
        hands = std::min(t / 0.5f, 1.0f);
        if (_handsIK != nullptr)
            _handsIK->SetWeightToAll(hands);
        _gunTransformFactor = t / 2.0f;
        co_await frame;
        // Tested straight after the wait, before anything is written again. IsCurrent alone would
        // not do: if the state was left and entered again within the wait, it is true for the old
        // routine as well, and two blends would write the same weights.
        if (entry != _entry || !IsCurrent())
            co_return;
    }
    // The loop ends on the first t of 2 or more without writing it, so the last factor stays a
    // little below 1, such as 0.995 at t = 1.99. The exact end values are set here.
    if (_handsIK != nullptr)
        _handsIK->SetWeightToAll(1.0f);
    _gunTransformFactor = 1.0f;
}

void ActorSniperShootState::PlaceTarget()
{
    // The offset must be renewed first, since the target is placed from the held position plus
    // that offset. It is never added to the target's last place, so strafing cannot drift away
    // from the post.
    UpdateStrafeOffset();
    _target->SetPosition(_initialHoldPosition + _strafeOffset);
    Engine::Vector3 d = Flat(BirdPosition() - ActorPosition());
    // With the bird straight above or below, the flat direction has no length to look along, so
    // the target keeps its former rotation.
    if (Engine::Magnitude(d) > 0.00001f)
        _target->SetRotation(Engine::LookRotation(d));
    _pathUpdateTimer = 0.0f;
    _locomotion->MoveTo(*_target, LocomotionType::Strafing, PathfindingType::Off, true, 0.01f, false, true, true);
}

void ActorSniperShootState::OnUpdateState(float delta)
{
    if (!_isSetUp)
        return;
    IWantedLevel* wanted = _pedestrianSensor != nullptr ? _pedestrianSensor->WantedSystem() : nullptr;
    // Contact needs at least one star and a detected player together. A non-null wanted system
    // implies a non-null sensor, which is why the sensor is used here without its own test.
    bool contact = wanted != nullptr && wanted->CurrentStars() >= 1 && _pedestrianSensor->IsPlayerDetected();
    if (contact)
        _elapsedTime = 0.0f;
    else
    {
        // Only unbroken time without contact counts. With a _duration of 5, three seconds lost
        // followed by a brief sighting start the full five again.
        _elapsedTime += delta;
        if (_elapsedTime >= _duration)
        {
            StateMachine()->ChangeState(ActorStates::WarnedGun);
            // The state has just been left, so tracking must not go on and move a gun that is
            // already being put away.
            return;
        }
    }
    TrackBird(delta);
}

// Each round draws a new pause, then waits for the body to slow down and after that to face the
// bird. Detection is read last, at the moment of firing; if it fails, the round ends without a
// shot and a whole new pause follows. Since Shoot is awaited, the next pause starts only after the
// recoil has settled.
Engine::Routine ActorSniperShootState::StepByStep()
{
    Engine::WaitForNextFrame frame;
    Engine::WaitWhile moving([this] { return IsTooFastToShoot(); });
    Engine::WaitUntil facing([this] { return CheckAttackDot(); });
    while (true)
    {
        if (!_isSetUp)
            co_await frame;
        Engine::WaitForSeconds pause(Engine::Random::Range(_attackPeriod.x, _attackPeriod.y));
        co_await pause;
        co_await moving;
        co_await facing;
        if (_pedestrianSensor != nullptr && _pedestrianSensor->IsPlayerDetected())
        {
            Engine::Routine shot = Shoot();
            co_await shot;
        }
    }
}

Engine::Routine ActorSniperShootState::Shoot()
{
    if (ScopeFlareController* flare = _scopeFlareController.Get())
    {
        Engine::Routine glint = flare->PunchScale();
        co_await glint;
    }
    // Read after the glint, not before it, because the rifle may have gone while the routine
    // waited.
    Engine::Transform* gun = _gun.Get();
    if (gun == nullptr)
        co_return;
    PlayShotEffects();
    Engine::Transform* muzzle = _projectileSpawnPoint.Get();
    Projectile* bullet = _projectilePool != nullptr ? _projectilePool->GetSniperBullet() : nullptr;
    if (bullet != nullptr && muzzle != nullptr)
    {
        bullet->Setup(*muzzle, true);
        bullet->SetPlayerDamage(_playerDamage);
        // The direction runs from the muzzle to the aim point, not along the barrel, so a rifle
        // still turning towards its aim does not throw the shot off.
        Engine::Vector3 a = UnitOrZero(AimPoint() - muzzle->GetPosition());
        bullet->Activate(Spread(a) * _shotForce);
        ++_shotsFired;
    }
    // The recoil: the rifle's first child jolts round and kicks back along its barrel, then returns.
    Engine::Transform* model = gun->GetChild(0);
    if (model == nullptr)
        co_return;
    // The tween and the code after the wait run in later frames, when the model may be destroyed.
    // They go through this reference, and the raw pointer is used only before the first wait.
    Engine::Ref<Engine::Transform> modelRef(model);
    const Engine::Quaternion rest = model->GetLocalRotation();
    // Shared with the tween's callbacks, so it outlives this routine's frame if the routine is
    // dropped midway. Each step applies the whole offset to the resting rotation, so steps do not
    // add up.
    auto offset = std::make_shared<Engine::Vector3>();
    _recoil.Kill();
    _recoil = GetRuntime()
                  .Tweens()
                  .Punch([offset] { return *offset; },
                         [offset, modelRef, rest](Engine::Vector3 euler)
                         {
                             *offset = euler;
                             if (modelRef)
                                 modelRef->SetLocalRotation(rest * Engine::Euler(euler.x, euler.y, euler.z));
                         },
                         Engine::Random::InsideUnitSphere() * 10.0f, 0.2f, 0, 1.0f)
                  .SetTarget(this);
    Engine::Vector3 at = model->GetLocalPosition();
    // Depth is set outright, to -0.1 and later to 0, while x and y are kept. The model is
    // therefore expected to rest at local z = 0.
    model->SetLocalPosition(Engine::Vector3(at.x, at.y, -0.1f));
    Engine::WaitForSeconds kick(0.1f);
    co_await kick;
    if (modelRef)
        modelRef->SetLocalPosition(Engine::Vector3(at.x, at.y, 0.0f));
    Engine::WaitForSeconds settle(0.1f);
    co_await settle;
}

void ActorSniperShootState::PutRifleAway()
{
    // Zeroed so that the next Entry blends the gun in from nothing.
    _gunTransformFactor = 0.0f;
    PutGunAway();
    ReleaseHands();
}

void ActorSniperShootState::OnStateChanged(int previousState, int currentState)
{
    // Only a knock-out directly out of this state drops a weapon; one that arrives through another
    // state is ignored here.
    if (previousState != StateID() || currentState != ActorStatesBase::Knockout)
        return;
    // The sniper's own rifle goes before the real weapon is placed, so the two are not shown
    // together.
    PutRifleAway();
    Weapon* weapon = GunDrop::Place(_weaponPool, _dropWeapon, _bodyReferences->RifleTransform(), true);
    if (weapon != nullptr)
    {
        // The dropped weapon is limited to two rounds, whatever the pool handed out.
        weapon->InfiniteAmmo = false;
        weapon->SetAmmoCount(2);
    }
    _givenWeapon = weapon;
}

void ActorSniperShootState::OnGrabStarted(GripBase*, bool left)
{
    // When the handover fails, nothing has changed and the sniper fights on with the rifle.
    if (!GiveGunToBird(left))
        return;
    // The bird has the rifle now: the sniper's own model goes, so it is not held twice.
    PutRifleAway();
    LeaveBareHanded();
}

void ActorSniperShootState::OnEndState(bool byDestroy)
{
    // Makes an Entry still waiting for its next frame quit instead of raising the hands again
    // after the state has ended.
    ++_entry;
    _isSetUp = false;
    _grabStarted.Reset();
    // On destruction only this object's own bookkeeping is reset; StandDown is left out because
    // the modules around it may be going away too.
    if (byDestroy)
        return;
    StandDown();
}

} // namespace Velmora::Zoo::Actors
