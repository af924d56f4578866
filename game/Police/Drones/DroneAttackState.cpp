/*
 * Runs the drone's attack along two lines that share the bird, the drone's body and the tuning
 * fields. OnUpdateState steers: it checks whether the attack is over, then moves the hover point
 * and the facing along with the bird. StepByStep paces the fire: it pauses, waits for range, then
 * for a clear facing, and sends out a burst through ShotRoutine and Shoot. The Override methods
 * write into the same fields that Serialize fills, and both lines read them as they go, so new
 * balance values take hold during an attack. Construct has to come before OnInitializeState, which
 * takes the bullet pool from the pool master.
 */
#include "Police/Drones/DroneAttackState.h"

#include "Actors/Modules/StateMachine/Base/StateMachineModule.h"
#include "Actors/Scripts/Voicelines/ActorVoicelineManager.h"
#include "GameSystems/AudioManager/AudioManager.h"
#include "GameSystems/AudioManager/IListenerRigSource.h"
#include "GameSystems/ObjectPoolMaster/ObjectPoolMaster.h"
#include "GeneralTools/Utilities/UtilitiesRotations.h"
#include "GeneralTools/Utilities/UtilitiesTweens.h"
#include "NPC/Sensing/IWantedLevel.h"
#include "Player/LocomotionSystem/Locomotion.h"
#include "Player/Projectiles/Projectile.h"
#include "Police/Balance/MayhemBalanceValueFloat.h"
#include "Police/Balance/MayhemBalanceValueInt.h"
#include "Police/Balance/MayhemBalanceValueVector2.h"
#include "Police/Balance/WantedBalanceValueFloat.h"
#include "Police/Drones/DroneMovement.h"
#include "Police/Drones/DroneReferences.h"
#include "Police/Drones/DroneSensorModule.h"
#include "Weapons/Pools/ProjectileObjectPool.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/components/ParticleSystem.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(DroneAttackState)

void DroneAttackState::Construct(DroneReferences& droneReferences, DroneMovement& droneMovement,
                                 IListenerRigSource* playerRig, Velmora::VR::Locomotion::Locomotion* locomotion,
                                 ObjectPoolMaster* objectPoolMaster, DroneSensorModule& droneSensorModule,
                                 Velmora::Audio::AudioManager* audioManager,
                                 ActorVoicelineManager* actorVoicelineManager)
{
    // The arguments passed as pointers may be null, and the code tests them before use; the
    // references, the movement and the sensor are required and are used untested during the
    // attack.
    _audioManager = audioManager;
    _actorVoicelineManager = actorVoicelineManager;
    _droneReferences = &droneReferences;
    _droneMovement = &droneMovement;
    _playerRig = playerRig;
    _locomotion = locomotion;
    _objectPoolMaster = objectPoolMaster;
    _droneSensorModule = &droneSensorModule;
}

void DroneAttackState::Serialize(Engine::Archive& archive)
{
    archive.Field("_duration", _duration);
    archive.Field("_pursuitSpeed", _pursuitSpeed);
    archive.Field("_standOffDistance", _standOffDistance);
    archive.Field("_exitState", _exitState);
    archive.Field("_droneFovClamp", _droneFovClamp);
    archive.Field("_playerForwardOffset", _playerForwardOffset);
    // This key has no leading underscore, unlike its neighbours; the names have to match the
    // stored data, so don't even them out.
    archive.Field("minWantedLevel", _minWantedLevel);
    archive.Field("_playerDamage", _playerDamage);
    archive.Field("_attackDistance", _attackDistance);
    archive.Field("_inaccuracyMult", _inaccuracyMult);
    archive.Field("_shotForce", _shotForce);
    archive.Field("_recoilForce", _recoilForce);
    archive.Field("_attackDotToPlayer", _attackDotToPlayer);
    archive.Field("_attackCountInQueue", _attackCountInQueue);
    archive.Field("_attackPeriodInQueue", _attackPeriodInQueue);
    archive.Field("_attackQueuePeriod", _attackQueuePeriod);
    archive.Field("_shootingPoint", _shootingPoint);
    archive.Field("_policeLightFX", _policeLightFX);
    archive.Field("_gunBarrel", _gunBarrel);
    archive.Field("_particleSystem", _particleSystem);
    archive.Field("_shotSFX", _shotSFX);
    archive.Field("_predictionMultiplier", _predictionMultiplier);
    archive.Field("_verticalOffsetMultiplier", _verticalOffsetMultiplier);
}

