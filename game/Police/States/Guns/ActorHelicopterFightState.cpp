/*
 * Keeps a soldier hanging from a helicopter's rope and lets him fire volleys of pellets at the
 * bird. Starting the state puts the body at the hang point and registers a fixed-step callback
 * that holds it there, while OnUpdateState turns the ropes, moves the gun and decides when to
 * shoot. The gun and the pellets both take their target from AimPoint, which leads the bird by its
 * speed. Ending the state removes the callback and gives back the legs, hands and attention. The
 * weapon drop hangs on a separate subscription to the machine's state changes, held from
 * initialization to destruction.
 */
#include "Police/States/Guns/ActorHelicopterFightState.h"

#include "Actors/Modules/Animator/ActorAnimatorFields.h"
#include "Actors/Modules/Attention/AttentionModule.h"
#include "Actors/Modules/IK/HandsIKModule.h"
#include "Actors/Modules/IK/HeadIKModule.h"
#include "Actors/Modules/LocomotionAnimator/LocomotionAnimatorModule.h"
#include "Actors/Modules/LocomotionAnimator/LocomotionLegsFixer.h"
#include "Actors/Modules/Scripts/AnimatorModule.h"
#include "Actors/Modules/Scripts/BodyReferencesModule.h"
#include "Actors/Modules/StateMachine/Base/ActorStates.h"
#include "Actors/Modules/StateMachine/Base/StateMachineModule.h"
#include "GameSystems/AudioManager/AudioManager.h"
#include "GameSystems/ObjectPoolMaster/ObjectPoolMaster.h"
#include "GeneralTools/PersistentUpdater/PersistentUpdateService.h"
#include "GeneralTools/SpeedometerSystem/Speedometer.h"
#include "GeneralTools/Utilities/UtilitiesRotations.h"
#include "NPC/Sensing/PedestrianSensorModule.h"
#include "Player/LocomotionSystem/Locomotion.h"
#include "Player/Projectiles/Projectile.h"
#include "Police/States/Guns/GunDrop.h"
#include "Weapons/Pools/ProjectileObjectPool.h"
#include "Weapons/Pools/WeaponObjectPool.h"
#include "Weapons/Weapon.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/components/ParticleSystem.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"
#include "engine/tween/TweenManager.h"

using Velmora::Zoo::Actors::ActorStates;
using Velmora::Zoo::Actors::ActorStatesBase;
namespace Fields = Velmora::Actors::ActorAnimatorFields;

BIRDTOWN_REGISTER_COMPONENT(ActorHelicopterFightState)

namespace
{
constexpr int HELICOPTER_HUNG = Fields::States::Hash("HelicopterHung");

// Gives zero for a vector too short to have a direction, which avoids a division by almost
// nothing: (3, 0, 4) becomes (0.6, 0, 0.8), and (0, 0, 0) stays as it is.
Engine::Vector3 UnitOrZero(const Engine::Vector3& v)
{
    const float length = Engine::Magnitude(v);
    return length > Engine::NormalizeEpsilon ? v / length : Engine::Vector3(0.0f);
}
} // namespace

ActorHelicopterFightState::~ActorHelicopterFightState() = default;

// The body references and the animator module are required and used without a test. The rest may
// be null, and each use has to check, as the code below does.
void ActorHelicopterFightState::Construct(
    Velmora::Actors::BodyReferencesModule& bodyReferences, Velmora::Actors::AnimatorModule& animatorModule,
    Velmora::Actors::LocomotionAnimatorModule* locomotionAnimator, ::HandsIKModule* handsIK,
    PersistentUpdateService* persistentUpdateService, Velmora::VR::Locomotion::Locomotion* bird,
    Velmora::Actors::AttentionModule* attentionModule, Velmora::Actors::HeadIKModule* headIK,
    PedestrianSensorModule* pedestrianSensor, ObjectPoolMaster* pools, Velmora::Audio::AudioManager* audioManager)
{
    _bodyReferences = &bodyReferences;
    _animatorModule = &animatorModule;
    _locomotionAnimator = locomotionAnimator;
    _handsIK = handsIK;
    _persistentUpdateService = persistentUpdateService;
    _bird = bird;
    _attentionModule = attentionModule;
    _headIK = headIK;
    _pedestrianSensor = pedestrianSensor;
    _pools = pools;
    _audioManager = audioManager;
    // Without the service there is no handle and RegisterTick does nothing: the body is then
    // placed once when the state starts and not held to the rope afterwards.
    if (_persistentUpdateService != nullptr)
        _updateHandle = std::make_unique<UpdateHandle>(_persistentUpdateService->CreateUpdateHandle(this));
}

