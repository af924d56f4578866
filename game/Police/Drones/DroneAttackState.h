#pragma once
// The drone's attack (id 2): its police light flashes and its face shows the aggro colour while it hovers at a
// stand-off point in the bird's forward cone with its nose on the bird and fires bursts of pooled drone bullets
// with a predicted lead and a random error; each shot flashes the muzzle, sounds, spins and kicks the barrel and
// pushes the drone back. After its minimum time it leaves once the stars fall below its minimum. The accuracy
// balance rewrites its error by the stars. On the drone's state machine; main thread only.

#include "Actors/Modules/StateMachine/Base/StateBase.h"
#include "Actors/Scripts/Voicelines/ActorVoicelineManager.h"
#include "GameSystems/AudioManager/AudioManager.h"
#include "GameSystems/AudioManager/Sound.h"
#include "Police/Drones/DroneStates.h"

#include "engine/core/Ref.h"
#include "engine/math/Vector.h"
#include "engine/tween/Tween.h"

namespace Engine
{
class ParticleSystem;
class Transform;
} // namespace Engine

class DroneMovement;
class DroneReferences;
class DroneSensorModule;
class IListenerRigSource;
class ObjectPoolMaster;
class ProjectileObjectPool;
struct MayhemBalanceValueFloat;
struct MayhemBalanceValueInt;
struct MayhemBalanceValueVector2;
struct WantedBalanceValueFloat;

namespace Velmora::VR::Locomotion
{
class Locomotion;
}

class DroneAttackState final : public Velmora::Actors::StateBase
{
public:
    void Construct(DroneReferences& droneReferences, DroneMovement& droneMovement, IListenerRigSource* playerRig,
                   Velmora::VR::Locomotion::Locomotion* locomotion, ObjectPoolMaster* objectPoolMaster,
                   DroneSensorModule& droneSensorModule, Velmora::Audio::AudioManager* audioManager = nullptr,
                   ActorVoicelineManager* actorVoicelineManager = nullptr);
    void Serialize(Engine::Archive& archive) override;

    int StateID() const override { return DroneStateId(DroneStates::Attack); }
    void OnInitializeState() override;
    void OnDestroyState() override {}
    void OnStartState() override;
    bool UseStepByStep() const override { return true; }
    Engine::Routine StepByStep() override;
    void OnUpdateState(float delta) override;
    void OnEndState(bool byDestroy) override;

    DroneStates ExitState() const { return _exitState; }
    float InaccuracyMult() const { return _inaccuracyMult; }
    void OverrideAccuracy(const WantedBalanceValueFloat& row);
    // The mayhem balance: the damage of a bullet to the bird, the pause range between bursts, the shots per
    // burst, the firing distance, and the speed (the pursuit's and the movement's, default included).
    void OverrideDamage(const MayhemBalanceValueInt& row);
    void OverrideAttackPeriod(const MayhemBalanceValueVector2& row);
    void OverrideAttackAmount(const MayhemBalanceValueInt& row);
    void OverrideAttackDistance(const MayhemBalanceValueFloat& row);
    void OverrideSpeed(const MayhemBalanceValueFloat& row);
    float PlayerDamage() const { return _playerDamage; }
    Engine::Vector2 AttackQueuePeriod() const { return _attackQueuePeriod; }
    int AttackCountInQueue() const { return _attackCountInQueue; }
    float AttackDistance() const { return _attackDistance; }
    float PursuitSpeed() const { return _pursuitSpeed; }

    // The nose is on the bird and the bird faces the drone: the drone may fire.
    bool CheckValidDirections() const;
    // The hover point: `standOff` from the bird, in the direction of the drone turned into the cone of
    // `fovClamp` degrees about the bird's forward.
    static Engine::Vector3 HoverPoint(const Engine::Vector3& bird, const Engine::Vector3& birdForward,
                                      const Engine::Vector3& drone, float standOff, const Engine::Vector2& fovClamp);

private:
    void SetTargetDestination();
    // One shot, fired whole at once; the routine lasts until the barrel's kick has settled.
    Engine::Routine ShotRoutine();
    void Shoot();
    Engine::Transform* Bird() const;
    Engine::Vector3 BirdVelocity() const;

    float _duration = 10.0f;
    float _pursuitSpeed = 10.0f;
    float _standOffDistance = 5.0f;
    float _elapsedTime = 0.0f;
    DroneStates _exitState = DroneStates::Patrol;
    Engine::Vector2 _droneFovClamp{0.0f, 60.0f};
    // Added to the bird's local forward before it is used: lifts or turns the cone the drone hovers in.
    Engine::Vector3 _playerForwardOffset{0.0f};
    int _minWantedLevel = 4;
    float _playerDamage = 20.0f;
    float _attackDistance = 5.0f;
    float _inaccuracyMult = 1.0f;
    float _shotForce = 1.0f;
    float _recoilForce = 1000.0f;
    // Authored at most 1: a dot product of unit vectors never exceeds it.
    float _attackDotToPlayer = 0.9f;
    int _attackCountInQueue = 0;
    float _attackPeriodInQueue = 0.0f;
    Engine::Vector2 _attackQueuePeriod{0.0f, 0.0f};
    Engine::Ref<Engine::Transform> _shootingPoint;
    // Its object is active only while attacking.
    Engine::Ref<Engine::ParticleSystem> _policeLightFX;
    Engine::Ref<Engine::Transform> _gunBarrel;
    Engine::Tween _gunBarrelTween;
    Engine::Tween _gunKickTween;
    Engine::Ref<Engine::ParticleSystem> _particleSystem;
    Velmora::Audio::SoundPtr _shotSFX;
    float _predictionMultiplier = 0.0f;
    float _verticalOffsetMultiplier = 0.0f;
    ProjectileObjectPool* _projectileObjectPool = nullptr;
    Engine::Ref<Engine::Transform> _rotationTarget;

    DroneReferences* _droneReferences = nullptr;
    DroneMovement* _droneMovement = nullptr;
    IListenerRigSource* _playerRig = nullptr;
    Velmora::VR::Locomotion::Locomotion* _locomotion = nullptr;
    ObjectPoolMaster* _objectPoolMaster = nullptr;
    DroneSensorModule* _droneSensorModule = nullptr;
    Velmora::Audio::AudioManager* _audioManager = nullptr;
    ActorVoicelineManager* _actorVoicelineManager = nullptr;
};
