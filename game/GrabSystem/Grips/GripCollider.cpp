/*
 * Reduces the grab queries to nearest-point questions on one collider, which is looked up when
 * first needed. The world grab point slides over the surface with the paw, and its rotation comes
 * from the surface normal or, failing that, from the paw. The local grab point ignores the surface
 * and stays at the pickup's origin.
 */
#include "GrabSystem/Grips/GripCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/serialization/Archive.h"

#include <limits>

BIRDTOWN_REGISTER_COMPONENT(GripCollider)

Engine::Collider* GripCollider::ColliderToGrab() const
{
    // The member is mutable so that const queries can fill it; while no collider is found, each
    // call searches again.
    if (_colliderToGrab.Get() == nullptr)
        _colliderToGrab = GetComponent<Engine::Collider>();
    return _colliderToGrab.Get();
}

void GripCollider::GetGrabPoint(Engine::Vector3& position, Engine::Quaternion& rotation,
                                const Engine::Transform& attachPoint) const
{
    // These values are the answer when there is no collider.
    position = Engine::Vector3(0.0f);
    rotation = Engine::Quaternions::Identity;
    const Engine::Collider* collider = ColliderToGrab();
    if (collider == nullptr)
        return;
    const Engine::Vector3 from = attachPoint.GetPosition();
    position = collider->ClosestPoint(from);
    Engine::Vector3 direction = position - from;
    // A paw already at the closest point leaves no length to normalise, so a fixed forward
    // direction stands in.
    direction = Engine::Magnitude(direction) < 0.00001f ? Engine::Vectors::Forward : Engine::Normalize(direction);
    if (_rotateHandByNormal)
    {
        Engine::RaycastHit hit;
        // The closest point carries no normal, so a ray towards it fetches one; on a miss the
        // paw's own rotation is used below.
        if (collider->Raycast(from, direction, hit, std::numeric_limits<float>::max()))
        {
            // The paw looks against the normal. With normal (0, 0, -1) and the paw's right at (1,
            // 0, 0), forward becomes (0, 0, 1) and the cross product gives up as (0, 1, 0).
            rotation = Engine::LookRotation(-hit.normal, Engine::Cross(attachPoint.Right(), hit.normal));
            return;
        }
    }
    rotation = attachPoint.GetRotation();
}

void GripCollider::GetGrabPointLeft(Engine::Vector3& position, Engine::Quaternion& rotation,
                                    const Engine::Transform& attachPoint) const
{
    GetGrabPoint(position, rotation, attachPoint);
}

void GripCollider::GetGrabPointRight(Engine::Vector3& position, Engine::Quaternion& rotation,
                                     const Engine::Transform& attachPoint) const
{
    GetGrabPoint(position, rotation, attachPoint);
}

void GripCollider::GetGrabLocalPointRight(Engine::Vector3& position, Engine::Quaternion& rotation,
                                          const Engine::Transform& /*attachPoint*/) const
{
    position = Engine::Vector3(0.0f);
    rotation = Engine::Quaternions::Identity;
}

float GripCollider::GetDistanceSquaredLeft(const Engine::Transform& from) const
{
    const Engine::Collider* collider = ColliderToGrab();
    // The detector accepts only scores below this value, so a grip without a collider is never its
    // choice.
    if (collider == nullptr)
        return std::numeric_limits<float>::max();
    const Engine::Vector3 point = from.GetPosition();
    return Engine::SqrMagnitude(collider->ClosestPoint(point) - point) / Weight;
}

float GripCollider::GetDistanceSquaredRight(const Engine::Transform& from) const
{
    return GetDistanceSquaredLeft(from);
}

bool GripCollider::GetClosestPointOnCollider(const Engine::Vector3& /*pointIn*/, Engine::Vector3& pointOut) const
{
    const Engine::Collider* collider = ColliderToGrab();
    // Without a collider the grip's own position is given and the result is false.
    pointOut = collider != nullptr ? collider->GetBounds().center : GetTransform().GetPosition();
    return collider != nullptr;
}

void GripCollider::Serialize(Engine::Archive& archive)
{
    GripBase::Serialize(archive);
    archive.Field("_colliderToGrab", _colliderToGrab);
    archive.Field("_rotateHandByNormal", _rotateHandByNormal);
}
