#include "Police/Tank/TankTurretModule.h"

#include "GameSystems/ObjectPoolMaster/ObjectPoolMaster.h"
#include "Weapons/Pools/ProjectileObjectPool.h"
#include "Weapons/Projectiles/Projectile.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/render/components/ParticleSystem.h"
#include "engine/serialization/Archive.h"

#include <algorithm>

BIRDTOWN_REGISTER_COMPONENT(TankTurretModule)

void TankTurretModule::Serialize(Engine::Archive& archive)
{
    archive.Field("_root", _root);
    archive.Field("_turret", _turret);
    archive.Field("_muzzle", _muzzle);
    archive.Field("_shotPoint", _shotPoint);
    archive.Field("_lerpSpeed", _lerpSpeed);
    archive.Field("_muzzleMinAngle", _muzzleMinAngle);
    archive.Field("_muzzleMaxAngle", _muzzleMaxAngle);
    archive.Field("_particleSystem", _particleSystem);
    archive.Field("_inaccuracyMultiplier", _inaccuracyMultiplier);
    archive.Field("_shotForce", _shotForce);
    archive.Field("_shotDot", _shotDot);
    archive.Field("_playerDamage", _playerDamage);
}

void TankTurretModule::Awake()
{
    if (Engine::Transform* muzzle = _muzzle.Get())
        _target = muzzle->GetPosition() + muzzle->Forward() * 10.0f;
}

void TankTurretModule::InitializeModule() {}

void TankTurretModule::Update()
{
    RotateTurret(false, GetWorld().GetTime().DeltaTime());
}

bool TankTurretModule::CheckDotToTarget(const Engine::Vector3& point)
{
    _target = point;
    Engine::Transform* muzzle = _muzzle.Get();
    if (muzzle == nullptr)
        return false;
    const Engine::Vector3 toTarget = Engine::Normalize(point - muzzle->GetPosition());
    return Engine::Dot(muzzle->Forward(), toTarget) > _shotDot;
}

void TankTurretModule::ForceRotateTurret(const Engine::Vector3& point)
{
    _target = point;
    RotateTurret(true, 0.0f);
}

void TankTurretModule::RotateTurret(bool immediately, float deltaTime)
{
    Engine::Transform* turret = _turret.Get();
    Engine::Transform* muzzle = _muzzle.Get();
    if (turret == nullptr || muzzle == nullptr)
        return;
    const Engine::Vector3 up = _root ? _root->Up() : Engine::Vectors::Up;
    const float step = _lerpSpeed * deltaTime;
    auto turn = [&](Engine::Transform& part, const Engine::Quaternion& goal)
    { part.SetRotation(immediately ? goal : Engine::RotateTowards(part.GetRotation(), goal, step)); };

    Engine::Vector3 flat = _target - turret->GetPosition();
    flat.y = 0.0f;
    if (Engine::Magnitude(flat) > 0.00001f)
        turn(*turret, Engine::LookRotation(Engine::Normalize(flat), up));

    // Pitch in the turret's vertical plane; a positive angle about the right axis turns the muzzle down.
    const Engine::Vector3 right = turret->Right();
    const Engine::Vector3 forward = Engine::Normalize(Engine::ProjectOnPlane(turret->Forward(), right));
    const Engine::Vector3 toTarget = Engine::Normalize(Engine::ProjectOnPlane(_target - muzzle->GetPosition(), right));
    float pitch = 0.0f;
    if (Engine::Magnitude(forward) > 0.0f && Engine::Magnitude(toTarget) > 0.0f)
        pitch = Engine::SignedAngle(forward, toTarget, right);
    pitch = std::clamp(pitch, _muzzleMinAngle, _muzzleMaxAngle);
    const Engine::Vector3 aimed = Engine::AngleAxis(pitch, right) * forward;
    turn(*muzzle, Engine::LookRotation(aimed, Engine::Cross(aimed, right)));
}

void TankTurretModule::Shoot()
{
    Engine::Transform* shotPoint = _shotPoint.Get();
    if (shotPoint == nullptr)
        return;
    if (Engine::ParticleSystem* flash = _particleSystem.Get())
        flash->Play(true);
    ProjectileObjectPool* pool =
        _objectPoolMaster != nullptr ? _objectPoolMaster->TryGetPool<ProjectileObjectPool>() : nullptr;
    Projectile* rocket = pool != nullptr ? pool->GetTankRocket() : nullptr;
    if (rocket == nullptr)
        return;
    rocket->Setup(*shotPoint, true);
    rocket->SetPlayerDamage(_playerDamage);
    const Engine::Vector3 spread = Engine::Random::InsideUnitSphere() * _inaccuracyMultiplier;
    rocket->Activate((shotPoint->Forward() + spread) * _shotForce);
    ++_shotsFired;
}
