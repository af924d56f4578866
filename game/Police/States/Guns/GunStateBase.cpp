/*
 * Holds what the gun states have in common: the gun's place on the actor, its aim, the strafe
 * timing, the hands and the handover to the bird. A state calls ConstructGun, then InitializeGun,
 * which records the gun's resting place that PutGunAway later restores. During the fight TrackBird
 * is the frame step: it runs the timers, asks the derived state to place its target and poses the
 * gun. _gunTransformFactor, raised by the derived state, decides how strongly that pose takes
 * hold.
 */
#include "Police/States/Guns/GunStateBase.h"

#include "Actors/Modules/Animator/ActorAnimatorFields.h"
#include "Actors/Modules/Attention/AttentionModule.h"
#include "Actors/Modules/IK/HandsIKModule.h"
#include "Actors/Modules/LocomotionAnimator/LocomotionAnimatorModule.h"
#include "Actors/Modules/LocomotionAnimator/LocomotionLegsFixer.h"
#include "Actors/Modules/Scripts/AnimatorModule.h"
#include "Actors/Modules/Scripts/BodyReferencesModule.h"
#include "Actors/Modules/StateMachine/Base/ActorStates.h"
#include "Actors/Modules/StateMachine/Base/StateMachineModule.h"
#include "GameSystems/AudioManager/AudioManager.h"
#include "GameSystems/ObjectPoolMaster/ObjectPoolMaster.h"
#include "GrabSystem/Grips/GripBase.h"
#include "GrabSystem/HandType.h"
#include "GrabSystem/Managers/HandsGrabber.h"
#include "GrabSystem/Pickup.h"
#include "Player/Projectiles/Projectile.h"
#include "Police/States/Guns/GunDrop.h"
#include "Weapons/Pools/ProjectileObjectPool.h"
#include "Weapons/Pools/WeaponObjectPool.h"
#include "Weapons/Weapon.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/components/ParticleSystem.h"
#include "engine/serialization/Archive.h"

#include <algorithm>

namespace Velmora::Zoo::Actors
{

namespace
{
// Hashed at compile time and used by RaiseGun for whichever gun the state carries.
constexpr int RIFLE_SHOW = Velmora::Actors::ActorAnimatorFields::States::Hash("RifleShow");
} // namespace

GunStateBase::~GunStateBase() = default;

void GunStateBase::ConstructGun(Velmora::Actors::BodyReferencesModule& bodyReferences, ::HandsIKModule* handsIK,
                                ObjectPoolMaster* pools, HandsGrabber* grabber,
                                Velmora::Audio::AudioManager* audioManager)
{
    _bodyReferences = &bodyReferences;
    _handsIK = handsIK;
    _pools = pools;
    _grabber = grabber;
    _audioManager = audioManager;
}

void GunStateBase::Serialize(Engine::Archive& archive)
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
    archive.Field("_projectileSpawnPoint", _projectileSpawnPoint);
    archive.Field("_particleSystem", _particleSystem);
    archive.Field("_gunPositionOffset", _gunPositionOffset);
    archive.Field("_leftHandIKTarget", _leftHandIKTarget);
    archive.Field("_rightHandIKTarget", _rightHandIKTarget);
    archive.Field("_shotForce", _shotForce);
    archive.Field("_inaccuracyMult", _inaccuracyMult);
    archive.Field("_playerDamage", _playerDamage);
}

// On a false result from the base nothing here is recorded or subscribed, so the caller must stop
// too. Missing pools are tolerated: GunDrop then places nothing.
bool GunStateBase::InitializeGun()
{
    if (!InitializeBase())
        return false;
    if (_pools != nullptr)
    {
        _projectilePool = _pools->TryGetPool<ProjectileObjectPool>();
        _weaponPool = _pools->TryGetPool<WeaponObjectPool>();
    }
    if (!_grabber)
        _grabber = GetScene().FindObjectOfType<HandsGrabber>();
    if (Engine::Transform* gun = _gun.Get())
    {
        // Taken before a fight moves the gun; read any later, this could record an aiming pose as
        // the resting place.
        _initialGunLocalPosition = gun->GetLocalPosition();
        _initialGunLocalRotation = gun->GetLocalRotation();
        _gunParent = gun->GetParent();
    }
    _initialHoldPosition = ActorPosition();
    // A knock-out from the fight may drop the gun as a weapon the bird can take.
    _stateChanged = StateMachine()->StateChanged.Subscribe([this](int previous, int current)
                                                           { OnStateChanged(previous, current); });
    return true;
}

