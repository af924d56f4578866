/*
 * Runs an actor's gun fight against the bird: draw the gun, hold a place near the bird, keep the
 * barrel on it, and shoot when still and in view. Entry is a routine that draws the gun and fades
 * the hands and gun pose in; it sets _isSetUp, which opens both the rest of OnUpdateState and the
 * shooting loop in StepByStep. OnUpdateState runs each frame to pick walk or run, time out lost
 * contact, move the world-space target and pose the gun. StepByStep paces the shots and waits for
 * Shoot to finish. OnEndState undoes what Entry set up, so the state can be entered again.
 * Construct must come before OnInitializeState, which reads the actor's position through the bound
 * animator module.
 */
#include "NPC/States/Guns/GunFightState.h"

#include "Actors/Modules/Animator/ActorAnimatorFields.h"
#include "Actors/Modules/Attention/AttentionModule.h"
#include "Actors/Modules/Emotions/EmotionsModule.h"
#include "Actors/Modules/IK/HandsIKModule.h"
#include "Actors/Modules/IK/HeadIKModule.h"
#include "Actors/Modules/LocomotionAnimator/LocomotionAnimatorModule.h"
#include "Actors/Modules/LocomotionAnimator/LocomotionLegsFixer.h"
#include "Actors/Modules/Scripts/AnimatorModule.h"
#include "Actors/Modules/Scripts/BodyReferencesModule.h"
#include "Actors/Modules/StateMachine/Base/StateMachineModule.h"
#include "Actors/Scripts/Voicelines/ActorVoicelineManager.h"
#include "Actors/Scripts/Voicelines/MouthOpener.h"
#include "GameSystems/AudioManager/AudioManager.h"
#include "GameSystems/ObjectPoolMaster/ObjectPoolMaster.h"
#include "GrabSystem/Grips/GripBase.h"
#include "GrabSystem/HandType.h"
#include "GrabSystem/Managers/HandsGrabber.h"
#include "GrabSystem/Pickup.h"
#include "NPC/Sensing/PedestrianSensorModule.h"
#include "NPC/States/ActorStates.h"
#include "NPC/States/Guns/GunDrop.h"
#include "NPC/World/ActorPersonality.h"
#include "Player/LocomotionSystem/Locomotion.h"
#include "Police/IPoliceSpawner.h"
#include "Police/Wanted/WantedSystem.h"
#include "Weapons/Pools/ProjectileObjectPool.h"
#include "Weapons/Pools/WeaponObjectPool.h"
#include "Weapons/Projectiles/Projectile.h"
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

namespace Fields = Velmora::Actors::ActorAnimatorFields;
using Velmora::Actors::LocomotionType;
using Velmora::Actors::PathfindingType;

namespace
{
constexpr int RIFLE_SHOW = Fields::States::Hash("RifleShow");

// Drops the height, so distances and directions built from it are measured on the ground and a
// bird up high does not tilt them.
Engine::Vector3 Flat(Engine::Vector3 v)
{
    v.y = 0.0f;
    return v;
}

// Gives zero rather than dividing by almost nothing. That case is real: without a bird rig
// BirdPosition returns the actor's own position, and the direction to the bird is then a zero
// vector.
Engine::Vector3 UnitOrZero(const Engine::Vector3& v)
{
    float length = Engine::Magnitude(v);
    return length > 0.00001f ? v / length : Engine::Vector3{};
}
} // namespace

// The damage passed here is a starting value, as _playerDamage is also a serialized field. The
// state id, draw delay, knock-out drop and shot line are not serialized, so they stay as the
// constructor set them.
GunFightState::GunFightState(int stateID, float playerDamage, float drawDelay, bool dropOnKnockout, int shotLine)
    : _playerDamage(playerDamage), _stateID(stateID), _drawDelay(drawDelay), _dropOnKnockout(dropOnKnockout),
      _shotLine(shotLine)
{
}

GunFightState::~GunFightState() = default;

