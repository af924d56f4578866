/*
 * Saves and loads the joint value records by handing each member to the archive under a fixed
 * string key. The same function serves reading and writing, so both directions always agree on
 * keys and order. The keys are part of the data format: a renamed one no longer matches data
 * written earlier.
 */
#include "engine/physics/JointTypes.h"

#include "engine/serialization/Archive.h"

namespace Engine
{

void JointDrive::Serialize(Archive& archive)
{
    archive.Field("positionSpring", positionSpring);
    archive.Field("positionDamper", positionDamper);
    archive.Field("maximumForce", maximumForce);
    archive.Field("useAcceleration", useAcceleration);
}

void SoftJointLimit::Serialize(Archive& archive)
{
    archive.Field("limit", limit);
    archive.Field("bounciness", bounciness);
    archive.Field("contactDistance", contactDistance);
}

void JointLimits::Serialize(Archive& archive)
{
    archive.Field("min", min);
    archive.Field("max", max);
    archive.Field("bounciness", bounciness);
}

void JointMotor::Serialize(Archive& archive)
{
    archive.Field("targetVelocity", targetVelocity);
    archive.Field("force", force);
    archive.Field("freeSpin", freeSpin);
}

void JointSpring::Serialize(Archive& archive)
{
    archive.Field("spring", spring);
    archive.Field("damper", damper);
    archive.Field("targetPosition", targetPosition);
}

} // namespace Engine
