/*
 * Locks a joint down to one turning axis, index 3, the X axis of the joint frame. Limits and motor
 * go into the JointState through ConfigureLimits, while the spring is applied as torque by
 * ApplyDrives. Public values are in degrees and are converted to radians at the point of use.
 * Angle and rate are both measured as this body relative to the connected one.
 */
#include "engine/physics/HingeJoint.h"

#include "engine/physics/internal/JointState.h"
#include "engine/serialization/Archive.h"

#include <cmath>

namespace Engine
{

BIRDTOWN_REGISTER_COMPONENT(HingeJoint)

namespace
{
// Turn of the own frame relative to the connected one about the joint's X axis, radians.
float TwistAngle(const Detail::JointPose& pose)
{
    // Using only x and w keeps the twist about X and ignores any swing. The sign flip holds the
    // result within half a turn either way, so a turn of 270 degrees reads as -90.
    Quaternion relative = NormalizeQuaternion(Inverse(pose.frameB) * pose.frameA);
    if (relative.w < 0.0f)
        relative = -relative;
    return 2.0f * std::atan2(relative.x, relative.w);
}
} // namespace

void HingeJoint::SetUseLimits(bool use)
{
    _useLimits = use;
    LimitsChanged();
}

void HingeJoint::SetLimits(const JointLimits& limits)
{
    _limits = limits;
    LimitsChanged();
}

void HingeJoint::SetUseMotor(bool use)
{
    _useMotor = use;
    LimitsChanged();
}

void HingeJoint::SetMotor(const JointMotor& motor)
{
    _motor = motor;
    LimitsChanged();
}

float HingeJoint::GetAngle() const
{
    const Detail::JointState& state = Detail::StateOf(*this);
    // CurrentJointPose dereferences bodyA, so without bodies the angle is reported as zero.
    if (!state.hasBodies || state.bodyA == nullptr)
        return 0.0f;
    return TwistAngle(Detail::CurrentJointPose(state)) * Mathf::Rad2Deg;
}

float HingeJoint::GetVelocity() const
{
    const Detail::JointState& state = Detail::StateOf(*this);
    if (!state.hasBodies || state.bodyA == nullptr)
        return 0.0f;
    Vector3 axis = Detail::CurrentJointPose(state).frameA * Vectors::Right;
    return Dot(Detail::AngularVelocityOf(state.bodyA) - Detail::AngularVelocityOf(state.bodyB), axis) * Mathf::Rad2Deg;
}

void HingeJoint::ConfigureLimits(Detail::JointState& state) const
{
    // Everything is locked first, then axis 3 is opened below; the other order would lock the
    // hinge again. Clearing the motor flag also drops a motor that has since been switched off.
    for (int axis = 0; axis < 6; ++axis)
    {
        Detail::SetLocked(state, axis);
        state.motor[axis] = false;
    }
    if (_useLimits)
        Detail::SetRange(state, 3, _limits.min * Mathf::Deg2Rad, _limits.max * Mathf::Deg2Rad);
    else
        Detail::SetFree(state, 3);
    // A free-spinning motor with no force is left out. In other cases axis 3 gets the target speed
    // in radians per second and the force cap.
    if (_useMotor && !(_motor.freeSpin && _motor.force <= 0.0f))
    {
        state.motor[3] = true;
        state.motorVelocity[3] = _motor.targetVelocity * Mathf::Deg2Rad;
        state.motorForce[3] = _motor.force;
    }
}

// Pulls the hinge towards the spring's target. With a target of 30 degrees and an angle of 10, the
// error passed on is -20 degrees in radians: the connected side is pushed backwards and this body
// receives the opposite torque, forwards.
void HingeJoint::ApplyDrives(Detail::JointState& state, float dt) const
{
    if (!_useSpring || (_spring.spring <= 0.0f && _spring.damper <= 0.0f))
        return;
    Detail::JointPose pose = Detail::CurrentJointPose(state);
    Vector3 axis = pose.frameA * Vectors::Right;
    float angle = TwistAngle(pose);
    float rate = Dot(Detail::AngularVelocityOf(state.bodyA) - Detail::AngularVelocityOf(state.bodyB), axis);
    JointDrive drive;
    drive.positionSpring = _spring.spring;
    drive.positionDamper = _spring.damper;
    // The drive works on the connected side's turn, the opposite of this body's angle.
    Detail::ApplyAxisDrive(state, drive, axis, false, -(_spring.targetPosition * Mathf::Deg2Rad - angle), -rate, 0.0f,
                           dt);
}

void HingeJoint::Serialize(Archive& archive)
{
    Joint::Serialize(archive);
    archive.Field("useLimits", _useLimits);
    archive.Field("limits", _limits);
    archive.Field("useMotor", _useMotor);
    archive.Field("motor", _motor);
    archive.Field("useSpring", _useSpring);
    archive.Field("spring", _spring);
}

} // namespace Engine