// The modules taken by reference are used without a null check later. Those taken by pointer may
// be null and are tested before use, and a missing bird, grabber or path finding service is looked
// up in the scene by OnInitializeState. Nothing passed in is owned here.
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
    _animatorModule = &animatorModule;
    _locomotion = &locomotion;
    _actorPersonality = &actorPersonality;
    _bodyReferences = &bodyReferences;
    _attentionModule = attentionModule;
    _headIK = headIK;
    _handsIK = handsIK;
    _emotions = emotions;
    _pedestrianSensor = pedestrianSensor;
    _pools = pools;
    _actorVoicelineManager = actorVoicelineManager;
    _mouthOpener = mouthOpener;
    _bird = bird;
    _grabber = grabber;
    _pathFinding = pathFinding;
    _audioManager = audioManager;
}

void GunFightState::Serialize(Engine::Archive& archive)
{
    archive.Field("_duration", _duration);
    archive.Field("_holdPosition", _holdPosition);
    archive.Field("_holdPositionUpdateOnStart", _holdPositionUpdateOnStart);
    archive.Field("_pathUpdateInterval", _pathUpdateInterval);
    archive.Field("_randomPosFactor", _randomPosFactor);
    archive.Field("_strafeUpdateInterval", _strafeUpdateInterval);
    archive.Field("_actorVelocityForAttackLessThan", _actorVelocityForAttackLessThan);
    archive.Field("_vectorFromPlayerLerpSpeed", _vectorFromPlayerLerpSpeed);
    archive.Field("_distanceToPlayerMinMax", _distanceToPlayerMinMax);
    archive.Field("_attackDistance", _attackDistance);
    archive.Field("_attackDotToPlayer", _attackDotToPlayer);
    archive.Field("_attackPeriod", _attackPeriod);
    archive.Field("_predictionMultiplier", _predictionMultiplier);
    archive.Field("_verticalOffsetMultiplier", _verticalOffsetMultiplier);
    archive.Field("_shotSound", _shotSound);
    archive.Field("_dropWeapon", _dropWeapon);
    archive.Field("_gun", _gun);
    archive.Field("_fakeGrip", _fakeGrip);
    archive.Field("_projectileSpawnPoint", _projectileSpawnPoint);
    archive.Field("_particleSystem", _particleSystem);
    archive.Field("_gunPositionOffset", _gunPositionOffset);
    archive.Field("_leftHandIKTarget", _leftHandIKTarget);
    archive.Field("_rightHandIKTarget", _rightHandIKTarget);
    archive.Field("_shotForce", _shotForce);
    archive.Field("_inaccuracyMult", _inaccuracyMult);
    archive.Field("_playerDamage", _playerDamage);
}

// Does its work once: an existing _target means it has run, and a second pass would make another
// target object and store a gun pose that may already be the drawn one.
void GunFightState::OnInitializeState()
{
    if (_target)
        return;
    if (_pools != nullptr)
    {
        _projectilePool = _pools->TryGetPool<ProjectileObjectPool>();
        _weaponPool = _pools->TryGetPool<WeaponObjectPool>();
    }
    if (!_bird)
        _bird = GetScene().FindObjectOfType<Velmora::VR::Locomotion::Locomotion>();
    if (!_grabber)
        _grabber = GetScene().FindObjectOfType<HandsGrabber>();
    if (!_pathFinding)
        _pathFinding = GetScene().FindObjectOfType<Platform::PathFindingService>();
    // In the world, not under the actor, so the point it walks to does not walk with it.
    Engine::GameObject& target = GetScene().CreateGameObject("FightTarget");
    _target = &target.GetTransform();
    // Remembers where the gun rests while it still hangs on its own parent. Entry moves it under
    // the actor's root, and PutGunAway needs this parent and local pose to bring it back.
    if (Engine::Transform* gun = _gun.Get())
    {
        _initialGunLocalPosition = gun->GetLocalPosition();
        _initialGunLocalRotation = gun->GetLocalRotation();
        _gunParent = gun->GetParent();
    }
    // The ends of the range are cut to whole numbers first, so 4.8 counts as 4. The pick is made
    // here rather than in Entry, so the actor keeps the same distance when it enters the fight
    // again.
    _distanceToPlayer =
        Engine::Random::Range(static_cast<int>(_distanceToPlayerMinMax.x), static_cast<int>(_distanceToPlayerMinMax.y));
    _initialHoldPosition = ActorPosition();
    // A knock-out from the fight drops the gun as a weapon the bird can take.
    _stateChanged = StateMachine()->StateChanged.Subscribe([this](int previous, int current)
                                                           { OnStateChanged(previous, current); });
}

