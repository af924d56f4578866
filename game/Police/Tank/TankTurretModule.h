#pragma once
// The tank's gun: every frame it turns the turret (yaw about the root's up) and the muzzle (pitch, within its
// limits) toward the aim point at a limited speed, and Shoot launches a tank rocket from the shot point with a
// little spread. Disabled while the tank is knocked out. On the tank template; main thread only.

#include "Actors/Modules/Scripts/Base/ActorModule.h"

#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace Engine
{
class ParticleSystem;
class Transform;
} // namespace Engine
class ObjectPoolMaster;

class TankTurretModule final : public Velmora::Actors::ActorModuleOf<TankTurretModule>
{
public:
    void Construct(ObjectPoolMaster* objectPoolMaster) { _objectPoolMaster = objectPoolMaster; }
    void Serialize(Engine::Archive& archive) override;
    void Awake() override;
    void InitializeModule() override;
    void Update() override;

    // Moves the aim point; whether the muzzle already points at it within the shot dot.
    bool CheckDotToTarget(const Engine::Vector3& point);
    void ForceRotateTurret(const Engine::Vector3& point);
    void Shoot();
    void RotateTurret(bool immediately, float deltaTime);

    Engine::Transform* Turret() const { return _turret.Get(); }
    Engine::Transform* ShotPoint() const { return _shotPoint.Get(); }
    Engine::Transform* Muzzle() const { return _muzzle.Get(); }
    float ShotForce() const { return _shotForce; }
    const Engine::Vector3& AimPoint() const { return _target; }
    int ShotsFired() const { return _shotsFired; }

private:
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

    Engine::Vector3 _target{0.0f};
    ObjectPoolMaster* _objectPoolMaster = nullptr;
    int _shotsFired = 0;
};
