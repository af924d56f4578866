/*
 * Turns the gap between a body and its target pose into a force and a torque. A target is stored
 * first; UpdatePosition and UpdateRotation then each compute a spring-damper vector, pass it
 * through Shape and hand it to the rigidbody. The body is looked up once in Awake, and both
 * updates do nothing while that reference is empty.
 */
#include "Plugins/RigidbodyTargetMatching/RigidbodyMatchingBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"

#include <limits>

void RigidbodyMatchingBase::SetTargetPlacement(const Engine::Vector3& position, const Engine::Quaternion& rotation)
{
    _targetPosition = position;
    _targetRotation = rotation;
}

void RigidbodyMatchingBase::SetTargetPlacement(const Engine::Transform& transform)
{
    SetTargetPlacement(transform.GetPosition(), transform.GetRotation());
}

void RigidbodyMatchingBase::Awake()
{
    _rigidbody = GetComponent<Engine::Rigidbody>();
    // The engine's angular speed cap would otherwise limit the rotation drive.
    if (Engine::Rigidbody* body = _rigidbody.Get())
        body->SetMaxAngularVelocity(std::numeric_limits<float>::infinity());
}

void RigidbodyMatchingBase::FixedUpdate()
{
    UpdatePosition();
    UpdateRotation();
}

Engine::Vector3 RigidbodyMatchingBase::DisableAxes(Engine::Vector3 vector, const EnableAxes& axes)
{
    if (!axes.X)
        vector.x = 0.0f;
    if (!axes.Y)
        vector.y = 0.0f;
    if (!axes.Z)
        vector.z = 0.0f;
    return vector;
}

Engine::Vector3 RigidbodyMatchingBase::Shape(Engine::Vector3 vector, const ForceParams& drive)
{
    // Clamping comes before masking, so a disabled axis still counts towards the length. With
    // limit 100, (300, 400, 0) becomes (60, 80, 0); with Y off and accuracy 0.5 the result is (30,
    // 0, 0). An infinite limit never clamps.
    if (Engine::SqrMagnitude(vector) > drive.ForceLimit * drive.ForceLimit)
        vector = Engine::Normalize(vector) * drive.ForceLimit;
    return DisableAxes(vector, drive.Axes) * drive.Accuracy;
}

void RigidbodyMatchingBase::UpdatePosition()
{
    Engine::Rigidbody* body = _rigidbody.Get();
    if (body == nullptr || !PositionDrive.Axes.One())
        return;
    body->AddForce(Shape(CalculateForce(_targetPosition), PositionDrive),
                   IgnoreMass ? Engine::ForceMode::Acceleration : Engine::ForceMode::Force);
}

void RigidbodyMatchingBase::UpdateRotation()
{
    Engine::Rigidbody* body = _rigidbody.Get();
    if (body == nullptr || !RotationDrive.Axes.One())
        return;
    body->AddTorque(Shape(CalculateTorque(_targetRotation), RotationDrive),
                    IgnoreMass ? Engine::ForceMode::Acceleration : Engine::ForceMode::Force);
}

// Dereferences the body unchecked, so callers must test it first, as UpdatePosition does. With
// spring 1000 and damper 50, a body 0.1 m away closing at 1 m/s gets 100 - 50 = 50 towards the
// target.
Engine::Vector3 RigidbodyMatchingBase::CalculateForce(const Engine::Vector3& targetPosition) const
{
    const Engine::Rigidbody& body = *_rigidbody.Get();
    return (targetPosition - body.GetPosition()) * PositionDrive.Spring - body.GetVelocity() * PositionDrive.Damper;
}

Engine::Vector3 RigidbodyMatchingBase::CalculateTorque(const Engine::Quaternion& targetRotation) const
{
    const Engine::Rigidbody& body = *_rigidbody.Get();
    const Engine::Quaternion rotation = body.GetRotation();
    // Target times inverse of current is the remaining turn in world axes, matching the
    // world-space angular velocity subtracted below.
    Engine::Quaternion delta = targetRotation * Engine::Inverse(rotation);
    // The same turn either way round; the positive twin is the one under 180 degrees.
    if (delta.w < 0.0f)
        delta = Engine::Quaternion(-delta.w, -delta.x, -delta.y, -delta.z);
    float degrees = 0.0f;
    Engine::Vector3 axis(0.0f);
    Engine::ToAngleAxis(delta, degrees, axis);
    const Engine::Vector3 raw = Engine::Normalize(axis) * (degrees * Engine::Mathf::Deg2Rad) * RotationDrive.Spring -
                                body.GetAngularVelocity() * RotationDrive.Damper;
    // Into the principal frame of the inertia tensor, scaled by the moments there, and back to the world.
    const Engine::Quaternion principal = rotation * body.GetInertiaTensorRotation();
    const Engine::Vector3 inPrincipal = Engine::Inverse(principal) * raw;
    return principal * (inPrincipal * body.GetInertiaTensor());
}

// The target pose is not saved: until one is set, the body is driven to the world origin,
// unrotated.
void RigidbodyMatchingBase::Serialize(Engine::Archive& archive)
{
    archive.Field("IgnoreMass", IgnoreMass);
    archive.Field("PositionDrive", PositionDrive);
    archive.Field("RotationDrive", RotationDrive);
}