void GunFightState::OnDestroyState()
{
    _stateChanged.Reset();
}

// The target was created in the world, so it does not go away with the actor and has to be
// destroyed by hand. The pending check avoids destroying it twice when the scene is already taking
// it down.
void GunFightState::OnDestroy()
{
    if (Engine::Transform* target = _target.Get(); target != nullptr && !target->GetGameObject().IsPendingDestroy())
        Engine::Object::Destroy(&target->GetGameObject());
}

Engine::Transform* GunFightState::BirdRig() const
{
    return _bird ? _bird->LocomotionRigTransform() : nullptr;
}

// Without a bird the actor's own position stands in, so callers get a zero offset instead of a
// null to check.
Engine::Vector3 GunFightState::BirdPosition() const
{
    Engine::Transform* rig = BirdRig();
    return rig != nullptr ? rig->GetPosition() : ActorPosition();
}

Engine::Vector3 GunFightState::BirdVelocity() const
{
    // The lead needs the bird's speed only when the scene weights it in.
    return Engine::Vector3{};
}

Engine::Vector3 GunFightState::ActorPosition() const
{
    return _animatorModule->Root().GetPosition();
}

// Tells a resumed routine whether the state is still the running one. It cannot tell a new entry
// from an old one, which is why Entry also compares its number.
bool GunFightState::IsCurrent() const
{
    return StateMachine() != nullptr && StateMachine()->CurrentState() == this;
}

// Starts from the muzzle when there is one and passes the same _shotForce that SpawnProjectile
// launches with, so the prediction and the flight use one speed. UpdateGunPose and Shoot both aim
// through here, which keeps the barrel and the bullet in agreement.
Engine::Vector3 GunFightState::AimPoint() const
{
    Engine::Transform* muzzle = _projectileSpawnPoint.Get();
    Engine::Vector3 from = muzzle != nullptr ? muzzle->GetPosition() : ActorPosition();
    return Projectile::PredictTarget(*this, from, _shotForce, BirdPosition(), BirdVelocity(), _predictionMultiplier,
                                     _verticalOffsetMultiplier);
}

// _isSetUp is cleared before the routine starts, so updates during the draw choose a movement and
// do nothing more. The raised number marks routines of earlier entries as stale.
void GunFightState::OnStartState()
{
    _isSetUp = false;
    _entering = true;
    StartRoutine(Entry(++_entry));
}

