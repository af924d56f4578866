/*
 * Runs a sniper who holds a post, shifts around it, keeps the rifle on the bird and fires single
 * shots. OnStartState takes the rifle up and starts Entry, which raises the shared
 * _gunTransformFactor from 0 to 1; UpdateGunPose reads that factor each update to bring the rifle
 * under the aim. OnUpdateState handles contact, the strafe target and the rifle's pose, while
 * StepByStep separately times the shots and awaits Shoot. A knock-out or a grab of the rifle puts
 * the model away and hands out a pooled weapon in its place.
 */
#include "NPC/States/Guns/ActorSniperShootState.h"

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
#include "GameSystems/AudioManager/AudioManager.h"
#include "GameSystems/ObjectPoolMaster/ObjectPoolMaster.h"
#include "GeneralTools/Utilities/UtilitiesRotations.h"
#include "GrabSystem/Grips/GripBase.h"
#include "GrabSystem/HandType.h"
#include "GrabSystem/Managers/HandsGrabber.h"
#include "GrabSystem/Pickup.h"
#include "NPC/Sensing/PedestrianSensorModule.h"
#include "NPC/States/ActorStates.h"
#include "NPC/States/Guns/GunDrop.h"
#include "NPC/World/ActorPersonality.h"
#include "Player/LocomotionSystem/Locomotion.h"
#include "Police/Atmosphere/ScopeFlareController.h"
#include "Police/Wanted/WantedSystem.h"
#include "Weapons/Pools/ProjectileObjectPool.h"
#include "Weapons/Pools/WeaponObjectPool.h"
#include "Weapons/Projectiles/Projectile.h"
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

namespace Fields = Velmora::Actors::ActorAnimatorFields;
using Velmora::Actors::LocomotionType;
using Velmora::Actors::PathfindingType;

namespace
{
// The upper body pose that RaiseUpperBody plays on entry, kept as a hash because the animator
// calls here take hashes.
constexpr int RIFLE_SHOW = Fields::States::Hash("RifleShow");
} // namespace

BIRDTOWN_REGISTER_COMPONENT(ActorSniperShootState)

ActorSniperShootState::~ActorSniperShootState() = default;

// No path finding is passed, so InitializeBase looks for the scene's own. The sniper's moves are
// made with path finding off in any case.
void ActorSniperShootState::Construct(
    Velmora::Actors::AnimatorModule& animatorModule, Velmora::Actors::LocomotionAnimatorModule& locomotion,
    ActorPersonality& actorPersonality, Velmora::Actors::BodyReferencesModule& bodyReferences,
    Velmora::Actors::AttentionModule* attentionModule, Velmora::Actors::HeadIKModule* headIK, ::HandsIKModule* handsIK,
    Velmora::Actors::EmotionsModule* emotions, PedestrianSensorModule* pedestrianSensor, ObjectPoolMaster* pools,
    Velmora::VR::Locomotion::Locomotion* bird, HandsGrabber* grabber, Velmora::Audio::AudioManager* audioManager)
{
    ConstructBase(animatorModule, locomotion, actorPersonality, attentionModule, headIK, emotions, pedestrianSensor,
                  bird, nullptr);
    _bodyReferences = &bodyReferences;
    _handsIK = handsIK;
    _pools = pools;
    _grabber = grabber;
    _audioManager = audioManager;
}

// FightStateBase has no Serialize, so the two base settings used here, _duration and
// _pathUpdateInterval, are handled in this list. Timers, the entry count and the rifle's starting
// pose are run-time values and stay out.
void ActorSniperShootState::Serialize(Engine::Archive& archive)
{
    archive.Field("_duration", _duration);
    archive.Field("_pathUpdateInterval", _pathUpdateInterval);
    archive.Field("_randomPosFactor", _randomPosFactor);
    archive.Field("_strafeUpdateInterval", _strafeUpdateInterval);
    archive.Field("_actorVelocityForAttackLessThan", _actorVelocityForAttackLessThan);
    archive.Field("_attackDotToPlayer", _attackDotToPlayer);
    archive.Field("_attackPeriod", _attackPeriod);
    archive.Field("_predictionMultiplier", _predictionMultiplier);
    archive.Field("_verticalOffsetMultiplier", _verticalOffsetMultiplier);
    archive.Field("_shotSound", _shotSound);
    archive.Field("_dropWeapon", _dropWeapon);
    archive.Field("_gun", _gun);
    archive.Field("_fakeGrip", _fakeGrip);
    archive.Field("_scopeFlareController", _scopeFlareController);
    archive.Field("_projectileSpawnPoint", _projectileSpawnPoint);
    archive.Field("_particleSystem", _particleSystem);
    archive.Field("_gunPositionOffset", _gunPositionOffset);
    archive.Field("_leftHandIKTarget", _leftHandIKTarget);
    archive.Field("_rightHandIKTarget", _rightHandIKTarget);
    archive.Field("_shotForce", _shotForce);
    archive.Field("_inaccuracyMult", _inaccuracyMult);
    archive.Field("_playerDamage", _playerDamage);
}

