#pragma once
// A duck's motor and balance: each physics step it steers the body towards its target by an acceleration, keeps
// it upright and turned where it walks with a spring-and-damper torque, hops small steps, floats it on ponds at
// the swim height and drives the animator's walk speed and swimming layer. Never sets the position. Scene
// component on the duck's body; physics step, main thread.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

#include <limits>

namespace Engine
{
class Animator;
class Rigidbody;
class Transform;
} // namespace Engine

class DuckMovement final : public Engine::Behaviour
{
public:
    void Serialize(Engine::Archive& archive) override;
    void Awake() override;
    void FixedUpdate() override;

    // The upright torque for a heading error, as an angular acceleration: the axis times the error (brought into
    // [-180, 180] degrees, in radians) times the spring, less the angular velocity times the damper, at most
    // `forceLimit` long.
    static Engine::Vector3 BalanceTorque(const Engine::Quaternion& target, const Engine::Quaternion& body,
                                         const Engine::Vector3& angularVelocity, float spring, float damper,
                                         float forceLimit);
    // The steering acceleration towards `direction` at `maxSpeed` from the tracked velocity, flat, capped.
    static Engine::Vector3 SteeringAcceleration(const Engine::Vector3& direction, float maxSpeed,
                                                const Engine::Vector3& velocity, float acceleration,
                                                float maxAcceleration, float dt);
    // The upward acceleration that floats a body whose probe meets the water `hitDistance` below: gravity
    // cancelled, and a spring towards the swim height.
    static float Buoyancy(float swimHeight, float hitDistance, float swimForce, float gravityY)
    {
        return (swimHeight - hitDistance) * swimForce - gravityY;
    }

    Engine::Rigidbody* Rigidbody() const { return _rigidbody.Get(); }
    Engine::Transform& BodyTransform() const { return *_transform; }
    void SetMaxSpeed(float speed) { _maxSpeed = speed; }
    void SetTargetPosition(const Engine::Vector3& position)
    {
        _targetPosition = position;
        _targetReached = false;
    }
    bool IsPond() const { return _isPond; }
    bool TargetReached() const { return _targetReached; }
    bool IsGrounded() const { return _grounded; }
    const Engine::Vector3& TrackedVelocity() const { return _velocity; }

private:
    bool StepProbe(float dt);

    Engine::Ref<Engine::Animator> _animator;
    Engine::Ref<Engine::Rigidbody> _rigidbody;
    float _targetDistance = 0.5f;
    float _maxSpeed = 1.0f;
    float _acceleration = 1.0f;
    float _maxAcceleration = 1.0f;
    float _velocitySmoothSpeed = 1.0f;
    float _groundSpring = 10000.0f;
    float _waterSpring = 5000.0f;
    float _damper = 10.0f;
    float _forceLimit = std::numeric_limits<float>::infinity();
    float _balanceSmoothSpeed = 10.0f;
    int _groundLayers = 0;
    float _rayLength = 0.2f;
    float _jumpForce = 1.0f;
    float _jumpCooldown = 1.0f;
    float _swimHeight = 0.1f;
    float _swimForce = 1.0f;
    float _swimDamper = 1.0f;

    Engine::Transform* _transform = nullptr;
    Engine::Vector3 _targetPosition{0.0f};
    Engine::Quaternion _targetRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float _jumpTimer = 0.0f;
    Engine::Vector3 _velocity{0.0f};
    float _spring = 10000.0f;
    bool _isPond = false;
    bool _targetReached = false;
    bool _grounded = false;
};
