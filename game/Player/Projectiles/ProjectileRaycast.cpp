/*
 * Flies a projectile by moving its transform and testing the path behind it with scheduled rays.
 * Setup places it, then Activate resets the flight and registers two callbacks: Tick moves it and
 * counts its lifetime, FixedTick collects the previous ray's answer and schedules the next. The
 * two share the transform position, while _prevIndex and _lastTraveledDist describe the ray in
 * flight and must change together. A hit, the end of the lifetime or destruction all finish in
 * Deactivate.
 */
#include "Player/Projectiles/ProjectileRaycast.h"

#include "GeneralTools/PersistentUpdater/PersistentUpdateService.h"
#include "GeneralTools/RaycastFactory/RaycastFactory.h"
#include "GeneralTools/SpeedometerSystem/Speedometer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Physics.h"
#include "engine/serialization/Archive.h"

#include <limits>

void ProjectileRaycast::Construct(Velmora::Audio::AudioManager* audioManager, PlayerHealth* playerHealth,
                                  PersistentUpdateService* persistentUpdate, RaycastFactory* raycastFactory)
{
    Projectile::Construct(audioManager, playerHealth);
    _persistentUpdate = persistentUpdate;
    _raycastFactory = raycastFactory;
}

void ProjectileRaycast::Serialize(Engine::Archive& archive)
{
    Projectile::Serialize(archive);
    archive.Field("_lifeTime", _lifeTime);
    archive.Field("_movementSpeed", _movementSpeed);
    archive.Field("_addGravity", _addGravity);
    archive.Field("_gravityMultiplier", _gravityMultiplier);
    archive.Field("_updateRotation", _updateRotation);
    archive.Field("_visual", _visual);
    archive.Field("_speedometer", _speedometer);
    archive.Field("_layerMask", _layerMask);
}

void ProjectileRaycast::Init()
{
    Projectile::Init();
    _updateHandle = UpdateHandle(this);
}

void ProjectileRaycast::OnDestroy()
{
    // The registered callbacks capture this, so they must be removed before the object goes away.
    Deactivate();
}

void ProjectileRaycast::Setup(Engine::Transform& point, bool /*parentToPoint*/)
{
    GetTransform().SetPositionAndRotation(point.GetPosition(), point.GetRotation());
    if (!GetGameObject().ActiveSelf())
        GetGameObject().SetActive(true);
}

void ProjectileRaycast::Activate(const Engine::Vector3& force)
{
    Projectile::Activate(force);
    _direction = force;
    _lifeTimer = 0.0f;
    // The first ray starts here, so Setup has to come before Activate; otherwise that segment
    // would stretch from the old position to the muzzle.
    _lastPos = GetTransform().GetPosition();
    // A relaunch must never act on the segment of its previous flight.
    _prevIndex = ScheduledRaycastHandle{};
    // Without the tick service the projectile is marked active but does not move or expire.
    if (_persistentUpdate == nullptr)
        return;
    _persistentUpdate->RegisterUpdate(
        PersistentUpdateType::Fixed, [this](float delta) { FixedTick(delta); }, _updateHandle, true);
    _persistentUpdate->RegisterUpdate(
        PersistentUpdateType::Regular, [this](float delta) { Tick(delta); }, _updateHandle, true);
}

void ProjectileRaycast::Tick(float delta)
{
    // Velocity is updated before position, so this frame's gravity already affects the move. With
    // gravity -9.81, multiplier 1 and a delta of 0.1 s, vertical velocity falls by 0.981.
    if (_addGravity)
        _direction = _direction + Engine::Physics::GetGravity(*this) * (_gravityMultiplier * delta);
    Engine::Transform& transform = GetTransform();
    // _movementSpeed scales the velocity: at 1 the launch force is the velocity itself, and at the
    // default 0 the projectile stays in place.
    transform.SetPosition(transform.GetPosition() + _direction * (_movementSpeed * delta));
    if (_updateRotation)
        TurnVisualAlongFlight(delta);
    _lifeTimer += delta;
    // Expiry ends the flight without calling HandleHit.
    if (_lifeTimer >= _lifeTime)
        Deactivate();
}

void ProjectileRaycast::TurnVisualAlongFlight(float delta)
{
    Engine::Transform* visual = _visual.Get();
    if (visual == nullptr)
        return;
    Engine::Vector3 direction = _speedometer ? _speedometer->DirectionGlobal() : Engine::Vector3(0.0f);
    // A near-zero vector has no direction to look along, so the forward axis stands in for it.
    if (Engine::SqrMagnitude(direction) < std::numeric_limits<float>::min())
        direction = GetTransform().Forward();
    visual->SetRotation(Engine::RotateTowards(visual->GetRotation(), Engine::LookRotation(direction), 200.0f * delta));
}

void ProjectileRaycast::FixedTick(float /*delta*/)
{
    if (_raycastFactory == nullptr)
        return;
    Engine::RaycastHit hit;
    if (_prevIndex.isValid && _raycastFactory->TryGetHit(_prevIndex, hit) && hit.collider)
    {
        // A hit at 0.3 m on a 0.5 m segment is accepted, while one at 0.7 m is logged and the
        // flight goes on to schedule its next ray.
        if (hit.distance <= _lastTraveledDist + std::numeric_limits<float>::denorm_min())
        {
            // HandleHit runs while the flight is still active and the object has not yet been
            // disabled. Returning afterwards keeps a new ray from being scheduled for a finished
            // flight.
            HandleHit(hit);
            Deactivate();
            return;
        }
        // An answer farther than the segment asked for belongs to another ray; it is ignored.
        Engine::Log::Warning("INCORRECT RAYCAST HIT INFO BULLSHIT");
    }
    const Engine::Vector3 current = GetTransform().GetPosition();
    const float distance = Engine::Distance(current, _lastPos);
    // No movement means no segment to test, and dividing by the distance below would fail.
    if (distance == 0.0f)
        return;
    _prevIndex = _raycastFactory->ScheduleRay(_lastPos, (current - _lastPos) / distance, distance, _layerMask, true,
                                              _hitTriggers);
    _lastPos = current;
    _lastTraveledDist = distance;
}

void ProjectileRaycast::Deactivate()
{
    // Makes repeated calls harmless, for example when the object is destroyed after its flight has
    // ended.
    if (!_isActive)
        return;
    if (_persistentUpdate != nullptr)
    {
        // Tick and FixedTick can reach this from inside their own callbacks, so the service has to
        // accept removal while it is running them.
        _persistentUpdate->RemoveUpdate(PersistentUpdateType::Fixed, _updateHandle);
        _persistentUpdate->RemoveUpdate(PersistentUpdateType::Regular, _updateHandle);
    }
    _prevIndex = ScheduledRaycastHandle{};
    _isActive = false;
    // Despite its name, the flag applies to every end of an active flight, including expiry.
    if (_disableOnCollision)
        GetGameObject().SetActive(false);
}
