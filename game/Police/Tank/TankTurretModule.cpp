/*
 * Aims the turret and muzzle at a stored world point, fires rockets with recoil, and lets the
 * turret come off as a rigid body and go back. CheckDotToTarget and ForceRotateTurret set _target,
 * and Update turns the parts towards it at a limited rate. Awake records the rest poses that the
 * recoil and RemoveRigidbodyFromTurret return to, so it has to see the parts in their seats. The
 * component should be disabled while the turret is loose, as the knockout state does, or Update
 * would keep turning it.
 */
#include "Police/Tank/TankTurretModule.h"

#include "GameSystems/AudioManager/AudioManager.h"
#include "GameSystems/ObjectPoolMaster/ObjectPoolMaster.h"
#include "Player/Projectiles/Projectile.h"
#include "Weapons/Pools/ProjectileObjectPool.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/components/ParticleSystem.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"
#include "engine/serialization/CurveField.h"
#include "engine/tween/TweenManager.h"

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
    archive.Field("_muzzleShootMoveDuration", _muzzleShootMoveDuration);
    Engine::CurveField(archive, "_muzzleShootCurve", _muzzleShootCurve);
    archive.Field("_shotSound", _shotSound);
    archive.Field("_engineSound", _engineSound);
    archive.Field("_physicalTilt", _physicalTilt);
    archive.Field("_body", _body);
    archive.Field("_bodyTiltAngle", _bodyTiltAngle);
    archive.Field("_rigidbody", _rigidbody);
    archive.Field("_tiltImpulse", _tiltImpulse);
}

void TankTurretModule::Awake()
{
    if (Engine::Transform* muzzle = _muzzle.Get())
    {
        // The first aim lies straight ahead of the muzzle, so the turret has no reason to swing
        // round before it is given a target.
        _target = muzzle->GetPosition() + muzzle->Forward() * 10.0f;
        _muzzleDefaultLocalPosition = muzzle->GetLocalPosition();
    }
    if (Engine::Transform* turret = _turret.Get())
    {
        _turretDefaultLocalPosition = turret->GetLocalPosition();
        _turretDefaultLocalRotation = turret->GetLocalRotation();
    }
}

void TankTurretModule::InitializeModule() {}

void TankTurretModule::OnEnable()
{
    // The loop is tied to the turret's transform, and OnDisable stops it by the same key.
    // Disabling the module on a knockout therefore also silences the engine.
    if (_audioManager != nullptr && _engineSound && _turret)
        _audioManager->PlayLoopingSound(_engineSound, *_turret);
}

void TankTurretModule::OnDisable()
{
    if (_audioManager != nullptr && _turret)
        _audioManager->StopLoopingSound(*_turret);
}

void TankTurretModule::OnDestroy()
{
    // A recoil still running would otherwise go on moving the parts after this component is gone.
    _recoilTween.Kill();
}

void TankTurretModule::Update()
{
    RotateTurret(false, GetWorld().GetTime().DeltaTime());
}

bool TankTurretModule::CheckDotToTarget(const Engine::Vector3& point)
{
    // Asking also steers: the point becomes the new aim even when the answer is false.
    _target = point;
    Engine::Transform* muzzle = _muzzle.Get();
    if (muzzle == nullptr)
        return false;
    const Engine::Vector3 toTarget = Engine::Normalize(point - muzzle->GetPosition());
    // Both vectors have unit length, so the dot product is the cosine of the angle between them: a
    // _shotDot of 0.5 would accept anything less than 60 degrees off. The muzzle's present
    // direction is tested, so the answer can turn true only once the parts have swung round.
    return Engine::Dot(muzzle->Forward(), toTarget) > _shotDot;
}

void TankTurretModule::ForceRotateTurret(const Engine::Vector3& point)
{
    _target = point;
    // The time step does not matter here, as the immediate mode takes the goal rotation whole.
    RotateTurret(true, 0.0f);
}