int ActorSniperShootState::StateID() const
{
    return ActorStates::SniperShoot;
}

void ActorSniperShootState::OnInitializeState()
{
    // A second pass must stop here: the rifle could be in the actor's hands by then, and its pose
    // there would be recorded as the one to return to.
    if (!InitializeBase())
        return;
    if (_pools != nullptr)
    {
        _projectilePool = _pools->TryGetPool<ProjectileObjectPool>();
        _weaponPool = _pools->TryGetPool<WeaponObjectPool>();
    }
    if (!_grabber)
        _grabber = GetScene().FindObjectOfType<HandsGrabber>();
    // The parent and local pose are kept together, because PutRifleAway needs both to restore the
    // rifle to where it hung.
    if (Engine::Transform* gun = _gun.Get())
    {
        _initialGunLocalPosition = gun->GetLocalPosition();
        _initialGunLocalRotation = gun->GetLocalRotation();
        _gunParent = gun->GetParent();
    }
    // The post is fixed once, at initialisation, and later strafes are measured from it. The
    // sniper therefore never drifts away step by step.
    _initialHoldPosition = ActorPosition();
    // Subscribed from initialisation until OnDestroyState and not just while the state runs, since
    // the change to be caught is the one that leaves this state. The handler captures this, so the
    // connection must be reset before the object goes.
    _stateChanged = StateMachine()->StateChanged.Subscribe([this](int previous, int current)
                                                           { OnStateChanged(previous, current); });
}

void ActorSniperShootState::OnDestroyState()
{
    _stateChanged.Reset();
}

void ActorSniperShootState::OnDestroy()
{
    // The tween runs in the runtime's tween manager and not in this state, so it has to be stopped
    // by hand.
    _recoil.Kill();
    FightStateBase::OnDestroy();
}

bool ActorSniperShootState::IsCurrent() const
{
    return StateMachine() != nullptr && StateMachine()->CurrentState() == this;
}

// Aims from the muzzle, or from the actor's position when no muzzle is set, so the rifle's pose
// can still be worked out. UpdateGunPose and Shoot both use it, which keeps barrel and bullet on
// the same point.
Engine::Vector3 ActorSniperShootState::AimPoint() const
{
    Engine::Transform* muzzle = _projectileSpawnPoint.Get();
    Engine::Vector3 from = muzzle != nullptr ? muzzle->GetPosition() : ActorPosition();
    // The lead weighs the bird's speed only when the scene sets a prediction weight; the bird is taken still.
    return Projectile::PredictTarget(*this, from, _shotForce, BirdPosition(), Engine::Vector3{}, _predictionMultiplier,
                                     _verticalOffsetMultiplier);
}

// Compares the cosine of the angle between the actor's forward and the bird with the threshold:
// 0.5 would allow 60 degrees to either side, and a higher value narrows the cone. The direction is
// not flattened, so a bird high above counts as off to the side. With no direction the dot is 0,
// which passes only a threshold of 0 or less.
bool ActorSniperShootState::CheckAttackDot() const
{
    Engine::Vector3 toBird = UnitOrZero(BirdPosition() - ActorPosition());
    return _attackDotToPlayer <= Engine::Dot(_animatorModule->Root().Forward(), toBird);
}

