/*
 * Changes a rigid body's linear and angular velocity directly from an impulse or a wanted speed at
 * a world-space point. The inertia helpers build on one another, from body space to world space to
 * the inverse, and the impulse functions use that inverse for the turning part. The overloads
 * without a tensor compute it and forward; a caller with several impulses for one body can compute
 * it once, since these functions change velocities and not the rotation.
 */
#include "Plugins/Ropes/RigidbodyExtensions.h"

#include "engine/math/Matrix.h"
#include "engine/physics/Rigidbody.h"

namespace Velmora::Cordelle::RigidbodyExtensions
{

Engine::Matrix3x3 GetLocalInertiaTensor(const Engine::Rigidbody& rb)
{
    const Engine::Matrix3x3 rotation = glm::mat3_cast(rb.GetInertiaTensorRotation());
    const Engine::Vector3 inertia = rb.GetInertiaTensor();
    Engine::Matrix3x3 diagonal(0.0f);
    diagonal[0][0] = inertia.x;
    diagonal[1][1] = inertia.y;
    diagonal[2][2] = inertia.z;
    return rotation * diagonal * glm::transpose(rotation);
}

// Brings the tensor into world space, because the arms and impulses it is combined with are world
// vectors.
Engine::Matrix3x3 GetInertiaTensor(const Engine::Rigidbody& rb)
{
    const Engine::Matrix3x3 rotation = glm::mat3_cast(rb.GetRotation());
    return rotation * GetLocalInertiaTensor(rb) * glm::transpose(rotation);
}

Engine::Matrix3x3 GetInvInertiaTensor(const Engine::Rigidbody& rb)
{
    const Engine::Matrix3x3 tensor = GetInertiaTensor(rb);
    // A body with a zero axis (frozen rotation) cannot turn about it: no angular response, not a NaN.
    if (glm::determinant(tensor) == 0.0f)
        return Engine::Matrix3x3(0.0f);
    return glm::inverse(tensor);
}

void ApplyImpulseNow(Engine::Rigidbody& rb, const Engine::Matrix3x3& invInertiaTensor, const Engine::Vector3& point,
                     const Engine::Vector3& impulse)
{
    const float mass = rb.GetMass();
    if (mass == 0.0f)
        return;
    // The linear part ignores where the impulse lands: (4, 0, 0) on a mass of 2 adds 2 along x.
    // The point matters only for the turning part below, which is zero when it is the centre of
    // mass.
    rb.SetVelocity(rb.GetVelocity() + impulse / mass);
    const Engine::Vector3 arm = point - rb.GetWorldCenterOfMass();
    rb.SetAngularVelocity(rb.GetAngularVelocity() + invInertiaTensor * Engine::Cross(arm, impulse));
}

void ApplyImpulseNow(Engine::Rigidbody& rb, const Engine::Vector3& point, const Engine::Vector3& impulse)
{
    if (rb.GetMass() == 0.0f)
        return;
    ApplyImpulseNow(rb, GetInvInertiaTensor(rb), point, impulse);
}

void SetPointVelocityNow(Engine::Rigidbody& rb, const Engine::Matrix3x3& invInertiaTensor, const Engine::Vector3& point,
                         const Engine::Vector3& normal, float desiredSpeed, float damping)
{
    const float mass = rb.GetMass();
    if (mass == 0.0f)
        return;
    const Engine::Vector3 velocity = rb.GetPointVelocity(point);
    const Engine::Vector3 arm = point - rb.GetWorldCenterOfMass();
    // The speed gained along the normal at this point per unit of impulse: the linear share plus
    // the share from turning. An impulse through the centre of mass leaves just 1 / mass.
    const float k =
        1.0f / mass + Engine::Dot(normal, Engine::Cross(invInertiaTensor * Engine::Cross(arm, normal), arm));
    if (k == 0.0f)
        return;
    // With mass 2, a point at the centre of mass, an old speed of 3, a desired speed of 0 and
    // damping 1, k is 0.5 and j is -6, which changes the speed by -3. A zero normal makes the
    // impulse zero, so the body is left alone.
    const float j = (desiredSpeed - damping * Engine::Dot(normal, velocity)) / k;
    ApplyImpulseNow(rb, invInertiaTensor, point, normal * j);
}

void SetPointVelocityNow(Engine::Rigidbody& rb, const Engine::Vector3& point, const Engine::Vector3& normal,
                         float desiredSpeed, float damping)
{
    if (rb.GetMass() == 0.0f)
        return;
    SetPointVelocityNow(rb, GetInvInertiaTensor(rb), point, normal, desiredSpeed, damping);
}

} // namespace Velmora::Cordelle::RigidbodyExtensions