// Replaces the error factor instead of scaling it. Shoot reads the field per shot, so the next
// bullet already uses the new value, and 0 makes shots follow the predicted aim exactly.
void DroneAttackState::OverrideAccuracy(const WantedBalanceValueFloat& row)
{
    _inaccuracyMult = row.Value;
}

void DroneAttackState::OverrideDamage(const MayhemBalanceValueInt& row)
{
    _playerDamage = static_cast<float>(row.Value);
}

// The range is read when a pause begins, so a pause already running keeps its length.
void DroneAttackState::OverrideAttackPeriod(const MayhemBalanceValueVector2& row)
{
    _attackQueuePeriod = row.Value;
}

// The burst loop compares against this field before each shot, so a change can lengthen or cut
// short a burst under way. With 0 no shot is fired.
void DroneAttackState::OverrideAttackAmount(const MayhemBalanceValueInt& row)
{
    _attackCountInQueue = row.Value;
}

void DroneAttackState::OverrideAttackDistance(const MayhemBalanceValueFloat& row)
{
    _attackDistance = row.Value;
}

void DroneAttackState::OverrideSpeed(const MayhemBalanceValueFloat& row)
{
    // Kept here as well as passed on, because OnStartState sets the movement's speed from this
    // field on each entry.
    _pursuitSpeed = row.Value;
    if (_droneMovement != nullptr)
        _droneMovement->OverrideSpeed(row);
}

// Null without a rig, so callers test the result before using it.
Engine::Transform* DroneAttackState::Bird() const
{
    return _playerRig != nullptr ? _playerRig->LocomotionRigTransform() : nullptr;
}

Engine::Vector3 DroneAttackState::BirdVelocity() const
{
    // Without a body the bird counts as standing still, and the aim gets no lead from its motion.
    const Engine::Rigidbody* body = _locomotion != nullptr ? _locomotion->Rigidbody() : nullptr;
    return body != nullptr ? body->GetVelocity() : Engine::Vector3(0.0f);
}

void DroneAttackState::OnInitializeState()
{
    // Looked up once; if there is no pool at this point, Shoot returns early and the drone only
    // hovers and turns.
    if (_objectPoolMaster != nullptr)
        _projectileObjectPool = _objectPoolMaster->TryGetPool<ProjectileObjectPool>();
    // A helper object whose rotation SetTargetDestination turns towards the bird, so the movement
    // can follow a transform of its own instead of the bird's.
    _rotationTarget = &GetGameObject().GetScene().CreateGameObject("RotationTarget", &GetTransform()).GetTransform();
}

void DroneAttackState::OnStartState()
{
    if (Engine::ParticleSystem* light = _policeLightFX.Get())
        light->GetGameObject().SetActive(true);
    _droneReferences->SetDroneFaceColor(_droneReferences->AggroFaceColor());
    _droneMovement->SetUpdateFrequency(1.5f);
    _droneMovement->SetSpeed(_pursuitSpeed);
    // Gives the movement a target at once, so it does not begin the attack with the one left by
    // the previous state.
    SetTargetDestination();
}

void DroneAttackState::OnUpdateState(float delta)
{
    _elapsedTime += delta;
    const IWantedLevel* wanted = _droneSensorModule->WantedSystem();
    const int stars = wanted != nullptr ? wanted->CurrentStars() : 0;
    // Both conditions must hold. With the defaults of 10 seconds and 4 stars, a drone at 12
    // seconds stays while there are 4 stars and leaves at 3, and at 6 seconds it stays even with
    // none. Without a wanted system the stars count as 0, so time alone decides.
    if (_elapsedTime >= _duration && stars < _minWantedLevel)
    {
        StateMachine()->ChangeState(DroneStateId(_exitState));
        // No steering after the change: SetTargetDestination would hand the movement this state's
        // rotation target again, which OnEndState takes away.
        return;
    }
    SetTargetDestination();
    _droneMovement->UpdateMovement(delta);
    _droneMovement->UpdateRotation();
}

