/*
 * Hands the flight to the physics engine: Setup holds the body still at a point, Activate frees it
 * and gives it speed, and the first contact switches its collisions off until Activate turns them
 * on again. _isActive tells a launched projectile from one still held.
 */
#include "Weapons/Projectiles/ProjectileRigidbody.h"

#include "GameSystems/AudioManager/AudioManager.h"
#include "Player/PlayerDamage/PlayerHealth.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(ProjectileRigidbody)

void ProjectileRigidbody::Serialize(Engine::Archive& archive)
{
    Projectile::Serialize(archive);
    archive.Field("_rb", _rb);
}

void ProjectileRigidbody::Setup(Engine::Transform& point, bool parentToPoint)
{
    Engine::Rigidbody* body = _rb.Get();
    if (body == nullptr)
        return;
    // Kinematic first, so that physics does not move the body while it is being placed and held.
    body->SetIsKinematic(true);
    GetTransform().SetPositionAndRotation(point.GetPosition(), point.GetRotation());
    // The body gets the same pose as the transform, so the two agree before the next physics step.
    body->SetPosition(point.GetPosition());
    body->SetRotation(point.GetRotation());
    if (parentToPoint)
        GetTransform().SetParent(&point, true);
}

void ProjectileRigidbody::Activate(const Engine::Vector3& force)
{
    _isActive = true;
    Engine::Rigidbody* body = _rb.Get();
    if (body == nullptr)
        return;
    // Undoes the switch-off left by the previous flight's contact.
    body->SetDetectCollisions(true);
    // Must precede the force, since a kinematic body does not respond to forces.
    body->SetIsKinematic(false);
    // A velocity change ignores mass: a force of length 8 adds a speed of 8 to light and heavy
    // bodies alike.
    body->AddForce(force, Engine::ForceMode::VelocityChange);
}

void ProjectileRigidbody::OnCollisionEnter(const Engine::Collision& collision)
{
    Engine::GameObject* other = collision.GetGameObject();
    if (other != nullptr && other->GetLayer() == _playerLayer)
    {
        // Touching the bird while still in the hand counts for nothing and leaves the body as it was.
        if (!_isActive)
            return;
        HitPlayer();
        // A further contact with the player now takes the early return above and costs nothing.
        _isActive = false;
    }
    if (_disableOnCollision)
    {
        _isActive = false;
        GetGameObject().SetActive(false);
    }
    // Only the first contact counts until the next launch.
    if (Engine::Rigidbody* body = _rb.Get())
        body->SetDetectCollisions(false);
}