// Runs in stages: pose and target at once, then the optional draw wait, half a second of hand
// fade, and two seconds of gun fade. After each wait it checks that it still belongs to the
// running entry. If the state is left and entered again during the draw, the old routine holds 1
// while _entry is 2, and it stops although IsCurrent is true.
Engine::Routine GunFightState::Entry(int entry)
{
    if (!_animatorModule->IsState(Fields::Layers::BASE_LAYER, {Fields::States::STRAFE}))
        _animatorModule->CrossFadeInFixedTime(Fields::States::STRAFE, 0.2f);
    if (_attentionModule != nullptr)
        _attentionModule->SetTarget(BirdRig(), -1.0f, true);
    if (_headIK != nullptr)
    {
        _headIK->SetBodyWeight(0.1f);
        _headIK->SetHeadWeight(1.0f);
    }
    if (auto* legs = _locomotion->LegsFixer())
        legs->Crouch(Engine::Random::Value());
    // With _isSetUp still false this comes down to ChooseMovement, which gives the actor a
    // movement order right away instead of on the next update.
    OnUpdateState(GetRuntime().GetTime().DeltaTime());
    _animatorModule->SetLayerWeight(Fields::Layers::UPPER_BODY, 1.0f);
    _animatorModule->Play(RIFLE_SHOW, Fields::Layers::UPPER_BODY);
    _animationEvents = _animatorModule->OnAnimationEventAction.Subscribe([this](std::string name) { OnEvent(name); });
    if (_emotions != nullptr)
        _emotions->ChangeEmotion(EmotionType::Angry, 100.0f, 1.0f, -1.0f);
    // Despite its name this points from the actor to the bird. Subtracting it from the bird's
    // position therefore gives a point on the actor's side.
    _vectorFromPlayer = UnitOrZero(Flat(BirdPosition() - ActorPosition()));
    _elapsedTime = 0.0f;
    _pathUpdateTimer = 0.0f;
    // Zero makes the first PlaceTarget after set-up pick a fresh strafe offset.
    _strafeUpdateTimer = 0.0f;
    if (_holdPosition)
    {
        if (_holdPositionUpdateOnStart)
            _initialHoldPosition = ActorPosition();
        _target->SetPositionAndRotation(ActorPosition(), _animatorModule->Root().GetRotation());
    }
    else
    {
        // With the actor at (0, 0, 0), the bird at (10, 3, 0) and a distance of 4, the direction
        // is (1, 0, 0) and the point is (6, 0, 0). The bird's height is dropped, and the nearest
        // path point supplies a usable one when path finding is there.
        Engine::Vector3 bird = BirdPosition();
        Engine::Vector3 point =
            Engine::Vector3(bird.x, 0.0f, bird.z) - _vectorFromPlayer * static_cast<float>(_distanceToPlayer);
        if (_pathFinding)
            if (auto nearest = _pathFinding->GetNearest(point))
                point = nearest->position;
        _target->SetPosition(point);
        Engine::Vector3 d = Flat(bird - ActorPosition());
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
    if (Engine::Transform* gun = _gun.Get())
    {
        // Under the root the gun no longer follows its holster or hand bone, so UpdateGunPose can
        // place it and the hand targets can follow it.
        gun->SetParent(&_animatorModule->Root(), true);
        // Drawn at once, the gun is shown with the draw; drawn from the holster, the clip's event shows it.
        if (_drawDelay <= 0.0f)
            gun->GetGameObject().SetActive(true);
    }
    if (_handsIK != nullptr)
    {
        _handsIK->SetLeftHandTarget(_leftHandIKTarget.Get());
        _handsIK->SetRightHandTarget(_rightHandIKTarget.Get());
    }
    Engine::WaitForNextFrame frame;
    // The weight climbs with time, 0.5 after a quarter of a second. The loop ends before it writes
    // a full 1, so the line after it sets that value.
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
    // From here on updates place the target, pose the gun and count lost contact, and shots are
    // allowed. The gun fade is still at its start, so the gun eases into place rather than
    // jumping.
    _isSetUp = true;
    // Subscribed after set-up, so the bird cannot take the gun while it is still being drawn.
    // OnEndState drops the subscription.
    if (GripBase* grip = _fakeGrip.Get())
        _grabStarted = grip->OnGrabStarted.Subscribe([this](GripBase* g, bool left) { OnGrabStarted(g, left); });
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

// Measures to the target point, not to the bird. An order is given only when the choice changes,
// because repeating MoveTo each frame would restart the movement; OnEndState sets the type back to
// None so the next entry orders again.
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
        // Stands the actor up before it runs, since PlaceTarget may have left it in a random
        // crouch.
        if (auto* legs = _locomotion->LegsFixer())
            legs->Crouch(0.0f);
        _locomotion->MoveTo(*_target, LocomotionType::Default, PathfindingType::OnStart, false, 0.01f, false, true,
                            true);
        _movementType = MovementType::Run;
    }
}

// Decides whether the fight's time-out is held back. Seeing the bird is enough for any actor.
// Police also stay in contact without seeing it while the bird is wanted and the pursuit is not
// over its limit: with a maximum of 3, a count of 3 still passes and 4 does not. Without a sensor
// there is no contact and the fight runs out.
bool GunFightState::IsInContact() const
{
    if (_pedestrianSensor == nullptr)
        return false;
    if (_pedestrianSensor->IsPlayerDetected())
        return true;
    if (_actorPersonality->ActorType() != ::ActorType::Police)
        return false;
    ::WantedSystem* wanted = _pedestrianSensor->WantedSystem();
    IPoliceSpawner* spawner = _pedestrianSensor->PoliceSpawner();
    return wanted != nullptr && spawner != nullptr && wanted->WantedLevel() >= 1 &&
           spawner->CurrentPoliceAggroCount() <= spawner->MaxPoliceAggroCount();
}