void DroneAttackState::OnEndState(bool byDestroy)
{
    // Reset here because OnStartState does not do it; a later attack would otherwise start with
    // its minimum time already used up.
    _elapsedTime = 0.0f;
    // On destruction the light, the face and the movement are left alone, as they may be going
    // away too.
    if (byDestroy)
        return;
    if (Engine::ParticleSystem* light = _policeLightFX.Get())
        light->GetGameObject().SetActive(false);
    _droneReferences->SetDroneFaceColor(_droneReferences->CalmFaceColor());
    _droneMovement->SetUpdateFrequency(1.0f);
    _droneMovement->ResetSpeed();
    // The helper object belongs to this state, so the movement must not go on turning after it.
    _droneMovement->SetRotationTarget(nullptr);
}

Engine::Vector3 DroneAttackState::HoverPoint(const Engine::Vector3& bird, const Engine::Vector3& birdForward,
                                             const Engine::Vector3& drone, float standOff,
                                             const Engine::Vector2& fovClamp)
{
    // Worked example: bird at the origin facing (0, 0, 1), drone at (0, 0, 10), stand-off 5.
    // toBird is (0, 0, -1), its reverse lies along the bird's forward and needs no clamping, and
    // the result is (0, 0, 5). A drone behind the bird has its direction turned into the cone
    // first, which brings it round to the front.
    const Engine::Vector3 toBird = Engine::Normalize(bird - drone);
    const Engine::Vector3 side = VLM::Utilities::ClampDirection(-toBird, birdForward, fovClamp);
    return bird + side * standOff;
}

void DroneAttackState::SetTargetDestination()
{
    const Engine::Transform* bird = Bird();
    const Engine::Rigidbody* body = _droneReferences->Rigidbody();
    if (bird == nullptr || body == nullptr)
        return;
    const Engine::Vector3 dronePosition = body->GetPosition();
    // The offset is added in the bird's local space, so the cone turns with the bird. An offset of
    // length 1 at right angles to forward tilts the cone by 45 degrees.
    const Engine::Vector3 reference =
        bird->TransformDirection(Engine::Normalize(Engine::Vectors::Forward + _playerForwardOffset));
    _droneMovement->SetTarget(
        HoverPoint(bird->GetPosition(), reference, dronePosition, _standOffDistance, _droneFovClamp));
    const Engine::Vector3 toBird = Engine::Normalize(bird->GetPosition() - dronePosition);
    if (Engine::Transform* rotation = _rotationTarget.Get())
    {
        // A drone exactly at the bird's position has no direction to look along; the helper then
        // keeps its last rotation.
        if (Engine::SqrMagnitude(toBird) > 0.0f)
            rotation->SetRotation(Engine::LookRotation(toBird));
        _droneMovement->SetRotationTarget(rotation);
    }
}

bool DroneAttackState::CheckValidDirections() const
{
    const Engine::Transform* bird = Bird();
    const Engine::Rigidbody* body = _droneReferences->Rigidbody();
    if (bird == nullptr || body == nullptr)
        return false;
    const Engine::Vector3 toBird = Engine::Normalize(bird->GetPosition() - body->GetPosition());
    const Engine::Vector3 nose = body->GetTransform().Forward();
    // Two separate cones. The default 0.9 lets the nose be about 26 degrees off the line to the
    // bird; -0.7 asks that the bird look against the nose to within about 45 degrees, so the drone
    // does not fire from behind.
    return Engine::Dot(toBird, nose) >= _attackDotToPlayer && Engine::Dot(bird->Forward(), nose) < -0.7f;
}