void ActorSniperShootState::OnStartState()
{
    _isSetUp = false;
    FaceBird();
    if (auto* legs = _locomotion->LegsFixer())
        legs->Crouch(Engine::Random::Value());
    RaiseUpperBody(RIFLE_SHOW);
    _elapsedTime = 0.0f;
    _pathUpdateTimer = 0.0f;
    // At zero, the first PlaceTarget picks a fresh offset at once. That call itself comes one path
    // interval after entry, because _pathUpdateTimer counts up from zero.
    _strafeUpdateTimer = 0.0f;
    // Until the first PlaceTarget the target matches the actor's own pose, so nothing is left over
    // from an earlier run of the state.
    _target->SetPositionAndRotation(ActorPosition(), _animatorModule->Root().GetRotation());
    if (Engine::Transform* gun = _gun.Get())
    {
        // The rifle hangs from the root while the state aims it, and UpdateGunPose then sets its
        // world pose directly.
        gun->SetParent(&_animatorModule->Root(), true);
        gun->GetGameObject().SetActive(true);
    }
    // Only the targets are set here. The hands move to them as Entry raises the weight.
    if (_handsIK != nullptr)
    {
        _handsIK->SetLeftHandTarget(_leftHandIKTarget.Get());
        _handsIK->SetRightHandTarget(_rightHandIKTarget.Get());
    }
    _isSetUp = true;
    // The visible rifle's grip only reports the grab; OnGrabStarted swaps in a real weapon.
    if (GripBase* grip = _fakeGrip.Get())
        _grabStarted = grip->OnGrabStarted.Subscribe([this](GripBase* g, bool left) { OnGrabStarted(g, left); });
    // The raised number marks this run. If the first run gets 1, leaving makes it 2 and the next
    // start 3, so a leftover first routine sees that 1 is not 3 and stops.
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
        // At 0.25 seconds the hands are at half weight and the rifle's factor is 0.125; from 0.5
        // seconds the hands stay at 1 while the factor goes on rising.
        hands = std::min(t / 0.5f, 1.0f);
        if (_handsIK != nullptr)
            _handsIK->SetWeightToAll(hands);
        _gunTransformFactor = t / 2.0f;
        co_await frame;
        // Checked straight after each wait and before anything is written, because the state may
        // have ended or started again in between.
        if (entry != _entry || !IsCurrent())
            co_return;
    }
    if (_handsIK != nullptr)
        _handsIK->SetWeightToAll(1.0f);
    // The loop's last step falls short of two seconds, so the full values are set explicitly.
    _gunTransformFactor = 1.0f;
}

// Runs once per path interval. The offset and crouch change only when the strafe timer has run
// out; in between, the same spot is sent again with a fresh rotation towards the bird.
void ActorSniperShootState::PlaceTarget()
{
    if (_strafeUpdateTimer <= 0.0f)
    {
        _strafeOffset = Engine::Random::OnUnitSphere() * _randomPosFactor;
        _strafeUpdateTimer = Engine::Random::Range(_strafeUpdateInterval.x, _strafeUpdateInterval.y);
        if (auto* legs = _locomotion->LegsFixer())
            legs->Crouch(Engine::Random::Value());
    }
    _target->SetPosition(_initialHoldPosition + _strafeOffset);
    Engine::Vector3 d = Flat(BirdPosition() - ActorPosition());
    // A bird straight above or below leaves no flat direction to look along, so the target keeps
    // its last rotation.
    if (Engine::Magnitude(d) > 0.00001f)
        _target->SetRotation(Engine::LookRotation(d));
    _pathUpdateTimer = 0.0f;
    _locomotion->MoveTo(*_target, LocomotionType::Strafing, PathfindingType::Off, true, 0.01f, false, true, true);
}

// Moves the rifle by a share of the distance still left to its hold point. At factor 0.25 it
// covers a quarter of the remaining gap in that update, and at 1 it sits on the point exactly and
// follows the body without lag.
void ActorSniperShootState::UpdateGunPose(float delta)
{
    Engine::Transform* gun = _gun.Get();
    if (gun == nullptr)
        return;
    Engine::Transform& root = _animatorModule->Root();
    float f = std::clamp(_gunTransformFactor, 0.0f, 1.0f);
    Engine::Vector3 home = ActorPosition() + root.TransformVector(_gunPositionOffset);
    Engine::Vector3 position = gun->GetPosition() + (home - gun->GetPosition()) * f;
    // The aim is held within fixed angles of the body's forward, so the rifle cannot swing round
    // through the actor when the bird is behind.
    Engine::Vector3 aim = VLM::Utilities::ClampDirection(AimPoint() - position, root.Forward(),
                                                         Engine::Vector2(-30.0f, 0.0f), Engine::Vector2(-60.0f, 60.0f));
    Engine::Quaternion rotation = gun->GetRotation();
    // The turn also scales with the frame time: at full factor and a delta of 0.02 it goes 0.2 of
    // the way, so the barrel trails a moving bird. The clamp keeps a long frame from overshooting.
    if (Engine::Magnitude(aim) > 0.00001f)
        rotation = Engine::Slerp(rotation, Engine::LookRotation(aim),
                                 std::clamp(_gunTransformFactor * delta * 10.0f, 0.0f, 1.0f));
    gun->SetPositionAndRotation(position, rotation);
}