// Moves the target every _pathUpdateInterval rather than each frame. The direction to the bird
// follows by a lerp, so the standing point swings round behind a circling bird instead of
// snapping.
void GunFightState::PlaceTarget()
{
    Engine::Vector3 bird = BirdPosition();
    Engine::Vector3 toBird = UnitOrZero(Flat(bird - ActorPosition()));
    float t = std::clamp(_vectorFromPlayerLerpSpeed * GetRuntime().GetTime().DeltaTime(), 0.0f, 1.0f);
    _vectorFromPlayer = _vectorFromPlayer + (toBird - _vectorFromPlayer) * t;
    // The timer runs down each frame but is tested only at a placement, so a new offset waits for
    // the next one. With placements every 0.5 seconds and a timer of 1.2, the offset changes at
    // 1.5.
    if (_strafeUpdateTimer <= 0.0f)
    {
        _strafeOffset = Engine::Random::OnUnitSphere() * _randomPosFactor;
        _strafeUpdateTimer = Engine::Random::Range(_strafeUpdateInterval.x, _strafeUpdateInterval.y);
        if (auto* legs = _locomotion->LegsFixer())
            legs->Crouch(Engine::Random::Value());
    }
    // A holding actor shuffles round its fixed post; otherwise the base keeps the chosen distance
    // from the bird.
    Engine::Vector3 base = _holdPosition ? _initialHoldPosition
                                         : Engine::Vector3(bird.x, 0.0f, bird.z) -
                                               _vectorFromPlayer * static_cast<float>(_distanceToPlayer);
    Engine::Vector3 point = base + _strafeOffset;
    _target->SetPosition(point);
    if (_pathFinding)
        if (auto nearest = _pathFinding->GetNearest(point))
            _lastValidPosition = nearest->position;
    Engine::Vector3 d = Flat(bird - ActorPosition());
    // The small height keeps the vector from being zero when the bird is straight above or below
    // the actor.
    _target->SetRotation(Engine::LookRotation(Engine::Vector3(d.x, 0.001f, d.z)));
    _pathUpdateTimer = 0.0f;
    // The limit is on the squared distance, so about 0.32 units. A step of 0.3 gives 0.09 and
    // keeps the path; 0.4 gives 0.16 and rebuilds it. _lastTargetPosition changes only on a
    // rebuild, so small steps in one direction add up until they pass the limit.
    Engine::Vector3 moved = _lastValidPosition - _lastTargetPosition;
    // Small strafe steps keep the path the actor is on.
    if (Engine::Dot(moved, moved) > 0.1f)
    {
        _target->SetPosition(_lastValidPosition);
        _lastTargetPosition = _lastValidPosition;
        _locomotion->ForceRebuildPath();
    }
}

// Blends the gun from where it is towards a point fixed in the actor's own space. At factor 0 it
// stays put and at 1 it sits exactly on that point. The aim is taken from the new position, so the
// barrel lines up from where the gun will be.
void GunFightState::UpdateGunPose(float delta)
{
    Engine::Transform* gun = _gun.Get();
    if (gun == nullptr)
        return;
    Engine::Transform& root = _animatorModule->Root();
    float f = std::clamp(_gunTransformFactor, 0.0f, 1.0f);
    Engine::Vector3 home = ActorPosition() + root.TransformVector(_gunPositionOffset);
    Engine::Vector3 position = gun->GetPosition() + (home - gun->GetPosition()) * f;
    Engine::Vector3 aim = ClampAim(AimPoint() - position, root.Forward());
    Engine::Quaternion rotation = gun->GetRotation();
    // The turn is a share of what is left: with the factor at 1 and a frame of 0.02 seconds it
    // covers 0.2 of the remaining angle, so the barrel trails a fast bird.
    if (Engine::Magnitude(aim) > 0.00001f)
        rotation = Engine::Slerp(rotation, Engine::LookRotation(aim),
                                 std::clamp(_gunTransformFactor * delta * 10.0f, 0.0f, 1.0f));
    gun->SetPositionAndRotation(position, rotation);
}

