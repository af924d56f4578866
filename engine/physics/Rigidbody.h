#pragma once
// A body moved by the physics world of its scene: the colliders on its object and children
// (down to the next body) make its shape. Dynamic bodies are integrated each step and their
// transforms written back after it; kinematic bodies follow their transform (teleport) or
// MovePosition/MoveRotation (moving with velocity, so contacts carry). Forces added between
// steps act in the next step. Drag: each step velocity *= clamp(1 - drag * dt, 0, 1), after
// forces and gravity. Main thread only.

#include "engine/core/Behaviour.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/PhysicsTypes.h"

#include <algorithm>
#include <memory>

namespace Engine
{

class PhysicsWorld;
namespace Detail
{
struct BodyState;
struct PhysicsAccess;
} // namespace Detail

class Rigidbody : public Behaviour
{
public:
    Rigidbody();
    ~Rigidbody() override;

    float GetMass() const { return _mass; }
    // Kilograms; values below 1e-7 are raised to it.
    void SetMass(float mass);
    float GetDrag() const { return _drag; }
    void SetDrag(float drag);
    float GetAngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float angularDrag);
    bool GetUseGravity() const { return _useGravity; }
    void SetUseGravity(bool useGravity);
    bool IsKinematic() const { return _isKinematic; }
    void SetIsKinematic(bool isKinematic);
    // While false the body's colliders take part in no contacts and no triggers.
    bool GetDetectCollisions() const { return _detectCollisions; }
    void SetDetectCollisions(bool detect);
    uint32_t GetConstraints() const { return _constraints; }
    void SetConstraints(uint32_t constraints);
    bool GetFreezeRotation() const { return (_constraints & FreezeRotation) == FreezeRotation; }
    void SetFreezeRotation(bool freeze);

    // Velocity of the centre of mass, metres per second (world).
    Vector3 GetVelocity() const;
    void SetVelocity(const Vector3& velocity);
    // Radians per second (world); capped by the maximum angular velocity.
    Vector3 GetAngularVelocity() const;
    void SetAngularVelocity(const Vector3& angularVelocity);
    // Velocity of the body at a world point.
    Vector3 GetPointVelocity(const Vector3& worldPoint) const;

    // The body's pose: its object's transform, as the world last simulated it.
    Vector3 GetPosition() const;
    Quaternion GetRotation() const;
    // Teleports (no velocity) before the next step.
    void SetPosition(const Vector3& position);
    void SetRotation(const Quaternion& rotation);
    // Kinematic bodies move there during the next step with the velocity that takes; dynamic
    // bodies are placed there before it.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);
    // A push away from `position`, falling off linearly to zero at `radius` from the body's
    // nearest collider point (radius 0: no fall-off); `upwardsModifier` moves the push origin
    // down by that many metres.
    void AddExplosionForce(float force, const Vector3& position, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

    // Centre of mass in the object's local space; automatic from the colliders until set.
    Vector3 GetCenterOfMass() const;
    void SetCenterOfMass(const Vector3& localCenter);
    Vector3 GetWorldCenterOfMass() const;
    void ResetCenterOfMass();
    bool GetAutomaticCenterOfMass() const { return _automaticCenterOfMass; }
    // Principal moments (kg m^2) about the axes given by the tensor rotation (local space).
    Vector3 GetInertiaTensor() const;
    void SetInertiaTensor(const Vector3& tensor);
    Quaternion GetInertiaTensorRotation() const;
    void SetInertiaTensorRotation(const Quaternion& rotation);
    void ResetInertiaTensor();
    bool GetAutomaticInertiaTensor() const { return _automaticInertiaTensor; }

    // Sleeping bodies are not simulated until touched, pushed or woken. A kinematic body falls
    // asleep the same way once unmoved for the sleep time, and any move wakes it; touches do not.
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;
    // Mass-normalised kinetic energy below which the body may fall asleep. The world checks
    // speed against sqrt(2 * threshold), in m/s and rad/s alike.
    float GetSleepThreshold() const { return _sleepThreshold; }
    void SetSleepThreshold(float threshold);

    // Caps applied each step. Angular in radians per second (default 7), linear in m/s.
    float GetMaxAngularVelocity() const { return _maxAngularVelocity; }
    void SetMaxAngularVelocity(float radiansPerSecond);
    float GetMaxLinearVelocity() const { return _maxLinearVelocity; }
    void SetMaxLinearVelocity(float metresPerSecond);
    // Kept for data: overlaps are resolved by moving bodies apart (split impulses), which adds
    // no velocity at all, so there is nothing to cap.
    float GetMaxDepenetrationVelocity() const { return _maxDepenetrationVelocity; }
    void SetMaxDepenetrationVelocity(float metresPerSecond);
    // Solver iterations of the contacts and joints this body takes part in. The world has one
    // count for all bodies, so each step it uses the highest one any awake dynamic body asks for.
    int GetSolverIterations() const { return _solverIterations; }
    void SetSolverIterations(int iterations) { _solverIterations = std::max(1, iterations); }
    // Kept for data: overlaps are undone by position correction inside the same iterations.
    int GetSolverVelocityIterations() const { return _solverVelocityIterations; }
    void SetSolverVelocityIterations(int iterations) { _solverVelocityIterations = iterations; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Serialize(Archive& archive) override;

    // The values set by hand, which the physics layer uses when automatic values are off.
    const Vector3& ConfiguredCenterOfMass() const { return _centerOfMass; }
    const Vector3& ConfiguredInertiaTensor() const { return _inertiaTensor; }
    const Quaternion& ConfiguredInertiaTensorRotation() const { return _inertiaTensorRotation; }

private:
    // The physics sources reach the state through Detail::PhysicsAccess; game code never does.
    friend struct Detail::PhysicsAccess;
    PhysicsWorld* World() const;
    void MassChanged();

    std::unique_ptr<Detail::BodyState> _state;
    float _mass = 1.0f;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    bool _useGravity = true;
    bool _isKinematic = false;
    bool _detectCollisions = true;
    uint32_t _constraints = RigidbodyConstraintsNone;
    bool _automaticCenterOfMass = true;
    bool _automaticInertiaTensor = true;
    Vector3 _centerOfMass{0.0f};
    Vector3 _inertiaTensor{1.0f};
    Quaternion _inertiaTensorRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float _sleepThreshold = 0.005f;
    float _maxAngularVelocity = 7.0f;
    float _maxLinearVelocity = 1e16f;
    float _maxDepenetrationVelocity = 1e32f;
    int _solverIterations = 6;
    int _solverVelocityIterations = 1;
};

} // namespace Engine