void GunStateBase::OnDestroyState()
{
    // The callback captures this state, so the connection must not outlive it.
    _stateChanged.Reset();
}

// Compares the object itself, so routines can tell after a wait whether they still own the actor.
bool GunStateBase::IsCurrent() const
{
    return StateMachine() != nullptr && StateMachine()->CurrentState() == this;
}

Engine::Vector3 GunStateBase::AimPoint() const
{
    Engine::Transform* muzzle = _projectileSpawnPoint.Get();
    Engine::Vector3 from = muzzle != nullptr ? muzzle->GetPosition() : ActorPosition();
    // The lead weighs the bird's speed only when the scene sets a prediction weight; the bird is taken still.
    return Projectile::PredictTarget(*this, from, _shotForce, BirdPosition(), Engine::Vector3{}, _predictionMultiplier,
                                     _verticalOffsetMultiplier);
}

// Compares squares, which spares a root: with a limit of 0.5, a speed of 0.6 gives 0.36 against
// 0.25 and is too fast. Equal counts as too fast, so with a limit of 0 even a motionless actor
// would never be allowed to shoot.
bool GunStateBase::IsTooFastToShoot() const
{
    const Engine::Vector3& v = _locomotion->Velocity();
    return Engine::Dot(v, v) >= _actorVelocityForAttackLessThan * _actorVelocityForAttackLessThan;
}

void GunStateBase::RaiseGun()
{
    RaiseUpperBody(RIFLE_SHOW);
}

// A strafe timer of zero makes the next UpdateStrafeOffset roll at once, while a path timer of
// zero delays the next placement by a full interval.
void GunStateBase::ResetTimers()
{
    _elapsedTime = 0.0f;
    _pathUpdateTimer = 0.0f;
    _strafeUpdateTimer = 0.0f;
}

// The offset has the fixed length _randomPosFactor in a random direction, and a new crouch depth
// comes with it. The timer is looked at only when this is called: with placements every 0.5 s and
// a roll of 1.2 s, the change comes at about 1.5 s.
void GunStateBase::UpdateStrafeOffset()
{
    if (_strafeUpdateTimer > 0.0f)
        return;
    _strafeOffset = Engine::Random::OnUnitSphere() * _randomPosFactor;
    _strafeUpdateTimer = Engine::Random::Range(_strafeUpdateInterval.x, _strafeUpdateInterval.y);
    if (auto* legs = _locomotion->LegsFixer())
        legs->Crouch(Engine::Random::Value());
}

// The timers move before the placement so that it sees this frame's values. PlaceTarget has to
// reset _pathUpdateTimer itself, and the gun is posed last, whether or not the target moved.
void GunStateBase::TrackBird(float delta)
{
    _pathUpdateTimer += delta;
    _strafeUpdateTimer -= delta;
    if (_pathUpdateTimer >= _pathUpdateInterval)
        PlaceTarget();
    UpdateGunPose(delta);
}

void GunStateBase::UpdateGunPose(float delta)
{
    Engine::Transform* gun = _gun.Get();
    if (gun == nullptr)
        return;
    Engine::Transform& root = _animatorModule->Root();
    float f = std::clamp(_gunTransformFactor, 0.0f, 1.0f);
    // The offset is given in the root's space, so the gun's home turns with the actor.
    Engine::Vector3 home = ActorPosition() + root.TransformVector(_gunPositionOffset);
    // Covers the fraction f of the gap that is left now, not of the original one: 0 leaves the gun
    // where it is, 1 pins it to its home.
    Engine::Vector3 position = gun->GetPosition() + (home - gun->GetPosition()) * f;
    // Aims from the position just computed, not the old one, and lets the derived state limit the
    // angle against the actor's facing.
    Engine::Vector3 aim = ClampAim(AimPoint() - position, root.Forward());
    Engine::Quaternion rotation = gun->GetRotation();
    // A zero aim has no direction, so the rotation stays. Otherwise the gun turns by a share of
    // the remaining angle: a factor of 1 and a frame of 0.02 s give 0.2, and frames of 0.1 s or
    // longer snap it fully.
    if (Engine::Magnitude(aim) > 0.00001f)
        rotation = Engine::Slerp(rotation, Engine::LookRotation(aim),
                                 std::clamp(_gunTransformFactor * delta * 10.0f, 0.0f, 1.0f));
    gun->SetPositionAndRotation(position, rotation);
}