void GunFightState::OnUpdateState(float delta)
{
    ChooseMovement();
    if (!_isSetUp)
        return;
    // Any contact starts the count afresh, so _duration is the longest unbroken time without
    // contact, not the length of the fight.
    if (IsInContact())
        _elapsedTime = 0.0f;
    else
    {
        _elapsedTime += delta;
        if (_elapsedTime >= _duration)
        {
            // Leave at once after the change: OnEndState puts the gun away, and the code below
            // would move the gun and target of a fight that is over.
            StateMachine()->ChangeState(ActorStates::ReturnToIdle);
            return;
        }
    }
    _pathUpdateTimer += delta;
    _strafeUpdateTimer -= delta;
    if (_pathUpdateTimer >= _pathUpdateInterval)
        PlaceTarget();
    UpdateGunPose(delta);
}

// One pass is a random pause, a wait until the actor is slow enough, a wait while it runs, then at
// most one shot. The conditions are tested after the waits, so the shot depends on what is true at
// that moment.
Engine::Routine GunFightState::StepByStep()
{
    Engine::WaitForNextFrame frame;
    Engine::WaitWhile moving(
        [this]
        {
            const Engine::Vector3& v = _locomotion->Velocity();
            // Both sides are squared, which saves a root: a limit of 0.5 means a squared speed
            // below 0.25.
            return Engine::Dot(v, v) >= _actorVelocityForAttackLessThan * _actorVelocityForAttackLessThan;
        });
    while (true)
    {
        if (!_isSetUp)
            co_await frame;
        Engine::WaitForSeconds pause(Engine::Random::Range(_attackPeriod.x, _attackPeriod.y));
        co_await pause;
        co_await moving;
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
        // _isSetUp is tested again because the wait at the top lasts a single frame, while the
        // draw may take much longer.
        if (_isSetUp && _pedestrianSensor != nullptr && _pedestrianSensor->IsPlayerDetected() && IsLineOfFireClear())
        {
            Engine::Routine shot = Shoot();
            // Waiting for the whole shot includes the 0.2 seconds of recoil, so two shots cannot
            // overlap and the next pause begins after the gun has settled.
            co_await shot;
        }
    }
}

// The voice line comes before the gun check, so an actor without a gun still speaks but fires
// nothing.
Engine::Routine GunFightState::Shoot()
{
    if (_actorVoicelineManager != nullptr && _mouthOpener != nullptr)
        _actorVoicelineManager->PlayOnActor(*_mouthOpener, static_cast<VoicelineType>(_shotLine), false, false);
    Engine::Transform* gun = _gun.Get();
    if (gun == nullptr)
        co_return;
    if (Engine::ParticleSystem* flash = _particleSystem.Get())
        flash->Play(true);
    if (Engine::Transform* muzzle = _projectileSpawnPoint.Get();
        muzzle != nullptr && _audioManager != nullptr && _shotSound)
        _audioManager->PlaySound(_shotSound, muzzle->GetPosition(), nullptr);
    Engine::Transform* muzzle = _projectileSpawnPoint.Get();
    Engine::Vector3 from = muzzle != nullptr ? muzzle->GetPosition() : gun->GetPosition();
    // The spread adds a random vector of length _inaccuracyMult to the unit aim and makes it unit
    // length again. At 0.5 the shot strays up to 30 degrees, at 0 it goes straight; above 1 it
    // could point anywhere. Fire gets both the true and the strayed direction.
    Engine::Vector3 a = UnitOrZero(AimPoint() - from);
    Engine::Vector3 s = UnitOrZero(a + Engine::Random::OnUnitSphere() * _inaccuracyMult);
    Fire(a, s);
    ++_shotsFired;
    // The recoil: the gun's first child kicks back and returns.
    Engine::Transform* model = gun->GetChild(0);
    if (model == nullptr)
        co_return;
    Engine::Vector3 rest = model->GetLocalPosition();
    Engine::WaitForSeconds kick(0.1f);
    model->SetLocalPosition(Engine::Vector3(rest.x, rest.y, -0.1f));
    co_await kick;
    Engine::WaitForSeconds settle(0.1f);
    model->SetLocalPosition(Engine::Vector3(rest.x, rest.y, 0.0f));
    co_await settle;
}