void TankTurretModule::RotateTurret(bool immediately, float deltaTime)
{
    Engine::Transform* turret = _turret.Get();
    Engine::Transform* muzzle = _muzzle.Get();
    if (turret == nullptr || muzzle == nullptr)
        return;
    // The root's up lets the turret lean with the hull; without a root, world up stands in.
    const Engine::Vector3 up = _root ? _root->Up() : Engine::Vectors::Up;
    // The most a part may turn this frame: a speed of 60 over 0.02 s gives 1.2, so the turning
    // rate does not depend on the frame rate.
    const float step = _lerpSpeed * deltaTime;
    auto turn = [&](Engine::Transform& part, const Engine::Quaternion& goal)
    { part.SetRotation(immediately ? goal : Engine::RotateTowards(part.GetRotation(), goal, step)); };

    Engine::Vector3 flat = _target - turret->GetPosition();
    // Height is dropped because the turret only gives the heading; the muzzle takes care of the
    // pitch.
    flat.y = 0.0f;
    // A target straight above or below gives no heading, so the turret keeps the rotation it has.
    if (Engine::Magnitude(flat) > 0.00001f)
        turn(*turret, Engine::LookRotation(Engine::Normalize(flat), up));

    // Pitch in the turret's vertical plane; a positive angle about the right axis turns the muzzle down.
    const Engine::Vector3 right = turret->Right();
    // Read after the turret has turned, so the muzzle pitches in the plane of the new heading.
    const Engine::Vector3 forward = Engine::Normalize(Engine::ProjectOnPlane(turret->Forward(), right));
    const Engine::Vector3 toTarget = Engine::Normalize(Engine::ProjectOnPlane(_target - muzzle->GetPosition(), right));
    float pitch = 0.0f;
    // A target at the muzzle itself, or straight out along the right axis, leaves no direction to
    // measure, and the pitch stays 0 until the clamp.
    if (Engine::Magnitude(forward) > 0.0f && Engine::Magnitude(toTarget) > 0.0f)
        pitch = Engine::SignedAngle(forward, toTarget, right);
    // With limits of -20 and 10, a target that needs -35 gets -20: the muzzle stops at its limit
    // and stays off the target.
    pitch = std::clamp(pitch, _muzzleMinAngle, _muzzleMaxAngle);
    const Engine::Vector3 aimed = Engine::AngleAxis(pitch, right) * forward;
    // The cross product supplies the muzzle's up: aimed along +Z with right along +X gives +Y, so
    // the muzzle pitches without rolling.
    turn(*muzzle, Engine::LookRotation(aimed, Engine::Cross(aimed, right)));
}

void TankTurretModule::Shoot()
{
    Engine::Transform* shotPoint = _shotPoint.Get();
    if (shotPoint == nullptr)
        return;
    // Recoil, flash and sound come before the pool is asked, so a shot that gets no rocket is
    // still seen and heard but not counted.
    Recoil();
    if (Engine::ParticleSystem* flash = _particleSystem.Get())
        flash->Play(true);
    if (_audioManager != nullptr && _shotSound)
        _audioManager->PlaySound(_shotSound, shotPoint->GetPosition(), shotPoint);
    ProjectileObjectPool* pool =
        _objectPoolMaster != nullptr ? _objectPoolMaster->TryGetPool<ProjectileObjectPool>() : nullptr;
    Projectile* rocket = pool != nullptr ? pool->GetTankRocket() : nullptr;
    if (rocket == nullptr)
        return;
    rocket->Setup(*shotPoint, true);
    // Damage and invoker are filled in before Activate sends the rocket off.
    rocket->SetPlayerDamage(_playerDamage);
    // The tank's own rockets blow up on the police's account, never the bird's.
    rocket->SetInvoker(&GetGameObject());
    // The spread is added to a unit forward vector before the force is applied, so it changes
    // speed as well as direction. A multiplier of 0.1 bends the shot by at most about 6 degrees
    // and varies its speed between 0.9 and 1.1 times _shotForce.
    const Engine::Vector3 spread = Engine::Random::InsideUnitSphere() * _inaccuracyMultiplier;
    rocket->Activate((shotPoint->Forward() + spread) * _shotForce);
    ++_shotsFired;
}

