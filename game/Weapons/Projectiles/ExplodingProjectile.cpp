/*
 * Flies a pooled projectile by moving it along a capped direction vector, and bursts it where its
 * ray struck. A launch runs through Setup and Activate, Tick then carries the flight until the
 * lifetime ends, and HandleHit answers a strike by painting and calling Explode. The burst takes
 * its message from the derived kind and sends it through the event system received in Construct;
 * without that system the sound and effect still play.
 */
#include "Weapons/Projectiles/ExplodingProjectile.h"

#include "GameSystems/AudioManager/AudioManager.h"
#include "GameSystems/QueriedEventSystem/QESEventMessage.h"
#include "GameSystems/QueriedEventSystem/QueriedEventSystem.h"
#include "Weapons/IShotPaintable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/serialization/Archive.h"

void ExplodingProjectile::Construct(Velmora::Audio::AudioManager* audioManager, PlayerHealth* playerHealth,
                                    PersistentUpdateService* persistentUpdate, RaycastFactory* raycastFactory,
                                    Velmora::QES::QueriedEventSystem* queriedEventSystem)
{
    ProjectileRaycast::Construct(audioManager, playerHealth, persistentUpdate, raycastFactory);
    _queriedEventSystem = queriedEventSystem;
}

void ExplodingProjectile::Serialize(Engine::Archive& archive)
{
    ProjectileRaycast::Serialize(archive);
    archive.Field("_maxSpeed", _maxSpeed);
    archive.Field("_explosionRadius", _explosionRadius);
    archive.Field("_explosionFx", _explosionFx);
    archive.Field("_explosionSfx", _explosionSfx);
    archive.Field("_drawSize", _drawSize);
}

// Because the shooter is cleared here, it has to be named after Setup, not before.
void ExplodingProjectile::Setup(Engine::Transform& point, bool parentToPoint)
{
    // The ring hands out projectiles still in flight: a new launch starts with no shooter until it names one.
    _invoker = nullptr;
    ProjectileRaycast::Setup(point, parentToPoint);
}

// A reused projectile's visual may still hold the turn of its last flight, so it is straightened
// before the launch.
void ExplodingProjectile::Activate(const Engine::Vector3& force)
{
    if (Engine::Transform* visual = _visual.Get())
        visual->SetLocalRotation(Engine::Quaternions::Identity);
    ProjectileRaycast::Activate(force);
}

void ExplodingProjectile::Tick(float delta)
{
    // Gravity builds up in _direction itself, which therefore acts as a velocity and need not have
    // unit length.
    if (_addGravity)
        _direction = _direction + Engine::Physics::GetGravity(*this) * (_gravityMultiplier * delta);
    // The cap applies before _movementSpeed, so the real limit is the product of both. With a cap
    // of 10, (12,0,16) has length 20 and is halved to (6,0,8); a _movementSpeed of 2 then gives 20
    // units per second.
    const float length = Engine::Magnitude(_direction);
    if (length > _maxSpeed)
        _direction = _direction * (_maxSpeed / length);
    Engine::Transform& transform = GetTransform();
    transform.SetPosition(transform.GetPosition() + _direction * (_movementSpeed * delta));
    TurnVisualAlongFlight(delta);
    _lifeTimer += delta;
    if (_lifeTimer >= _lifeTime)
        Deactivate();
}

void ExplodingProjectile::HandleHit(const Engine::RaycastHit& hit)
{
    // The base has checked the answer belongs to this segment; the burst is where it struck, not where the
    // projectile has flown on to by the time the answer is read.
    if (const Engine::Collider* struck = hit.collider.Get())
        if (auto* paintable = struck->GetGameObject().GetComponent<IShotPaintable>())
            paintable->PaintShot(hit.point, _drawSize, 0.05f);
    Explode(hit.point);
}

void ExplodingProjectile::Explode(const Engine::Vector3& at)
{
    if (_queriedEventSystem != nullptr)
        _queriedEventSystem->SendSpatialEvent(at, _explosionRadius, BurstMessage(at));
    if (_audioManager != nullptr && _explosionSfx)
        _audioManager->PlaySound(_explosionSfx, at);
    if (Engine::GameObject* fx = _explosionFx.Get())
    {
        Engine::Transform& t = fx->GetTransform();
        // On the first burst the effect may still hang below the projectile and would be carried
        // along with it; once detached it stays a root, and later bursts just move it.
        if (t.IsChildOf(GetTransform()))
            t.SetParent(nullptr, true);
        t.SetPositionAndRotation(at, Engine::Quaternions::Identity);
        // Switching off first makes an effect still active from an earlier burst start its
        // activation anew; switching on alone would change nothing.
        fx->SetActive(false);
        fx->SetActive(true);
    }
}