void ActorHelicopterFightState::Serialize(Engine::Archive& archive)
{
    archive.Field("_ropePointBody", _ropePointBody);
    archive.Field("_ropePointHand", _ropePointHand);
    archive.Field("_hungPoint", _hungPoint);
    archive.Field("_hungPointOffset", _hungPointOffset);
    archive.Field("_leftHandIKTarget", _leftHandIKTarget);
    archive.Field("_rightHandIKTarget", _rightHandIKTarget);
    archive.Field("_shotSound", _shotSound);
    archive.Field("_dropWeapon", _dropWeapon);
    archive.Field("_playerDamage", _playerDamage);
    archive.Field("_gun", _gun);
    archive.Field("_shotFX", _shotFX);
    archive.Field("_gunPositionOffset", _gunPositionOffset);
    archive.Field("_gunTransformFactor", _gunTransformFactor);
    archive.Field("_attackPeriod", _attackPeriod);
    archive.Field("_minAttackDistance", _minAttackDistance);
    archive.Field("_projectileSpawnPoint", _projectileSpawnPoint);
    archive.Field("_shotForce", _shotForce);
    archive.Field("_inaccuracyMult", _inaccuracyMult);
    archive.Field("_predictionMultiplier", _predictionMultiplier);
    archive.Field("_verticalOffsetMultiplier", _verticalOffsetMultiplier);
    archive.Field("_shotCountRange", _shotCountRange);
}

int ActorHelicopterFightState::StateID() const
{
    return ActorStates::HelicopterHung;
}

void ActorHelicopterFightState::OnEnable()
{
    // Shown again while still hanging: the spawner's change to this state is then no change, so the pin
    // comes back here.
    if (StateMachine() != nullptr && StateMachine()->CurrentState() == this)
        RegisterTick();
}

void ActorHelicopterFightState::OnDisable()
{
    // A hidden soldier is not moved; OnEnable brings the pin back if this state is still the
    // current one.
    UnregisterTick();
}

void ActorHelicopterFightState::OnInitializeState()
{
    if (Engine::Animator* animator = _animatorModule->Animator())
        _spine = animator->GetBoneTransform(Engine::HumanBodyBones::Spine);
    // The visible model has to be the gun's first child. Recoil shakes the child, so it does not
    // fight OnUpdateState, which sets the pose of the gun itself.
    if (Engine::Transform* gun = _gun.Get())
        _gunModel = gun->GetChild(0);
    if (_pools != nullptr)
    {
        _projectilePool = _pools->TryGetPool<ProjectileObjectPool>();
        _weaponPool = _pools->TryGetPool<WeaponObjectPool>();
    }
    if (!_bird)
        _bird = GetScene().FindObjectOfType<Velmora::VR::Locomotion::Locomotion>();
    // Subscribed for the state's whole life and not per entry, because the handler has to see the
    // change that leaves this state.
    _stateChanged = StateMachine()->StateChanged.Subscribe([this](int previous, int current)
                                                           { OnStateChanged(previous, current); });
}

void ActorHelicopterFightState::OnDestroyState()
{
    // The handler captures this, so it must not outlive the state.
    _stateChanged.Reset();
}

Engine::Vector3 ActorHelicopterFightState::HangPosition() const
{
    const Engine::Transform* point = _hungPoint.Get();
    if (point == nullptr)
        return _animatorModule->Root().GetPosition();
    // The offset is in the point's own axes and turns with it: (0, -1, 0) hangs below a level
    // point and swings out to the side when the helicopter rolls.
    return point->GetPosition() + point->TransformVector(_hungPointOffset);
}

