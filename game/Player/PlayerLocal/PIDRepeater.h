#pragma once
// Drives its object's rigidbody (or articulation body) towards a target transform with a PID position loop
// and a PID rotation loop, as forces and torques so the body keeps colliding like any other. Users move the
// targets and switch the component on and off; switching it on starts both loops afresh. On the driven
// object; main thread, physics step.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"

#include <cstdint>

namespace Engine
{
class ArticulationBody;
class Rigidbody;
class Transform;
} // namespace Engine

class PIDRepeater final : public Engine::Behaviour
{
public:
    enum class DofType : int32_t
    {
        Position = 0,
        Rotation = 1,
        Both = 2,
    };

    // The rotation error the loop steers by: the axis of the short turn from `current` to `target` times its
    // angle in degrees (−180..180); zero when the turn's axis is degenerate.
    static Engine::Vector3 RotationError(const Engine::Quaternion& current, const Engine::Quaternion& target);

    bool IsRigidbodyBased = false;
    Engine::Ref<Engine::Transform> TargetTransform;
    Engine::Ref<Engine::Transform> RotationTargetTransform;

    void SetDofType(DofType type) { _dofType = type; }
    void SetPositionGains(float p, float i, float d);
    void SetRotationGains(float p, float i, float d);

    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;
    void Serialize(Engine::Archive& archive) override;

private:
    // One step of each loop; the step length is the physics step.
    void StepRotation(float dt);
    void StepPosition(float dt);
    Engine::Transform* DrivenTransform();
    void ApplyForce(const Engine::Vector3& force);
    void ApplyTorque(const Engine::Vector3& torque);

    bool _isHaveDifferentRotationTarget = false;
    DofType _dofType = DofType::Position;
    float _positionProportionalGain = 0.0f;
    float _positionIntegralGain = 0.0f;
    float _positionDerivativeGain = 0.0f;
    float _rotationProportionalGain = 0.0f;
    float _rotationIntegralGain = 0.0f;
    float _rotationDerivativeGain = 0.0f;
    Engine::Vector3 _previousPositionError{0.0f};
    Engine::Vector3 _positionIntegral{0.0f};
    Engine::Vector3 _previousRotationError{0.0f};
    Engine::Vector3 _rotationIntegral{0.0f};
    Engine::Ref<Engine::ArticulationBody> _manipulatedArticulationBody;
    Engine::Ref<Engine::Rigidbody> _manipulatedRigidbody;
};