void ActorSniperShootState::OnUpdateState(float delta)
{
    if (!_isSetUp)
        return;
    ::WantedSystem* wanted = _pedestrianSensor != nullptr ? _pedestrianSensor->WantedSystem() : nullptr;
    // Stricter than the base's IsInContact: the bird must be both wanted and seen. A non-null
    // wanted system implies a sensor, so the sensor needs no test of its own here.
    bool contact = wanted != nullptr && wanted->WantedLevel() >= 1 && _pedestrianSensor->IsPlayerDetected();
    if (contact)
        _elapsedTime = 0.0f;
    else
    {
        _elapsedTime += delta;
        if (_elapsedTime >= _duration)
        {
            // The timer is kept here and not in GaveUpWithoutContact because that one leads to
            // ReturnToIdle. The return stops the rest of this update from steering a state that
            // has been left.
            StateMachine()->ChangeState(ActorStates::WarnedGun);
            return;
        }
    }
    _pathUpdateTimer += delta;
    _strafeUpdateTimer -= delta;
    if (_pathUpdateTimer >= _pathUpdateInterval)
        PlaceTarget();
    UpdateGunPose(delta);
}

// Each round waits a random pause, then for the actor to slow down, then for it to face the bird.
// Sight is tested last, just before firing; a bird out of sight costs the shot and the next round
// begins with a new pause.
Engine::Routine ActorSniperShootState::StepByStep()
{
    Engine::WaitForNextFrame frame;
    Engine::WaitWhile moving(
        [this]
        {
            const Engine::Vector3& v = _locomotion->Velocity();
            // Both sides are squared to spare a square root: a limit of 0.5 is compared as 0.25.
            return Engine::Dot(v, v) >= _actorVelocityForAttackLessThan * _actorVelocityForAttackLessThan;
        });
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
            // Awaiting the shot makes the next pause start after the recoil, so two shots never
            // overlap.
            co_await shot;
        }
    }
}

// Plays the glint to its end before firing, so the bird sees the scope flash ahead of the bullet.
Engine::Routine ActorSniperShootState::Shoot()
{
    if (ScopeFlareController* flare = _scopeFlareController.Get())
    {
        Engine::Routine glint = flare->PunchScale();
        co_await glint;
    }
    // Fetched after the glint, since the rifle may have gone during the wait.
    Engine::Transform* gun = _gun.Get();
    if (gun == nullptr)
        co_return;
    if (Engine::ParticleSystem* flash = _particleSystem.Get())
        flash->Play(true);
    Engine::Transform* muzzle = _projectileSpawnPoint.Get();
    if (muzzle != nullptr && _audioManager != nullptr && _shotSound)
        _audioManager->PlaySound(_shotSound, muzzle->GetPosition(), nullptr);
    Projectile* bullet = _projectilePool != nullptr ? _projectilePool->GetSniperBullet() : nullptr;
    if (bullet != nullptr && muzzle != nullptr)
    {
        bullet->Setup(*muzzle, true);
        bullet->SetPlayerDamage(_playerDamage);
        Engine::Vector3 a = UnitOrZero(AimPoint() - muzzle->GetPosition());
        // The random offset is added to a unit direction, so the spread is an angle and not a
        // distance: a multiplier of 0.1 turns the shot by at most about 6 degrees. Taking the unit
        // again keeps the launch at exactly _shotForce.
        Engine::Vector3 direction = UnitOrZero(a + Engine::Random::OnUnitSphere() * _inaccuracyMult);
        bullet->Activate(direction * _shotForce);
        ++_shotsFired;
    }
    // The recoil: the rifle's first child jolts round and kicks back along its barrel, then returns.
    Engine::Transform* model = gun->GetChild(0);
    // A rifle without a child skips only the recoil; the bullet has already left.
    if (model == nullptr)
        co_return;
    Engine::Ref<Engine::Transform> modelRef(model);
    const Engine::Quaternion rest = model->GetLocalRotation();
    // The tween's getter and setter share this value and may run after the routine's frame is
    // gone, so they hold it jointly instead of pointing to a local.
    auto offset = std::make_shared<Engine::Vector3>();
    _recoil.Kill();
    _recoil = GetRuntime()
                  .Tweens()
                  .Punch([offset] { return *offset; },
                         [offset, modelRef, rest](Engine::Vector3 euler)
                         {
                             *offset = euler;
                             // Each step is applied to the rest rotation and not to the current
                             // one, so the jolts do not add up. The reference is tested because
                             // the model may be destroyed while the tween runs.
                             if (modelRef)
                                 modelRef->SetLocalRotation(rest * Engine::Euler(euler.x, euler.y, euler.z));
                         },
                         Engine::Random::InsideUnitSphere() * 10.0f, 0.2f, 0, 1.0f)
                  .SetTarget(this);
    Engine::Vector3 at = model->GetLocalPosition();
    model->SetLocalPosition(Engine::Vector3(at.x, at.y, -0.1f));
    Engine::WaitForSeconds kick(0.1f);
    co_await kick;
    // Only the depth is changed, to -0.1 and then back to 0, while x and y keep the values read
    // before the kick. With the second wait the routine lasts 0.2 seconds after the shot.
    if (modelRef)
        modelRef->SetLocalPosition(Engine::Vector3(at.x, at.y, 0.0f));
    Engine::WaitForSeconds settle(0.1f);
    co_await settle;
}

