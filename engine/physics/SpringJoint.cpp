/*
 * Works as a pure force: all six axes are left free, and each step ApplyDrives pushes along the
 * line between the anchors while their distance is out of range.
 */
#include "engine/physics/SpringJoint.h"

#include "engine/physics/internal/JointState.h"
#include "engine/serialization/Archive.h"

namespace Engine
{

BIRDTOWN_REGISTER_COMPONENT(SpringJoint)

void SpringJoint::ConfigureLimits(Detail::JointState& state) const
{
    for (int axis = 0; axis < 6; ++axis)
        Detail::SetFree(state, axis);
}

void SpringJoint::ApplyDrives(Detail::JointState& state, float dt) const
{
    Detail::JointPose pose = Detail::CurrentJointPose(state);
    Vector3 offset = pose.anchorB - pose.anchorA;
    float distance = Magnitude(offset);
    // Coincident anchors give no direction to push along, and the division below would blow up.
    if (distance < 1e-6f)
        return;
    float low = std::min(minDistance, maxDistance);
    float high = std::max(minDistance, maxDistance);
    // The nearest allowed distance. With a range of 0 to 2 and anchors 3 apart, rest is 2 and the
    // drive gets an error of -1.
    float rest = Mathf::Clamp(distance, low, high);
    if (distance == rest)
        return;
    Vector3 direction = offset / distance;
    // Positive while the anchors move apart.
    float rate = Dot(
        Detail::PointVelocity(state.bodyB, pose.anchorB) - Detail::PointVelocity(state.bodyA, pose.anchorA), direction);
    JointDrive drive;
    drive.positionSpring = spring;
    drive.positionDamper = damper;
    Detail::ApplyAxisDrive(state, drive, direction, true, rest - distance, rate, 0.0f, dt);
}

void SpringJoint::Serialize(Archive& archive)
{
    Joint::Serialize(archive);
    archive.Field("spring", spring);
    archive.Field("damper", damper);
    archive.Field("minDistance", minDistance);
    archive.Field("maxDistance", maxDistance);
    archive.Field("tolerance", tolerance);
}

} // namespace Engine
