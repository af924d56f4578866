/*
 * Turns per-axis settings into joint bounds and drive forces. Axes 0 to 2 are linear and 3 to 5
 * angular, and this numbering is shared by the motion array, the limits and the JointState. Limit
 * and motion setters mark the limits dirty so that ConfigureLimits can write them again, whereas
 * drives and targets are plain fields that ApplyDrives reads afresh on each call.
 */
#include "engine/physics/ConfigurableJoint.h"

#include "engine/core/error/Assert.h"
#include "engine/physics/internal/JointState.h"
#include "engine/serialization/Archive.h"

#include <cmath>

namespace Engine
{

BIRDTOWN_REGISTER_COMPONENT(ConfigurableJoint)

namespace
{
// Converts a rotation to its axis scaled by its angle in radians. A quarter turn about Y has w and
// y near 0.707, so s is 0.707, the angle is 1.571 and the result is (0, 1.571, 0).
Vector3 RotationVector(const Quaternion& q)
{
    Quaternion r = NormalizeQuaternion(q);
    // q and -q are the same rotation; the one with w at or above zero gives the short way round,
    // at most half a turn.
    if (r.w < 0.0f)
        r = -r;
    float s = std::sqrt(std::max(0.0f, 1.0f - r.w * r.w));
    float angle = 2.0f * std::acos(Mathf::Clamp(r.w, -1.0f, 1.0f));
    // Near zero rotation the division by s would be unstable, and twice the vector part is the
    // limit of the same formula.
    if (s < 1e-6f)
        return Vector3(r.x, r.y, r.z) * 2.0f;
    return Vector3(r.x, r.y, r.z) / s * angle;
}
} // namespace

void ConfigurableJoint::SetSecondaryAxis(const Vector3& axis)
{
    // This axis shapes the joint frame itself, so the frames are marked, not just the limits.
    _secondaryAxis = axis;
    FramesChanged();
}

void ConfigurableJoint::SetMotion(int axis, ConfigurableJointMotion motion)
{
    // The check comes before the write because _motion has exactly six entries.
    BIRDTOWN_FAIL_IF(axis < 0 || axis > 5, "There is no axis {}: pass 0-2 (x, y, z) or 3-5 (their rotations)", axis);
    _motion[axis] = motion;
    LimitsChanged();
}

void ConfigurableJoint::SetLinearLimit(const SoftJointLimit& limit)
{
    _linearLimit = limit;
    LimitsChanged();
}

void ConfigurableJoint::SetLowAngularXLimit(const SoftJointLimit& limit)
{
    _lowAngularXLimit = limit;
    LimitsChanged();
}

void ConfigurableJoint::SetHighAngularXLimit(const SoftJointLimit& limit)
{
    _highAngularXLimit = limit;
    LimitsChanged();
}

void ConfigurableJoint::SetAngularYLimit(const SoftJointLimit& limit)
{
    _angularYLimit = limit;
    LimitsChanged();
}

void ConfigurableJoint::SetAngularZLimit(const SoftJointLimit& limit)
{
    _angularZLimit = limit;
    LimitsChanged();
}

void ConfigurableJoint::ConfigureLimits(Detail::JointState& state) const
{
    for (int axis = 0; axis < 6; ++axis)
    {
        // Drives act through forces in ApplyDrives, so this joint leaves the motors off.
        state.motor[axis] = false;
        switch (_motion[axis])
        {
        case ConfigurableJointMotion::Locked:
            Detail::SetLocked(state, axis);
            break;
        case ConfigurableJointMotion::Free:
            Detail::SetFree(state, axis);
            break;
        case ConfigurableJointMotion::Limited:
            // Linear axes share one symmetric limit, angular X has separate low and high ends, and
            // angular Y and Z are symmetric. Low -20 and high 45 degrees become about -0.349 and
            // 0.785 radians. SetRange sorts its bounds, so their order does not matter.
            if (axis < 3)
                Detail::SetRange(state, axis, -_linearLimit.limit, _linearLimit.limit);
            else if (axis == 3)
                Detail::SetRange(state, axis, _lowAngularXLimit.limit * Mathf::Deg2Rad,
                                 _highAngularXLimit.limit * Mathf::Deg2Rad);
            else
            {
                float limit = (axis == 4 ? _angularYLimit.limit : _angularZLimit.limit) * Mathf::Deg2Rad;
                Detail::SetRange(state, axis, -limit, limit);
            }
            break;
        }
    }
}

void ConfigurableJoint::ApplyDrives(Detail::JointState& state, float dt) const
{
    Detail::JointPose pose = Detail::CurrentJointPose(state);
    Vector3 axes[3] = {pose.frameA * Vectors::Right, pose.frameA * Vectors::Up, pose.frameA * Vectors::Forward};

    const JointDrive* linear[3] = {&xDrive, &yDrive, &zDrive};
    // Offset and velocity are those of the connected anchor relative to this body's anchor. With a
    // target of 1 and a current offset of 0.25 along X, the error is 0.75 and the drive pushes the
    // connected side forward.
    Vector3 offset = pose.anchorB - pose.anchorA;
    Vector3 velocity =
        Detail::PointVelocity(state.bodyB, pose.anchorB) - Detail::PointVelocity(state.bodyA, pose.anchorA);
    // Limited and free axes are both driven; a locked one has no travel for a drive to act on.
    for (int i = 0; i < 3; ++i)
        if (_motion[i] != ConfigurableJointMotion::Locked)
            Detail::ApplyAxisDrive(state, *linear[i], axes[i], true, targetPosition[i] - Dot(offset, axes[i]),
                                   Dot(velocity, axes[i]), targetVelocity[i], dt);

    // The connected frame seen from this one, and the turn that brings it to the target.
    Quaternion relative = NormalizeQuaternion(Inverse(pose.frameA) * pose.frameB);
    // The error is found in this joint's frame and then turned into world space, where the axes
    // and the spin are expressed.
    Vector3 error = pose.frameA * RotationVector(NormalizeQuaternion(targetRotation) * Inverse(relative));
    Vector3 spin = Detail::AngularVelocityOf(state.bodyB) - Detail::AngularVelocityOf(state.bodyA);
    for (int i = 0; i < 3; ++i)
    {
        if (_motion[3 + i] == ConfigurableJointMotion::Locked)
            continue;
        // Slerp mode uses one drive for all three axes; otherwise X has its own and Y and Z share
        // one.
        const JointDrive& drive =
            rotationDriveMode == RotationDriveMode::Slerp ? slerpDrive : (i == 0 ? angularXDrive : angularYZDrive);
        Detail::ApplyAxisDrive(state, drive, axes[i], false, Dot(error, axes[i]), Dot(spin, axes[i]),
                               targetAngularVelocity[i], dt);
    }
}

void ConfigurableJoint::Serialize(Archive& archive)
{
    Joint::Serialize(archive);
    archive.Field("secondaryAxis", _secondaryAxis);
    const char* names[6] = {"xMotion", "yMotion", "zMotion", "angularXMotion", "angularYMotion", "angularZMotion"};
    for (int i = 0; i < 6; ++i)
    {
        // The enum passes through an int and is clamped, so a stored 7 becomes 2 and the switch in
        // ConfigureLimits still matches. A new motion kind would need a wider range here.
        int motion = static_cast<int>(_motion[i]);
        archive.Field(names[i], motion);
        _motion[i] = static_cast<ConfigurableJointMotion>(std::clamp(motion, 0, 2));
    }
    archive.Field("linearLimit", _linearLimit);
    archive.Field("lowAngularXLimit", _lowAngularXLimit);
    archive.Field("highAngularXLimit", _highAngularXLimit);
    archive.Field("angularYLimit", _angularYLimit);
    archive.Field("angularZLimit", _angularZLimit);
    archive.Field("xDrive", xDrive);
    archive.Field("yDrive", yDrive);
    archive.Field("zDrive", zDrive);
    archive.Field("angularXDrive", angularXDrive);
    archive.Field("angularYZDrive", angularYZDrive);
    archive.Field("slerpDrive", slerpDrive);
    archive.Field("rotationDriveMode", rotationDriveMode);
    archive.Field("targetPosition", targetPosition);
    archive.Field("targetVelocity", targetVelocity);
    archive.Field("targetRotation", targetRotation);
    archive.Field("targetAngularVelocity", targetAngularVelocity);
    // The fields above are filled without the setters, so the limits are marked here.
    LimitsChanged();
}

} // namespace Engine