// Damage is set before Activate so the bullet carries it from the start of its flight. The
// direction is made unit length, so _shotForce alone sets the launch strength.
void GunFightState::SpawnProjectile(Projectile* projectile, const Engine::Vector3& direction)
{
    if (projectile == nullptr || !_projectileSpawnPoint)
        return;
    projectile->Setup(*_projectileSpawnPoint, true);
    projectile->SetPlayerDamage(_playerDamage);
    projectile->Activate(UnitOrZero(direction) * _shotForce);
}

// The event flips the gun rather than showing it, so the result depends on its present state.
// PutGunAway leaves it hidden, and the next event then brings it out.
void GunFightState::OnEvent(const std::string& eventName)
{
    if (eventName != "GunToggle")
        return;
    if (Engine::Transform* gun = _gun.Get())
        gun->GetGameObject().SetActive(!gun->GetGameObject().ActiveSelf());
}

// The rifle is placed and put in the same paw that reached for the fake grip before the state
// changes, as the change ends this state and puts the actor's own gun away.
void GunFightState::OnGrabStarted(GripBase*, bool left)
{
    // Only the kind handed over is real: a gun of kind None leaves the bird's paw empty and the actor armed.
    Weapon* weapon = GunDrop::Place(_weaponPool, _dropWeapon, _bodyReferences->RifleTransform(), false);
    if (weapon == nullptr)
        return;
    _givenWeapon = weapon;
    if (HandsGrabber* grabber = _grabber.Get())
        if (GripBase* grip = weapon->Pickup()->MainGrip())
            grabber->Grab(*grip, left ? HandType::Left : HandType::Right);
    // Bare-handed from here; an actor made without a fist fight runs off rather than end up in no state.
    Velmora::Actors::StateBase* fight = nullptr;
    // TryGetState serves here as a test of whether the actor has the fist fight; the state it
    // finds is not used.
    StateMachine()->ChangeState(StateMachine()->TryGetState(ActorStates::ActorFight, fight)
                                    ? ActorStates::ActorFight
                                    : ActorStates::ActorPanicRun);
}

void GunFightState::PutGunAway()
{
    if (Engine::Transform* gun = _gun.Get())
    {
        // The parent comes first, since the stored pose is local to it and would land elsewhere
        // under the actor's root.
        gun->SetParent(_gunParent.Get(), false);
        gun->SetLocalPositionAndRotation(_initialGunLocalPosition, _initialGunLocalRotation);
        gun->GetGameObject().SetActive(false);
    }
}

// The subscription lasts from initialization to OnDestroyState, so it hears changes between other
// states too. The previous id limits the drop to a knock-out that came straight from this fight.
void GunFightState::OnStateChanged(int previousState, int currentState)
{
    if (!_dropOnKnockout || previousState != StateID() || currentState != ActorStatesBase::Knockout)
        return;
    _givenWeapon = GunDrop::Place(_weaponPool, _dropWeapon, _bodyReferences->HandGunTransform(), true);
}

// Subscriptions and flags are cleared in both cases. On destruction it stops there, because the
// rest reaches into other modules of the actor that may already be gone. A waiting Entry needs no
// cancelling: it stops at its next check.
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
    if (auto* legs = _locomotion->LegsFixer())
        legs->Crouch(0.0f);
    _locomotion->Stop();
    _animatorModule->SetLayerWeight(Fields::Layers::UPPER_BODY, 0.0f);
    if (_emotions != nullptr)
        _emotions->ResetEmotion(1.0f);
    if (_attentionModule != nullptr)
        _attentionModule->ResetAttention();
    PutGunAway();
    if (_handsIK != nullptr)
    {
        // The weight goes to zero before the targets are cleared, so the hands are not pulled
        // towards a missing target.
        _handsIK->SetWeightToAll(0.0f);
        _handsIK->SetLeftHandTarget(nullptr);
        _handsIK->SetRightHandTarget(nullptr);
    }
}

} // namespace Velmora::Zoo::Actors
