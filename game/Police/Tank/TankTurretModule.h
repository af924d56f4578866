#pragma once
// The tank's gun: every frame it turns the turret (yaw about the root's up) and the muzzle (pitch, within its
// limits) toward the aim point at a limited speed, and Shoot launches a tank rocket from the shot point with a
// little spread, a flash, a bang and a recoil of muzzle and body. The engine hums while it is enabled; the
// knock-out disables it and throws the turret off. On the tank template; main thread only.

#include "Actors/Modules/Scripts/Base/ActorModule.h"
#include "GameSystems/AudioManager/Sound.h"

#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/tween/Tween.h"

namespace Engine
{
class ParticleSystem;
class Rigidbody;
class Transform;
} // namespace Engine
namespace Velmora::Audio
{
class AudioManager;
}
class ObjectPoolMaster;

class TankTurretModule final : public Velmora::Actors::ActorModuleOf<TankTurretModule>
{
public:
    void Construct(ObjectPoolMaster* objectPoolMaster, Velmora::Audio::AudioManager* audioManager)
    {
        _objectPoolMaster = objectPoolMaster;
        _audioManager = audioManager;
    }
    void Serialize(Engine::Archive& archive) override;
    void Awake() override;
    void InitializeModule() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    // Moves the aim point; whether the muzzle already points at it within the shot dot.
    bool CheckDotToTarget(const Engine::Vector3& point);
    void ForceRotateTurret(const Engine::Vector3& point);
    void Shoot();
    void RotateTurret(bool immediately, float deltaTime);
    // The knock-out throws the turret off as a body of its own; the recovery takes it back to its seat.
    void AddRigidbodyToTurret();
    void RemoveRigidbodyFromTurret();

    Engine::Transform* Turret() const { return _turret.Get(); }
    Engine::Transform* ShotPoint() const { return _shotPoint.Get(); }
    Engine::Transform* Muzzle() const { return _muzzle.Get(); }
    float ShotForce() const { return _shotForce; }
    const Engine::Vector3& AimPoint() const { return _target; }
    int ShotsFired() const { return _shotsFired; }
    Engine::Rigidbody* TurretRigidbody() const { return _turretRigidbody.Get(); }
    Engine::Transform* Body() const { return _body.Get(); }

private:
    void Recoil();

    Engine::Ref<Engine::Transform> _root;
    Engine::Ref<Engine::Transform> _turret;
    Engine::Ref<Engine::Transform> _muzzle;
    Engine::Ref<Engine::Transform> _shotPoint;
    float _lerpSpeed = 1.0f; // degrees per second
    float _muzzleMinAngle = -10.0f;
    float _muzzleMaxAngle = 45.0f;
    Engine::Ref<Engine::ParticleSystem> _particleSystem;
    float _inaccuracyMultiplier = 0.5f;
    float _shotForce = 10.0f;
    float _shotDot = 0.95f;
    float _playerDamage = 90.0f;
    float _muzzleShootMoveDuration = 0.5f; // seconds of recoil
    // Recoil over 0..1 of the duration: how far back the muzzle and how far over the body are.
    Engine::AnimationCurve _muzzleShootCurve = Engine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
    Velmora::Audio::SoundPtr _shotSound;
    Velmora::Audio::SoundPtr _engineSound;
    // Kick the body physically instead of tilting its visual part.
    bool _physicalTilt = false;
    Engine::Ref<Engine::Transform> _body;
    float _bodyTiltAngle = 10.0f; // degrees
    Engine::Ref<Engine::Rigidbody> _rigidbody;
    float _tiltImpulse = 0.0f;

    Engine::Vector3 _turretDefaultLocalPosition{0.0f};
    Engine::Quaternion _turretDefaultLocalRotation;
    Engine::Vector3 _muzzleDefaultLocalPosition{0.0f};
    Engine::Ref<Engine::Rigidbody> _turretRigidbody;
    Engine::Tween _recoilTween;
    Velmora::Audio::AudioManager* _audioManager = nullptr;
    Engine::Vector3 _target{0.0f};
    ObjectPoolMaster* _objectPoolMaster = nullptr;
    int _shotsFired = 0;
};
