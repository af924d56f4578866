/*
 * Flies a projectile by its own arithmetic and looks for contacts with overlap spheres answered
 * later. Activate registers two callbacks: the regular one moves and ages the projectile, the
 * fixed one reads the last sphere's answer and orders the next. Both can end the flight through
 * Deactivate, which unregisters them and forgets the pending sphere.
 */
#include "Weapons/Projectiles/ProjectileOverlap.h"

#include "GameSystems/AudioManager/AudioManager.h"
#include "GeneralTools/OverlapSphereFactory/OverlapSphereFactory.h"
#include "GeneralTools/PersistentUpdater/PersistentUpdateService.h"
#include "Player/PlayerDamage/PlayerHealth.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(ProjectileOverlap)

void ProjectileOverlap::Construct(Velmora::Audio::AudioManager* audioManager, PlayerHealth* playerHealth,
                                  PersistentUpdateService* persistentUpdate, OverlapSphereFactory* overlapSphereFactory)
{
    Projectile::Construct(audioManager, playerHealth);
    _persistentUpdate = persistentUpdate;
    _overlapSphereFactory = overlapSphereFactory;
}

void ProjectileOverlap::Serialize(Engine::Archive& archive)
{
    Projectile::Serialize(archive);
    archive.Field("_lifeTime", _lifeTime);
    archive.Field("_movementSpeed", _movementSpeed);
    archive.Field("_addGravity", _addGravity);
    archive.Field("_radius", _radius);
    archive.Field("_layerMask", _layerMask);
}

void ProjectileOverlap::Init()
{
    Projectile::Init();
    // One handle serves both registrations, which are told apart by their update type.
    _updateHandle = UpdateHandle(this);
}

void ProjectileOverlap::OnDestroy()
{
    Deactivate();
}

void ProjectileOverlap::Setup(Engine::Transform& point, bool /*parentToPoint*/)
{
    GetTransform().SetPositionAndRotation(point.GetPosition(), point.GetRotation());
    if (!GetGameObject().ActiveSelf())
        GetGameObject().SetActive(true);
}

void ProjectileOverlap::Activate(const Engine::Vector3& force)
{
    Projectile::Activate(force);
    // The launch force is kept as a velocity, not just a heading: its length counts towards the
    // speed.
    _direction = force;
    _lifeTimer = 0.0f;
    // A relaunch must never act on the sphere of its previous flight.
    _overlapOrderIndex = ScheduledOverlapSphereHandle{};
    // Without the tick service nothing moves the projectile, ages it or looks for contacts.
    if (_persistentUpdate == nullptr)
        return;
    // The sphere takes turns within the physics pass's budget; the flight itself is never held back.
    _persistentUpdate->RegisterUpdate(
        PersistentUpdateType::Fixed, [this](float delta) { FixedTick(delta); }, _updateHandle, false);
    _persistentUpdate->RegisterUpdate(
        PersistentUpdateType::Regular, [this](float delta) { Tick(delta); }, _updateHandle, true);
}

void ProjectileOverlap::Deactivate()
{
    // Makes repeated calls harmless, such as OnDestroy after the lifetime has already ended the
    // flight.
    if (!_isActive)
        return;
    if (_persistentUpdate != nullptr)
    {
        _persistentUpdate->RemoveUpdate(PersistentUpdateType::Fixed, _updateHandle);
        _persistentUpdate->RemoveUpdate(PersistentUpdateType::Regular, _updateHandle);
    }
    _overlapOrderIndex = ScheduledOverlapSphereHandle{};
    // The flag is cleared whether or not the object is then switched off; _disableOnCollision
    // decides that for an expired lifetime as well as for a contact.
    _isActive = false;
    if (_disableOnCollision)
        GetGameObject().SetActive(false);
}

void ProjectileOverlap::Tick(float delta)
{
    // Gravity changes the velocity before the move and is therefore scaled by _movementSpeed too.
    // With a velocity of 20, a _movementSpeed of 0.5 and a delta of 0.02, the step is 20 * 0.5 *
    // 0.02 = 0.2 units.
    if (_addGravity)
        _direction = _direction + Engine::Physics::GetGravity(*this) * delta;
    Engine::Transform& transform = GetTransform();
    transform.SetPosition(transform.GetPosition() + _direction * (_movementSpeed * delta));
    _lifeTimer += delta;
    if (_lifeTimer >= _lifeTime)
        Deactivate();
}

void ProjectileOverlap::FixedTick(float /*delta*/)
{
    if (_overlapSphereFactory == nullptr)
        return;
    std::span<const ColliderHit> hits;
    // The first step of a flight has no valid handle and goes straight to scheduling. An answer
    // that is not available, is empty or starts with instance id 0 counts as no contact.
    if (_overlapOrderIndex.isValid && _overlapSphereFactory->GetHits(_overlapOrderIndex, hits) && !hits.empty() &&
        hits.front().instanceID != 0)
    {
        // Only the first collider found decides.
        const Engine::Collider* first = Engine::Physics::FindColliderByInstanceId(*this, hits.front().instanceID);
        // An id that no longer resolves to a collider does not end the flight; a new sphere is
        // ordered instead.
        if (first != nullptr)
        {
            if (first->GetGameObject().GetLayer() == _playerLayer)
                HitPlayer();
            Deactivate();
            return;
        }
    }
    // The sphere is placed where the projectile is now, so the answer read later speaks of this
    // place and not of the one reached by then.
    _overlapOrderIndex = _overlapSphereFactory->ScheduleOverlap(GetTransform().GetPosition(), _radius, _layerMask);
}