// Under the root the gun no longer follows its resting parent, which leaves UpdateGunPose to place
// it.
void GunStateBase::AttachGun(bool show)
{
    Engine::Transform* gun = _gun.Get();
    if (gun == nullptr)
        return;
    gun->SetParent(&_animatorModule->Root(), true);
    if (show)
        gun->GetGameObject().SetActive(true);
}

// Sets the targets only; the hands do not move to them until the caller raises the weight.
void GunStateBase::TakeGunInHands()
{
    if (_handsIK == nullptr)
        return;
    _handsIK->SetLeftHandTarget(_leftHandIKTarget.Get());
    _handsIK->SetRightHandTarget(_rightHandIKTarget.Get());
}

// Without a grip the gun simply cannot be snatched. The derived state decides when to call this,
// and so from when a grab counts.
void GunStateBase::ListenForGrab()
{
    if (GripBase* grip = _fakeGrip.Get())
        _grabStarted = grip->OnGrabStarted.Subscribe([this](GripBase* g, bool left) { OnGrabStarted(g, left); });
}

void GunStateBase::PutGunAway()
{
    if (Engine::Transform* gun = _gun.Get())
    {
        // The parent goes first because the stored pose is relative to it.
        gun->SetParent(_gunParent.Get(), false);
        gun->SetLocalPositionAndRotation(_initialGunLocalPosition, _initialGunLocalRotation);
        gun->GetGameObject().SetActive(false);
    }
}

void GunStateBase::ReleaseHands()
{
    if (_handsIK == nullptr)
        return;
    // The weight drops before the targets are cleared, so the hands are never pulled towards a
    // missing target.
    _handsIK->SetWeightToAll(0.0f);
    _handsIK->SetLeftHandTarget(nullptr);
    _handsIK->SetRightHandTarget(nullptr);
}

// Flash and sound are independent: either plays without the other when its parts are not set.
void GunStateBase::PlayShotEffects()
{
    if (Engine::ParticleSystem* flash = _particleSystem.Get())
        flash->Play(true);
    if (Engine::Transform* muzzle = _projectileSpawnPoint.Get();
        muzzle != nullptr && _audioManager != nullptr && _shotSound)
        _audioManager->PlaySound(_shotSound, muzzle->GetPosition(), nullptr);
}

// The inaccuracy bounds the angle: 0.1 shifts a unit aim by at most 0.1 before it is made unit
// length again, which is under 6 degrees. With 0 the aim keeps its direction.
Engine::Vector3 GunStateBase::Spread(const Engine::Vector3& aim) const
{
    return UnitOrZero(aim + Engine::Random::OnUnitSphere() * _inaccuracyMult);
}

bool GunStateBase::GiveGunToBird(bool left)
{
    // Only the kind handed over is real: a gun of kind None leaves the bird's paw empty and the actor armed.
    Weapon* weapon = GunDrop::Place(_weaponPool, _dropWeapon, _bodyReferences->RifleTransform(), false);
    if (weapon == nullptr)
        return false;
    // GunDrop returns a weapon only if it has a pickup, which is why the pickup is used below
    // without a check. The weapon stays kinematic, so it does not fall before the paw holds it.
    _givenWeapon = weapon;
    if (HandsGrabber* grabber = _grabber.Get())
        if (GripBase* grip = weapon->Pickup()->MainGrip())
            grabber->Grab(*grip, left ? HandType::Left : HandType::Right);
    return true;
}

// TryGetState serves only as a test for whether this actor has a fight state; one without it runs
// away in panic instead.
void GunStateBase::LeaveBareHanded()
{
    Velmora::Actors::StateBase* fight = nullptr;
    StateMachine()->ChangeState(StateMachine()->TryGetState(ActorStates::ActorFight, fight)
                                    ? ActorStates::ActorFight
                                    : ActorStates::ActorPanicRun);
}

// Straightens the legs, stops the movement, lowers the arms and lets go of the attention target,
// so that nothing of the stance carries over into the next state.
void GunStateBase::StandDown()
{
    if (auto* legs = _locomotion->LegsFixer())
        legs->Crouch(0.0f);
    _locomotion->Stop();
    LowerUpperBody();
    if (_attentionModule != nullptr)
        _attentionModule->ResetAttention();
}

} // namespace Velmora::Zoo::Actors