void ActorHelicopterFightState::OnStartState()
{
    _animatorModule->SetAnimatorEnabled(true);
    _animatorModule->SetEnabled(true);
    _animatorModule->CrossFadeInFixedTime(HELICOPTER_HUNG, 0.2f, Fields::Layers::BASE_LAYER);
    if (_locomotionAnimator != nullptr)
    {
        // Whatever walk the soldier was on ends here, or it would pull the body off the rope.
        _locomotionAnimator->Stop();
        // Stays set while he hangs; OnEndState clears it.
        if (auto* legs = _locomotionAnimator->LegsFixer())
            legs->SetIsForceIgnore(true);
    }
    if (Engine::Rigidbody* body = _bodyReferences->Rigidbody())
    {
        // Kinematic, so gravity and contacts cannot pull him off the rope between two fixed steps.
        body->SetIsKinematic(true);
        const Engine::Transform* point = _hungPoint.Get();
        const Engine::Quaternion rotation = point != nullptr ? point->GetRotation() : body->GetRotation();
        // Written to the transform and to the body as a jump. The first MovePosition then starts
        // at the rope, where otherwise it would sweep him there from wherever he stood.
        body->GetTransform().SetPositionAndRotation(HangPosition(), rotation);
        body->SetPosition(HangPosition());
        body->SetRotation(rotation);
    }
    RegisterTick();
    if (Engine::Transform* gun = _gun.Get())
    {
        gun->GetGameObject().SetActive(true);
        // Under the root the gun travels with the soldier, and OnUpdateState only has to ease it
        // to its offset from there.
        gun->SetParent(&_animatorModule->Root(), true);
    }
    if (_handsIK != nullptr)
    {
        _handsIK->SetLeftHandTarget(_leftHandIKTarget.Get());
        _handsIK->SetRightHandTarget(_rightHandIKTarget.Get());
        _handsIK->SetWeightToAll(1.0f);
    }
    if (_attentionModule != nullptr)
        _attentionModule->SetTarget(BirdRig(), -1.0f, true);
    if (_headIK != nullptr)
    {
        _headIK->SetBodyWeight(0.1f);
        _headIK->SetHeadWeight(1.0f);
    }
}

void ActorHelicopterFightState::RegisterTick()
{
    // Both OnStartState and OnEnable come here; the flag keeps the callback from being registered
    // twice.
    if (_isRegisteredTick || _persistentUpdateService == nullptr || !_updateHandle)
        return;
    _isRegisteredTick = true;
    // Runs on the fixed step despite the callback's name, since MovePosition and MoveRotation act
    // on a kinematic body in the physics step.
    _persistentUpdateService->RegisterUpdate(
        PersistentUpdateType::Fixed, [this](float delta) { LateTick(delta); }, *_updateHandle, false);
}

void ActorHelicopterFightState::UnregisterTick()
{
    // Hiding the soldier and then ending the state calls this twice; the second call finds the
    // flag cleared and does nothing.
    if (!_isRegisteredTick)
        return;
    _isRegisteredTick = false;
    if (_persistentUpdateService != nullptr && _updateHandle)
        _persistentUpdateService->RemoveUpdate(PersistentUpdateType::Fixed, *_updateHandle);
}

void ActorHelicopterFightState::LateTick(float)
{
    Engine::Rigidbody* body = _bodyReferences->Rigidbody();
    const Engine::Transform* point = _hungPoint.Get();
    if (body == nullptr || point == nullptr)
        return;
    // The hang point is read anew at each step, so he follows the helicopter as it flies and
    // turns.
    body->MovePosition(HangPosition());
    body->MoveRotation(point->GetRotation());
}

Engine::Transform* ActorHelicopterFightState::BirdRig() const
{
    return _bird ? _bird->LocomotionRigTransform() : nullptr;
}

Engine::Vector3 ActorHelicopterFightState::BirdPosition() const
{
    // With no bird the soldier's own position stands in. The vector to the bird is then zero, and
    // the ropes keep the rotation they have.
    const Engine::Transform* rig = BirdRig();
    return rig != nullptr ? rig->GetPosition() : _animatorModule->Root().GetPosition();
}

