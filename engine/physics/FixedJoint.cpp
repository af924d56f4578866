/*
 * Locks all six axes with motors off, and relies on the base class's empty ApplyDrives for the
 * rest.
 */
#include "engine/physics/FixedJoint.h"

#include "engine/physics/internal/JointState.h"

namespace Engine
{

BIRDTOWN_REGISTER_COMPONENT(FixedJoint)

void FixedJoint::ConfigureLimits(Detail::JointState& state) const
{
    for (int axis = 0; axis < 6; ++axis)
    {
        Detail::SetLocked(state, axis);
        state.motor[axis] = false;
    }
}

} // namespace Engine