void ActorSniperShootState::PutRifleAway()
{
    // At zero, UpdateGunPose would leave both position and rotation as they are, so it cannot pull
    // the rifle back to the aim.
    _gunTransformFactor = 0.0f;
    if (Engine::Transform* gun = _gun.Get())
    {
        // The parent comes first, because the stored pose is relative to it.
        gun->SetParent(_gunParent.Get(), false);
        gun->SetLocalPositionAndRotation(_initialGunLocalPosition, _initialGunLocalRotation);
    }
    if (_handsIK != nullptr)
    {
        _handsIK->SetWeightToAll(0.0f);
        _handsIK->SetLeftHandTarget(nullptr);
        _handsIK->SetRightHandTarget(nullptr);
    }
    if (Engine::Transform* gun = _gun.Get())
        gun->GetGameObject().SetActive(false);
}

void ActorSniperShootState::OnStateChanged(int previousState, int currentState)
{
    // Acts only on a knock-out that interrupts this very state. The change made by OnGrabStarted
    // also arrives here but leads elsewhere, so that path does not drop a second weapon.
    if (previousState != StateID() || currentState != ActorStatesBase::Knockout)
        return;
    PutRifleAway();
    Weapon* weapon = GunDrop::Place(_weaponPool, _dropWeapon, _bodyReferences->RifleTransform(), true);
    if (weapon != nullptr)
    {
        // The dropped rifle is limited to two rounds, so whoever picks it up cannot fire it
        // without end.
        weapon->InfiniteAmmo = false;
        weapon->SetAmmoCount(2);
    }
    _givenWeapon = weapon;
}

void ActorSniperShootState::OnGrabStarted(GripBase*, bool left)
{
    Weapon* weapon = GunDrop::Place(_weaponPool, _dropWeapon, _bodyReferences->RifleTransform(), false);
    // With no weapon to give, the grab changes nothing: the sniper keeps the rifle and stays in
    // this state.
    if (weapon == nullptr)
        return;
    _givenWeapon = weapon;
    // The hand that took hold of the model's grip is made to grab the main grip of the new weapon,
    // so the rifle stays in the same hand.
    if (HandsGrabber* grabber = _grabber.Get())
        if (GripBase* grip = weapon->Pickup()->MainGrip())
            grabber->Grab(*grip, left ? HandType::Left : HandType::Right);
    // The bird has the rifle now: the sniper's own model goes, so it is not held twice.
    PutRifleAway();
    Velmora::Actors::StateBase* fight = nullptr;
    // Disarmed, the actor fights bare-handed if its machine has that state, else it runs.
    StateMachine()->ChangeState(StateMachine()->TryGetState(ActorStates::ActorFight, fight)
                                    ? ActorStates::ActorFight
                                    : ActorStates::ActorPanicRun);
}

void ActorSniperShootState::OnEndState(bool byDestroy)
{
    // Makes a waiting Entry routine stop at its next step, even if the state is started again
    // before then.
    ++_entry;
    _isSetUp = false;
    _grabStarted.Reset();
    // At destruction the actor's other modules are left alone; the steps below only matter to an
    // actor that lives on.
    if (byDestroy)
        return;
    if (auto* legs = _locomotion->LegsFixer())
        legs->Crouch(0.0f);
    _locomotion->Stop();
    LowerUpperBody();
    if (_attentionModule != nullptr)
        _attentionModule->ResetAttention();
}

} // namespace Velmora::Zoo::Actors
