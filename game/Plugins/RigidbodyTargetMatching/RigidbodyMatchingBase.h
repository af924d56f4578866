#pragma once
// Drives its object's rigidbody towards a target position and rotation with two spring-damper drives whose
// torque is scaled by the body's inertia, so the body keeps colliding and pushing while it follows. Subclasses
// choose the target each physics step. On the driven object; main thread, physics step.

#include "Plugins/RigidbodyTargetMatching/ForceParams.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"

namespace Engine
{
class Rigidbody;
class Transform;
} // namespace Engine

class RigidbodyMatchingBase : public Engine::Behaviour
{
public:
    // True: the drives are applied as accelerations, so bodies of any mass follow alike.
    bool IgnoreMass = false;
    ForceParams PositionDrive;
    ForceParams RotationDrive;

    void SetTargetPosition(const Engine::Vector3& position) { _targetPosition = position; }
    void SetTargetRotation(const Engine::Quaternion& rotation) { _targetRotation = rotation; }
    void SetTargetPlacement(const Engine::Vector3& position, const Engine::Quaternion& rotation);
    void SetTargetPlacement(const Engine::Transform& transform);

    void Awake() override;
    void FixedUpdate() override;
    void Serialize(Engine::Archive& archive) override;

protected:
    void UpdatePosition();
    void UpdateRotation();

    Engine::Rigidbody* Body() const { return _rigidbody.Get(); }

private:
    static Engine::Vector3 DisableAxes(Engine::Vector3 vector, const EnableAxes& axes);
    // Clamps to the drive's limit, masks its axes, scales by its accuracy.
    static Engine::Vector3 Shape(Engine::Vector3 vector, const ForceParams& drive);
    Engine::Vector3 CalculateForce(const Engine::Vector3& targetPosition) const;
    Engine::Vector3 CalculateTorque(const Engine::Quaternion& targetRotation) const;

    Engine::Vector3 _targetPosition{0.0f};
    Engine::Quaternion _targetRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Engine::Ref<Engine::Rigidbody> _rigidbody;
};
