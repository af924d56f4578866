/*
 * Runs the fight as two routines and a frame update that share _isSetUp, the gun and the movement
 * target. Entry picks the first stand-off point, draws the gun, puts the hands on it and then sets
 * _isSetUp. OnUpdateState chooses between running and strafing from the start, but moves the
 * target and poses the gun only after that flag is up. StepByStep paces the shots and awaits
 * Shoot, which hands the actual launch to the derived kind through Fire. OnEndState clears the
 * flag and puts gun, hands and legs back.
 */
#include "Police/States/Guns/GunFightState.h"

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
#include "Actors/Scripts/Voicelines/ActorVoicelineManager.h"
#include "Actors/Scripts/Voicelines/MouthOpener.h"
#include "GameSystems/AudioManager/AudioManager.h"
#include "GameSystems/ObjectPoolMaster/ObjectPoolMaster.h"
#include "GrabSystem/Grips/GripBase.h"
#include "GrabSystem/HandType.h"
#include "GrabSystem/Managers/HandsGrabber.h"
#include "GrabSystem/Pickup.h"
#include "NPC/Sensing/IPoliceSpawner.h"
#include "NPC/Sensing/PedestrianSensorModule.h"
#include "Player/LocomotionSystem/Locomotion.h"
#include "Player/Projectiles/Projectile.h"
#include "Police/States/Guns/GunDrop.h"
#include "Police/Wanted/WantedSystem.h"
#include "Weapons/Pools/ProjectileObjectPool.h"
#include "Weapons/Pools/WeaponObjectPool.h"
#include "Weapons/Weapon.h"

#include "platform/pathfinding/PathFindingService.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/components/ParticleSystem.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"

#include <algorithm>