Engine::Routine DroneAttackState::StepByStep()
{
    // The loop has no end of its own: each pass is one pause, one wait for a chance to fire and
    // one burst.
    while (true)
    {
        Engine::WaitForSeconds pause{Engine::Random::Range(_attackQueuePeriod.x, _attackQueuePeriod.y)};
        co_await pause;
        // Tested once a frame, and a missing bird or body counts as out of range. Range is not
        // tested again until the next pass.
        while (true)
        {
            const Engine::Transform* bird = Bird();
            const Engine::Rigidbody* body = _droneReferences->Rigidbody();
            if (bird != nullptr && body != nullptr &&
                Engine::Distance(bird->GetPosition(), body->GetPosition()) <= _attackDistance)
                break;
            Engine::WaitForNextFrame frame;
            co_await frame;
        }
        // Facing and detection must hold in the same frame. They open the burst but do not stop
        // it: once begun, it runs to its count.
        while (!CheckValidDirections() || !_droneSensorModule->IsPlayerDetected())
        {
            Engine::WaitForNextFrame frame;
            co_await frame;
        }
        for (int fired = 0; fired < _attackCountInQueue; ++fired)
        {
            // The wait stands before each shot, the first included, and the kick is waited out
            // after each. With 3 shots, a period of 0.2 and the 0.2 second kick, shots fall at
            // about 0.2, 0.6 and 1.0 seconds into the burst.
            Engine::WaitForSeconds between{_attackPeriodInQueue};
            co_await between;
            Engine::Routine shot = ShotRoutine();
            co_await shot;
        }
        // A burst of no shots must still give the frame back, or the routine would spin inside one frame.
        Engine::WaitForNextFrame settle;
        co_await settle;
    }
}

Engine::Routine DroneAttackState::ShotRoutine()
{
    Shoot();
    // With no kick running, as when the drone has no barrel, the routine ends in the same frame.
    while (_gunKickTween.IsActive())
    {
        Engine::WaitForNextFrame frame;
        co_await frame;
    }
}

void DroneAttackState::Shoot()
{
    Engine::Transform* muzzle = _shootingPoint.Get();
    const Engine::Transform* bird = Bird();
    // Tested before any effect, so a drone that lacks one of these gives no flash or sound for a
    // shot it cannot make.
    if (muzzle == nullptr || bird == nullptr || _projectileObjectPool == nullptr)
        return;
    _droneReferences->PlayVoiceline(_actorVoicelineManager, VoicelineType::DroneShot);
    if (Engine::ParticleSystem* flash = _particleSystem.Get())
        flash->Play(true);
    if (_audioManager != nullptr && _shotSFX)
        _audioManager->PlaySound(_shotSFX, muzzle->GetPosition());
    Projectile* bullet = _projectileObjectPool->GetDroneBullet();
    if (bullet == nullptr)
        return;
    bullet->Setup(*muzzle, true);
    // Set on each bullet because they are pooled and because the balance may have changed the
    // damage since the last shot.
    bullet->SetPlayerDamage(_playerDamage);
    const Engine::Vector3 from = muzzle->GetPosition();
    // The prediction gets the same _shotForce that launches the bullet below; changing only one of
    // them would spoil the lead.
    const Engine::Vector3 aim = Projectile::PredictTarget(*this, from, _shotForce, bird->GetPosition(), BirdVelocity(),
                                                          _predictionMultiplier, _verticalOffsetMultiplier);
    Engine::Vector3 direction = Engine::Normalize(aim - from);
    // The error is a random unit vector scaled by the factor and added to the unit aim. With 0.1 a
    // shot strays by at most about 5.7 degrees. Normalizing again keeps the error out of the
    // launch strength.
    direction = Engine::Normalize(direction + Engine::Random::OnUnitSphere() * _inaccuracyMult);
    bullet->Activate(direction * _shotForce);
    // Pushes against the direction really fired, error included, so the recoil matches the visible
    // shot.
    if (Engine::Rigidbody* body = _droneReferences->Rigidbody())
        body->AddForce(-direction * _recoilForce, Engine::ForceMode::Force);
    if (Engine::Transform* barrel = _gunBarrel.Get())
    {
        // Shots can follow each other faster than the one-second spin, so the old spin is stopped
        // before two of them turn the same barrel.
        _gunBarrelTween.Kill();
        _gunBarrelTween = VLM::Utilities::DOLocalRotateBy(*barrel, Engine::Vector3(0.0f, 0.0f, 360.0f), 1.0f)
                              .SetEase(Engine::Ease::OutQuad);
        // A kick still settling from the last shot ends where it is and springs from there.
        _gunKickTween.Kill(true);
        // ShotRoutine waits on this tween, so its 0.2 seconds also set the shortest gap between
        // shots of a burst; a longer kick slows the fire.
        _gunKickTween =
            VLM::Utilities::DOPunchLocalPosition(*barrel, Engine::Vector3(0.0f, 0.0f, -0.015f), 0.2f, 0, 1.0f);
    }
}