Engine::Vector3 ActorHelicopterFightState::BirdVelocity() const
{
    // Direction times speed, so (0, 0, 1) at 5 gives (0, 0, 5). Without a speedometer the bird
    // counts as standing still.
    const ::Speedometer* meter = _bird ? _bird->Speedometer() : nullptr;
    return meter != nullptr ? meter->DirectionGlobal() * meter->WorldLinearSpeed() : Engine::Vector3(0.0f);
}

Engine::Vector3 ActorHelicopterFightState::AimPoint() const
{
    const Engine::Transform* muzzle = _projectileSpawnPoint.Get();
    const Engine::Vector3 from = muzzle != nullptr ? muzzle->GetPosition() : _animatorModule->Root().GetPosition();
    // Shoot launches the pellets with the same _shotForce. The two must stay equal, or the lead
    // computed here no longer fits the pellets' flight.
    return Projectile::PredictTarget(*this, from, _shotForce, BirdPosition(), BirdVelocity(), _predictionMultiplier,
                                     _verticalOffsetMultiplier);
}

void ActorHelicopterFightState::OnUpdateState(float delta)
{
    if (Engine::Animator* animator = _animatorModule->Animator(); animator != nullptr && !animator->IsInitialized())
        animator->Rebind();
    Engine::Transform& root = _animatorModule->Root();
    const Engine::Vector3 v = BirdPosition() - root.GetPosition();
    // LookRotation needs a direction, so the ropes are left alone when the bird is at the root's
    // position.
    if (Engine::SqrMagnitude(v) > Engine::NormalizeEpsilon)
    {
        // Negated, so the ropes' forward axis points away from the bird. The turn below is capped
        // at 2000 * delta, which is 40 in an update of 0.02 s.
        const Engine::Quaternion away = Engine::LookRotation(-v);
        for (Engine::Transform* rope : {_ropePointBody.Get(), _ropePointHand.Get()})
            if (rope != nullptr)
                rope->SetRotation(Engine::RotateTowards(rope->GetRotation(), away, 2000.0f * delta));
    }
    if (Engine::Transform* gun = _gun.Get())
    {
        const Engine::Vector3 home = root.GetPosition() + root.TransformVector(_gunPositionOffset);
        // One factor limits both this move and the turn below, so tuning one changes the other: at
        // 5 and a delta of 0.02 s, each gets at most 0.1 per update.
        const Engine::Vector3 position = Engine::MoveTowards(gun->GetPosition(), home, _gunTransformFactor * delta);
        // The aim is clamped around the way the spine faces, so the gun's limits follow the upper
        // body; the root's forward serves when there is no spine bone.
        const Engine::Vector3 facing = _spine ? _spine->Forward() : root.Forward();
        const Engine::Vector3 direction =
            VLM::Utilities::ClampDirection(AimPoint() - gun->GetPosition(), facing, Engine::Vector2(0.0f, 90.0f));
        Engine::Quaternion rotation = gun->GetRotation();
        if (Engine::SqrMagnitude(direction) > Engine::NormalizeEpsilon)
            rotation = Engine::RotateTowards(rotation, Engine::LookRotation(direction), _gunTransformFactor * delta);
        gun->SetPositionAndRotation(position, rotation);
    }
    // Goes on falling below zero while the tests below hold fire, so the first update that passes
    // them shoots at once.
    _attackPeriodTimer -= delta;
    if (_attackPeriodTimer > 0.0f)
        return;
    // Despite its name this is the farthest distance he shoots from, compared in squares: with 30,
    // a bird 31 away gives 961 > 900 and he waits.
    if (Engine::SqrMagnitude(v) > _minAttackDistance * _minAttackDistance)
        return;
    // Only a bird behind him is ruled out; one exactly to the side gives 0 and passes.
    if (Engine::Dot(root.Forward(), v) < 0.0f)
        return;
    // Without a sensor he never shoots.
    if (_pedestrianSensor != nullptr && _pedestrianSensor->IsPlayerDetected())
        Shoot();
}

