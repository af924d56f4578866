/*
 * Turns the gap between the driven body and its targets into a torque and then a force on every
 * physics step. FixedUpdate picks the loops by degree-of-freedom type, the step methods combine
 * error, integral and derivative with their gains, and the apply methods hand the sum to the kind
 * of body that Awake found. Awake must therefore run before the first step. Both loops carry state
 * from step to step, which OnEnable clears.
 */
#include "Player/PlayerLocal/PIDRepeater.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/ArticulationBody.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(PIDRepeater)

Engine::Vector3 PIDRepeater::RotationError(const Engine::Quaternion& current, const Engine::Quaternion& target)
{
    Engine::Quaternion delta = target * Engine::Inverse(current);
    // A quaternion and its negation are the same rotation, but a negative w describes the long way
    // round. Flipping all four components picks the short turn: a delta of 270 degrees becomes 90
    // degrees about the opposite axis.
    if (delta.w < 0.0f)
        delta = Engine::Quaternion(-delta.w, -delta.x, -delta.y, -delta.z);
    float degrees = 0.0f;
    Engine::Vector3 axis(0.0f);
    Engine::ToAngleAxis(delta, degrees, axis);
    // Keeps the angle signed and within 180 degrees: 350 becomes −10, which about the same axis is
    // the same orientation.
    if (degrees > 180.0f)
        degrees -= 360.0f;
    axis = Engine::Normalize(axis);
    return axis * degrees;
}

void PIDRepeater::SetPositionGains(float p, float i, float d)
{
    _positionProportionalGain = p;
    _positionIntegralGain = i;
    _positionDerivativeGain = d;
}

void PIDRepeater::SetRotationGains(float p, float i, float d)
{
    _rotationProportionalGain = p;
    _rotationIntegralGain = i;
    _rotationDerivativeGain = d;
}

void PIDRepeater::Awake()
{
    _manipulatedArticulationBody = GetComponent<Engine::ArticulationBody>();
    _manipulatedRigidbody = GetComponent<Engine::Rigidbody>();
    // A rigidbody takes precedence when the object has both kinds of body, and this flag then
    // routes the pose reads, forces and torques to it.
    IsRigidbodyBased = _manipulatedRigidbody.Get() != nullptr;
    // The position target is copied here once, so code that swaps TargetTransform after Awake has
    // to set RotationTargetTransform as well if the rotation is to follow.
    if (!_isHaveDifferentRotationTarget)
        RotationTargetTransform = TargetTransform;
}

void PIDRepeater::OnEnable()
{
    // Integral and previous error left over from before a knock-out would kick the body when it is switched
    // back on, so each stay on starts from rest.
    _previousPositionError = Engine::Vector3(0.0f);
    _positionIntegral = Engine::Vector3(0.0f);
    _previousRotationError = Engine::Vector3(0.0f);
    _rotationIntegral = Engine::Vector3(0.0f);
}

void PIDRepeater::FixedUpdate()
{
    // Past this check a body exists, which is why the step and apply methods use it without
    // testing again.
    if (DrivenTransform() == nullptr)
        return;
    const float dt = GetRuntime().GetTime().FixedDeltaTime();
    // The derivative terms divide by dt, so a zero step would put infinities or NaN into the
    // force.
    if (dt <= 0.0f)
        return;
    // Each test rules out just the opposite single mode, so Both passes the two of them.
    if (_dofType != DofType::Position)
        StepRotation(dt);
    if (_dofType != DofType::Rotation)
        StepPosition(dt);
}

Engine::Transform* PIDRepeater::DrivenTransform()
{
    if (IsRigidbodyBased)
        return _manipulatedRigidbody.Get() != nullptr ? &_manipulatedRigidbody.Get()->GetTransform() : nullptr;
    return _manipulatedArticulationBody.Get() != nullptr ? &_manipulatedArticulationBody.Get()->GetTransform()
                                                         : nullptr;
}

void PIDRepeater::StepRotation(float dt)
{
    const Engine::Transform* target = RotationTargetTransform.Get();
    if (target == nullptr)
        return;
    const Engine::Vector3 error = RotationError(DrivenTransform()->GetRotation(), target->GetRotation());
    // Accumulates in degree seconds: an error of 10 degrees held for 0.5 s adds 5.
    _rotationIntegral += error * dt;
    const Engine::Vector3 derivative = (error - _previousRotationError) / dt;
    ApplyTorque(error * _rotationProportionalGain + _rotationIntegral * _rotationIntegralGain +
                derivative * _rotationDerivativeGain);
    _previousRotationError = error;
}

void PIDRepeater::StepPosition(float dt)
{
    const Engine::Transform* target = TargetTransform.Get();
    if (target == nullptr)
        return;
    const Engine::Vector3 error = target->GetPosition() - DrivenTransform()->GetPosition();
    _positionIntegral += error * dt;
    // An error that shrinks from 0.10 to 0.09 m in a 0.02 s step gives −0.5, which with a positive
    // gain works against the proportional term and damps the approach.
    const Engine::Vector3 derivative = (error - _previousPositionError) / dt;
    ApplyForce(error * _positionProportionalGain + _positionIntegral * _positionIntegralGain +
               derivative * _positionDerivativeGain);
    // Stored only after the derivative has used the old value; any earlier and the difference
    // would always be zero.
    _previousPositionError = error;
}

void PIDRepeater::ApplyForce(const Engine::Vector3& force)
{
    if (IsRigidbodyBased)
        _manipulatedRigidbody.Get()->AddForce(force, Engine::ForceMode::Force);
    else
        _manipulatedArticulationBody.Get()->AddForce(force);
}

void PIDRepeater::ApplyTorque(const Engine::Vector3& torque)
{
    if (IsRigidbodyBased)
        _manipulatedRigidbody.Get()->AddTorque(torque, Engine::ForceMode::Force);
    else
        _manipulatedArticulationBody.Get()->AddTorque(torque);
}

void PIDRepeater::Serialize(Engine::Archive& archive)
{
    archive.Field("TargetTransform", TargetTransform);
    archive.Field("RotationTargetTransform", RotationTargetTransform);
    archive.Field("_isHaveDifferentRotationTarget", _isHaveDifferentRotationTarget);
    archive.Field("_dofType", _dofType);
    archive.Field("_positionProportionalGain", _positionProportionalGain);
    archive.Field("_positionIntegralGain", _positionIntegralGain);
    archive.Field("_positionDirevativeGain", _positionDerivativeGain);
    archive.Field("_rotationProportionalGain", _rotationProportionalGain);
    archive.Field("_rotationIntegralGain", _rotationIntegralGain);
    archive.Field("_rotationDirevativeGain", _rotationDerivativeGain);
    // Scenes written with the corrected spelling still load; writes keep the stored one.
    if (archive.IsReading())
    {
        // Read after the fields above, so the corrected key wins when a scene holds both. The Has
        // test leaves the value alone when the key is absent.
        if (archive.Has("_positionDerivativeGain"))
            archive.Field("_positionDerivativeGain", _positionDerivativeGain);
        if (archive.Has("_rotationDerivativeGain"))
            archive.Field("_rotationDerivativeGain", _rotationDerivativeGain);
    }
}
