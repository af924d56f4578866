#pragma once
// Impulses applied to a rigid body at once, written straight into its velocities (not queued for the next
// physics step), with the inertia tensors they need. Main thread, between physics steps.

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace Engine
{
class Rigidbody;
}

namespace Velmora::Cordelle::RigidbodyExtensions
{

// R diag(inertia) R^T, R the inertia-tensor rotation.
Engine::Matrix3x3 GetLocalInertiaTensor(const Engine::Rigidbody& rb);
// Q local Q^T, Q the body's rotation.
Engine::Matrix3x3 GetInertiaTensor(const Engine::Rigidbody& rb);
Engine::Matrix3x3 GetInvInertiaTensor(const Engine::Rigidbody& rb);

// Nothing for a body of mass 0. point is world space.
void ApplyImpulseNow(Engine::Rigidbody& rb, const Engine::Matrix3x3& invInertiaTensor, const Engine::Vector3& point,
                     const Engine::Vector3& impulse);
void ApplyImpulseNow(Engine::Rigidbody& rb, const Engine::Vector3& point, const Engine::Vector3& impulse);

// Makes the speed of point along normal desiredSpeed + (1 - damping) x its old speed along normal.
void SetPointVelocityNow(Engine::Rigidbody& rb, const Engine::Matrix3x3& invInertiaTensor, const Engine::Vector3& point,
                         const Engine::Vector3& normal, float desiredSpeed, float damping);
void SetPointVelocityNow(Engine::Rigidbody& rb, const Engine::Vector3& point, const Engine::Vector3& normal,
                         float desiredSpeed, float damping);

} // namespace Velmora::Cordelle::RigidbodyExtensions