void ActorHelicopterFightState::Shoot()
{
    // Set before anything is spawned, so a volley that finds no muzzle or no pool still uses up
    // its period and is still counted.
    _attackPeriodTimer = Engine::Random::Range(_attackPeriod.x, _attackPeriod.y);
    ++_volleysFired;
    if (Engine::ParticleSystem* flash = _shotFX.Get())
        flash->Play(true);
    Engine::Transform* muzzle = _projectileSpawnPoint.Get();
    if (muzzle != nullptr && _audioManager != nullptr && _shotSound)
        _audioManager->PlaySound(_shotSound, muzzle->GetPosition(), nullptr);
    if (muzzle != nullptr && _projectilePool != nullptr)
    {
        // Aimed from the muzzle to the predicted point and not along the gun, so pellets go to the
        // target even while the gun is still turning.
        const Engine::Vector3 a = UnitOrZero(AimPoint() - muzzle->GetPosition());
        const int pellets =
            PelletCount(_shotCountRange, [](int low, int high) { return Engine::Random::Range(low, high); });
        for (int i = 0; i < pellets; ++i)
        {
            Projectile* pellet = _projectilePool->GetShotgunBullet();
            // A pool with nothing to give ends the volley early; _pelletsFired counts only the
            // pellets launched.
            if (pellet == nullptr)
                break;
            pellet->Setup(*muzzle, true);
            pellet->SetPlayerDamage(_playerDamage);
            // The scatter is added to the unit aim and the sum is made unit length again, so it
            // changes the direction but not the force. With _inaccuracyMult at 0.1, aim (0, 0, 1)
            // and a random (1, 0, 0) give (0.1, 0, 1), about 5.7 degrees off.
            pellet->Activate(UnitOrZero(a + Engine::Random::OnUnitSphere() * _inaccuracyMult) * _shotForce);
            ++_pelletsFired;
        }
    }
    if (Engine::Transform* model = _gunModel.Get())
    {
        // The tweens run on after this call, so they hold a Ref and test it each time: once the
        // model is destroyed, reads give zero and writes do nothing.
        Engine::Ref<Engine::Transform> ref(model);
        Engine::TweenManager& tweens = GetRuntime().Tweens();
        tweens.Punch([ref] { return ref ? ref->GetLocalEulerAngles() : Engine::Vector3(0.0f); },
                     [ref](Engine::Vector3 value)
                     {
                         if (ref)
                             ref->SetLocalEulerAngles(value);
                     },
                     Engine::Random::InsideUnitSphere() * 10.0f, 0.2f, 0, 1.0f);
        tweens.Punch([ref] { return ref ? ref->GetLocalPosition() : Engine::Vector3(0.0f); },
                     [ref](Engine::Vector3 value)
                     {
                         if (ref)
                             ref->SetLocalPosition(value);
                     },
                     Engine::Vector3(0.0f, -0.1f, 0.0f), 0.1f, 0, 1.0f);
    }
}

void ActorHelicopterFightState::OnStateChanged(int previousState, int currentState)
{
    // Only a knock-out straight from the rope drops a weapon; leaving for any other state drops
    // none.
    if (previousState != ActorStates::HelicopterHung || currentState != ActorStatesBase::Knockout)
        return;
    // A soldier without a drop kind or without a pool drops nothing.
    _droppedWeapon = GunDrop::Place(_weaponPool, _dropWeapon, _bodyReferences->RifleTransform(), true);
}

void ActorHelicopterFightState::OnEndState(bool byDestroy)
{
    // Comes before the early return because the service holds a callback that captures this, and
    // it must be gone on destruction too. The rest is skipped then, as the modules it would reset
    // may be going away as well.
    UnregisterTick();
    if (byDestroy)
        return;
    if (_locomotionAnimator != nullptr)
        if (auto* legs = _locomotionAnimator->LegsFixer())
            legs->SetIsForceIgnore(false);
    if (Engine::Transform* gun = _gun.Get())
        gun->GetGameObject().SetActive(false);
    if (_handsIK != nullptr)
    {
        _handsIK->SetLeftHandTarget(nullptr);
        _handsIK->SetRightHandTarget(nullptr);
        _handsIK->SetWeightToAll(0.0f);
    }
    if (_attentionModule != nullptr)
        _attentionModule->ResetAttention();
}