void TankTurretModule::Recoil()
{
    Engine::Transform* muzzle = _muzzle.Get();
    Engine::Transform* turret = _turret.Get();
    if (muzzle == nullptr || turret == nullptr)
        return;
    // Identity means no tilt; it stays so in the physical mode and when the muzzle points straight
    // up or down.
    Engine::Quaternion tiltGoal = Engine::Quaternions::Identity;
    if (_physicalTilt)
    {
        // Pushing at the muzzle and not at the centre of mass makes the hull rock as well as
        // slide. VelocityChange leaves the mass out of it.
        if (Engine::Rigidbody* kicked = _rigidbody.Get())
            kicked->AddForceAtPosition(-muzzle->Forward() * _tiltImpulse, muzzle->GetPosition(),
                                       Engine::ForceMode::VelocityChange);
    }
    else
    {
        // Over onto its back, away from the shot, in the root's space where the visual body lives.
        const Engine::Vector3 axis = Engine::Cross(muzzle->Forward(), Engine::Vectors::Up);
        const Engine::Vector3 localAxis = _root ? _root->InverseTransformDirection(axis) : axis;
        if (Engine::Magnitude(localAxis) > 0.00001f)
            tiltGoal = Engine::AngleAxis(_bodyTiltAngle, Engine::Normalize(localAxis));
    }
    // Back along its own forward, seen from the turret, and home again as the curve falls.
    const Engine::Vector3 back = turret->InverseTransformDirection(muzzle->Forward());
    const Engine::Vector3 home = _muzzleDefaultLocalPosition;
    // The callback holds references and copied values, not this component, and skips a part that
    // no longer exists.
    Engine::Ref<Engine::Transform> muzzleRef = _muzzle;
    // Left empty in the physical mode, where the rigid body does the rocking and the tween moves
    // only the muzzle.
    Engine::Ref<Engine::Transform> bodyRef = _physicalTilt ? Engine::Ref<Engine::Transform>() : _body;
    const Engine::AnimationCurve curve = _muzzleShootCurve;
    // A new shot replaces a recoil still running. Offsets are measured from the recorded rest
    // position, so quick shots do not add up and push the muzzle away from its seat.
    _recoilTween.Kill();
    _recoilTween =
        GetRuntime()
            .Tweens()
            .Value(0.0f, 1.0f, _muzzleShootMoveDuration,
                   [muzzleRef, bodyRef, back, home, curve, tiltGoal](float v)
                   {
                       // 0 is rest and 1 is full recoil: at 0.5 the muzzle sits half a unit behind
                       // its rest position and the body is halfway to its tilt. The curve has to
                       // end at 0 for both to come home.
                       const float c = std::clamp(curve.Evaluate(v), 0.0f, 1.0f);
                       if (muzzleRef)
                           muzzleRef->SetLocalPosition(home - back * c);
                       if (bodyRef)
                           bodyRef->SetLocalRotation(Engine::Slerp(Engine::Quaternions::Identity, tiltGoal, c));
                   })
            .SetTarget(this);
}

void TankTurretModule::AddRigidbodyToTurret()
{
    Engine::Transform* turret = _turret.Get();
    // A turret that already has its own body is left alone, so a repeated call neither adds a
    // second one nor pushes again.
    if (turret == nullptr || _turretRigidbody)
        return;
    // The turret's own shape, off while it sits on the tank, where the hull's shape covers it.
    for (Engine::Collider* collider : turret->GetGameObject().GetComponents<Engine::Collider>())
        collider->SetEnabled(true);
    auto* body = turret->GetGameObject().AddComponent<Engine::Rigidbody>();
    body->SetMass(300.0f);
    body->AddForce(turret->Up() * 10.0f, Engine::ForceMode::Impulse);
    _turretRigidbody = body;
}

void TankTurretModule::RemoveRigidbodyFromTurret()
{
    // Destroyed at the end of the frame: out of the world until then, so no physics step moves the turret off its
    // seat.
    if (Engine::Rigidbody* body = _turretRigidbody.Get())
    {
        body->SetEnabled(false);
        Engine::Object::Destroy(body);
    }
    // Emptied without waiting for the destroy, so the guard in AddRigidbodyToTurret lets the next
    // knockout through.
    _turretRigidbody = {};
    // Runs even when no body was added, so the call puts the turret in its seat either way.
    if (Engine::Transform* turret = _turret.Get())
    {
        for (Engine::Collider* collider : turret->GetGameObject().GetComponents<Engine::Collider>())
            collider->SetEnabled(false);
        // Physics has moved the turret, so it goes back to the local pose recorded in Awake,
        // relative to wherever the tank is now.
        turret->SetLocalPosition(_turretDefaultLocalPosition);
        turret->SetLocalRotation(_turretDefaultLocalRotation);
    }
}