namespace Velmora::Zoo::Actors
{

using Velmora::Actors::LocomotionType;
using Velmora::Actors::PathfindingType;

GunFightState::GunFightState(int stateID, float playerDamage, float drawDelay, bool dropOnKnockout, int shotLine)
    : GunStateBase(playerDamage), _stateID(stateID), _drawDelay(drawDelay), _dropOnKnockout(dropOnKnockout),
      _shotLine(shotLine)
{
}

GunFightState::~GunFightState() = default;

void GunFightState::Construct(Velmora::Actors::AnimatorModule& animatorModule,
                              Velmora::Actors::LocomotionAnimatorModule& locomotion, ActorPersonality& actorPersonality,
                              Velmora::Actors::BodyReferencesModule& bodyReferences,
                              Velmora::Actors::AttentionModule* attentionModule, Velmora::Actors::HeadIKModule* headIK,
                              ::HandsIKModule* handsIK, Velmora::Actors::EmotionsModule* emotions,
                              PedestrianSensorModule* pedestrianSensor, ObjectPoolMaster* pools,
                              ActorVoicelineManager* actorVoicelineManager, MouthOpener* mouthOpener,
                              Velmora::VR::Locomotion::Locomotion* bird, HandsGrabber* grabber,
                              Platform::PathFindingService* pathFinding, Velmora::Audio::AudioManager* audioManager)
{
    ConstructBase(animatorModule, locomotion, actorPersonality, attentionModule, headIK, emotions, pedestrianSensor,
                  bird, pathFinding);
    ConstructGun(bodyReferences, handsIK, pools, grabber, audioManager);
    _actorVoicelineManager = actorVoicelineManager;
    _mouthOpener = mouthOpener;
}

void GunFightState::Serialize(Engine::Archive& archive)
{
    GunStateBase::Serialize(archive);
    archive.Field("_holdPosition", _holdPosition);
    archive.Field("_holdPositionUpdateOnStart", _holdPositionUpdateOnStart);
    archive.Field("_vectorFromPlayerLerpSpeed", _vectorFromPlayerLerpSpeed);
    archive.Field("_distanceToPlayerMinMax", _distanceToPlayerMinMax);
    archive.Field("_attackDistance", _attackDistance);
}

void GunFightState::OnInitializeState()
{
    if (!InitializeGun())
        return;
    // Drawn once at initialization, so an actor keeps its distance through later entries. The
    // limits lose their fractions first: 2.9 counts as 2.
    _distanceToPlayer =
        Engine::Random::Range(static_cast<int>(_distanceToPlayerMinMax.x), static_cast<int>(_distanceToPlayerMinMax.y));
}

// Raising _entry retires an older Entry routine that is still suspended from an earlier visit to
// this state.
void GunFightState::OnStartState()
{
    _isSetUp = false;
    _entering = true;
    StartRoutine(Entry(++_entry));
}

// After each wait the routine checks both the entry number and IsCurrent. IsCurrent alone would
// miss a state that was left and entered again during the wait, and two routines would then drive
// the same gun.
Engine::Routine GunFightState::Entry(int entry)
{
    FaceBird();
    if (auto* legs = _locomotion->LegsFixer())
        legs->Crouch(Engine::Random::Value());
    // With _isSetUp still false this only reaches ChooseMovement, so the actor gets a movement
    // order in the first frame instead of waiting for the next update.
    OnUpdateState(GetRuntime().GetTime().DeltaTime());
    RaiseGun();
    _animationEvents = _animatorModule->OnAnimationEventAction.Subscribe([this](std::string name) { OnEvent(name); });
    // Points from the actor to the bird, and is subtracted from the bird's position to get the
    // stand-off point. With the actor at x 0, the bird at x 10 and a distance of 4, the point is x
    // 6, on the actor's own side.
    _vectorFromPlayer = UnitOrZero(Flat(BirdPosition() - ActorPosition()));
    ResetTimers();
    if (_holdPosition)
    {
        // Without the update flag the post stays where the actor stood at initialization, and
        // later target placements lead it back there.
        if (_holdPositionUpdateOnStart)
            _initialHoldPosition = ActorPosition();
        _target->SetPositionAndRotation(ActorPosition(), _animatorModule->Root().GetRotation());
    }
    else
    {
        Engine::Vector3 bird = BirdPosition();
        Engine::Vector3 point =
            Engine::Vector3(bird.x, 0.0f, bird.z) - _vectorFromPlayer * static_cast<float>(_distanceToPlayer);
        if (_pathFinding)
            if (auto nearest = _pathFinding->GetNearest(point))
                point = nearest->position;
        _target->SetPosition(point);
        Engine::Vector3 d = Flat(bird - ActorPosition());
        // With the bird straight above or below there is no horizontal direction to look along, so
        // the target keeps its rotation.
        if (Engine::Magnitude(d) > 0.00001f)
            _target->SetRotation(Engine::LookRotation(d));
    }
    if (_drawDelay > 0.0f)
    {
        Engine::WaitForSeconds draw(_drawDelay);
        co_await draw;
        // The state may have ended while the gun was drawn: the rest belongs to this entry only.
        if (entry != _entry || !IsCurrent())
            co_return;
    }
    // Drawn at once, the gun is shown with the draw; drawn from the holster, the clip's event shows it.
    AttachGun(_drawDelay <= 0.0f);
    TakeGunInHands();
    Engine::WaitForNextFrame frame;
    // The hands blend onto the gun over half a second: at 0.25 s the weight is 0.5. The loop can
    // end short of full weight, so 1 is set explicitly afterwards.
    for (float t = 0.0f; t < 0.5f; t += GetRuntime().GetTime().DeltaTime())
    {
        if (_handsIK != nullptr)
            _handsIK->SetWeightToAll(t / 0.5f);
        co_await frame;
        if (entry != _entry || !IsCurrent())
            co_return;
    }
    if (_handsIK != nullptr)
        _handsIK->SetWeightToAll(1.0f);
    // Must come before the next loop: UpdateGunPose runs only once this is set, and it is what
    // turns the rising factor into gun movement. It also opens the way for shots, so firing may
    // begin before the gun has fully settled.
    _isSetUp = true;
    ListenForGrab();
    // Over two seconds the gun's pull towards its aiming pose grows from 0 to 1; at 0.5 s it is
    // 0.25.
    for (float t = 0.0f; t < 2.0f; t += GetRuntime().GetTime().DeltaTime())
    {
        _gunTransformFactor = t / 2.0f;
        co_await frame;
        if (entry != _entry || !IsCurrent())
            co_return;
    }
    _gunTransformFactor = 1.0f;
    _entering = false;
}

// Gives a new movement order only when the mode changes; repeating MoveTo each frame would restart
// the movement. None, set when the state ends, matches neither mode, so the first call of an entry
// gives an order.
void GunFightState::ChooseMovement()
{
    bool near = _locomotion->IsNear(_target->GetPosition(), _attackDistance);
    if (near && _movementType != MovementType::Walk)
    {
        _locomotion->MoveTo(*_target, LocomotionType::Strafing, PathfindingType::OnStart, false, 0.01f, true, true,
                            true);
        _movementType = MovementType::Walk;
    }
    else if (!near && _movementType != MovementType::Run)
    {
        if (auto* legs = _locomotion->LegsFixer())
            legs->Crouch(0.0f);
        _locomotion->MoveTo(*_target, LocomotionType::Default, PathfindingType::OnStart, false, 0.01f, false, true,
                            true);
        _movementType = MovementType::Run;
    }
}

// Called by TrackBird when the path interval has run out. Works out the wanted point with its
// strafe offset, looks up the nearest walkable one and rebuilds the path only if that has moved
// far enough.
void GunFightState::PlaceTarget()
{
    Engine::Vector3 bird = BirdPosition();
    Engine::Vector3 toBird = UnitOrZero(Flat(bird - ActorPosition()));
    // The stand-off direction turns gradually, so a bird circling the actor does not throw the
    // point to the other side at once. A speed of 2 and a frame of 0.02 s close 4% of the gap per
    // call; the clamp prevents overshoot on long frames.
    float t = std::clamp(_vectorFromPlayerLerpSpeed * GetRuntime().GetTime().DeltaTime(), 0.0f, 1.0f);
    _vectorFromPlayer = _vectorFromPlayer + (toBird - _vectorFromPlayer) * t;
    UpdateStrafeOffset();
    Engine::Vector3 base = _holdPosition ? _initialHoldPosition
                                         : Engine::Vector3(bird.x, 0.0f, bird.z) -
                                               _vectorFromPlayer * static_cast<float>(_distanceToPlayer);
    Engine::Vector3 point = base + _strafeOffset;
    _target->SetPosition(point);
    // When no walkable point is found the last valid one stays, so the comparison below sees no
    // new movement from this call.
    if (_pathFinding)
        if (auto nearest = _pathFinding->GetNearest(point))
            _lastValidPosition = nearest->position;
    Engine::Vector3 d = Flat(bird - ActorPosition());
    // The small y keeps the direction from being zero when the bird is directly overhead.
    _target->SetRotation(Engine::LookRotation(Engine::Vector3(d.x, 0.001f, d.z)));
    // TrackBird relies on this reset; without it the target would be placed again every frame.
    _pathUpdateTimer = 0.0f;
    // Measured from the point of the last rebuild, so small steps add up. The limit is on squared
    // length, about 0.32 units: a shift of 0.3 gives 0.09 and is ignored, one of 0.4 gives 0.16
    // and rebuilds.
    Engine::Vector3 moved = _lastValidPosition - _lastTargetPosition;
    // Small strafe steps keep the path the actor is on.
    if (Engine::Dot(moved, moved) > 0.1f)
    {
        // The walkable point goes into the target before the rebuild, so the new path leads there
        // and not to the raw offset point.
        _target->SetPosition(_lastValidPosition);
        _lastTargetPosition = _lastValidPosition;
        _locomotion->ForceRebuildPath();
    }
}

void GunFightState::OnUpdateState(float delta)
{
    // Comes before the set-up check so that the actor already closes in while it is still drawing.
    ChooseMovement();
    if (!_isSetUp || GaveUpWithoutContact(delta))
        return;
    TrackBird(delta);
}

// Endless loop of pause, standing still, leaving the run and firing. The order matters: the random
// pause comes first, so there is no shot right on entry, and the conditions are read after the
// waits, when they are current.
Engine::Routine GunFightState::StepByStep()
{
    Engine::WaitForNextFrame frame;
    Engine::WaitWhile moving([this] { return IsTooFastToShoot(); });
    while (true)
    {
        if (!_isSetUp)
            co_await frame;
        Engine::WaitForSeconds pause(Engine::Random::Range(_attackPeriod.x, _attackPeriod.y));
        co_await pause;
        co_await moving;
        // Holds fire for as long as the actor runs to its point; ChooseMovement ends this wait by
        // switching to Walk.
        while (_movementType == MovementType::Run)
        {
            _locomotion->SetRunFactor(1.0f);
            co_await frame;
        }
        _locomotion->SetRunFactor(0.0f);
        Engine::Vector3 v = BirdPosition() - ActorPosition();
        // Turned away, the loop waits a frame and goes on all the same.
        if (Engine::Dot(_animatorModule->Root().Forward(), v) < _attackDotToPlayer)
            co_await frame;
        // _isSetUp is read again because the wait at the top lasts a single frame, while drawing
        // and raising the hands can outlast the pause.
        if (_isSetUp && _pedestrianSensor != nullptr && _pedestrianSensor->IsPlayerDetected() && IsLineOfFireClear())
        {
            // Awaiting the shot lets the recoil finish before the next pause starts, so two
            // recoils from this loop never overlap.
            Engine::Routine shot = Shoot();
            co_await shot;
        }
    }
}

// The voice line comes first and plays even when there is no gun; the effects, the launch and the
// shot count need one.
Engine::Routine GunFightState::Shoot()
{
    if (_actorVoicelineManager != nullptr && _mouthOpener != nullptr)
        _actorVoicelineManager->PlayOnActor(*_mouthOpener, static_cast<VoicelineType>(_shotLine), false, false);
    Engine::Transform* gun = _gun.Get();
    if (gun == nullptr)
        co_return;
    PlayShotEffects();
    Engine::Transform* muzzle = _projectileSpawnPoint.Get();
    Engine::Vector3 from = muzzle != nullptr ? muzzle->GetPosition() : gun->GetPosition();
    Engine::Vector3 a = UnitOrZero(AimPoint() - from);
    Fire(a, Spread(a));
    ++_shotsFired;
    // The recoil: the gun's first child kicks back and returns.
    Engine::Transform* model = gun->GetChild(0);
    if (model == nullptr)
        co_return;
    // The x and y of the rest pose are kept while z goes to -0.1 for a tenth of a second and then
    // to 0.
    Engine::Vector3 rest = model->GetLocalPosition();
    Engine::WaitForSeconds kick(0.1f);
    model->SetLocalPosition(Engine::Vector3(rest.x, rest.y, -0.1f));
    co_await kick;
    Engine::WaitForSeconds settle(0.1f);
    model->SetLocalPosition(Engine::Vector3(rest.x, rest.y, 0.0f));
    co_await settle;
}

// The direction is made unit length again, so the launch strength depends on _shotForce alone and
// not on how the caller built the vector.
void GunFightState::SpawnProjectile(Projectile* projectile, const Engine::Vector3& direction)
{
    if (projectile == nullptr || !_projectileSpawnPoint)
        return;
    projectile->Setup(*_projectileSpawnPoint, true);
    projectile->SetPlayerDamage(_playerDamage);
    projectile->Activate(UnitOrZero(direction) * _shotForce);
}

// A toggle, not a show: with a draw delay the gun is attached without being shown and the first
// event reveals it, while another event would hide it again.
void GunFightState::OnEvent(const std::string& eventName)
{
    if (eventName != "GunToggle")
        return;
    if (Engine::Transform* gun = _gun.Get())
        gun->GetGameObject().SetActive(!gun->GetGameObject().ActiveSelf());
}

// The actor leaves the fight only when a real weapon was placed; otherwise it stays armed and goes
// on.
void GunFightState::OnGrabStarted(GripBase*, bool left)
{
    if (GiveGunToBird(left))
        LeaveBareHanded();
}

// Hears each state change of the machine, since the subscription lasts from initialization to
// destruction, hence the check that this very state was the one left. The weapon is released to
// physics at the handgun point, unlike a snatch, which uses the rifle point.
void GunFightState::OnStateChanged(int previousState, int currentState)
{
    if (!_dropOnKnockout || previousState != StateID() || currentState != ActorStatesBase::Knockout)
        return;
    _givenWeapon = GunDrop::Place(_weaponPool, _dropWeapon, _bodyReferences->HandGunTransform(), true);
}

// The flags and subscriptions go first, which stops tracking and keeps late animation or grab
// events from reaching a finished fight. On destruction it ends there, without calls into the
// actor's other modules.
void GunFightState::OnEndState(bool byDestroy)
{
    _entering = false;
    _movementType = MovementType::None;
    _animationEvents.Reset();
    _grabStarted.Reset();
    _isSetUp = false;
    _gunTransformFactor = 0.0f;
    if (byDestroy)
        return;
    _locomotion->SetRunFactor(0.0f);
    StandDown();
    PutGunAway();
    ReleaseHands();
}

} // namespace Velmora::Zoo::Actors
