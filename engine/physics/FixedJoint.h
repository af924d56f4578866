#pragma once
// Holds two bodies (or a body and the world) in their relative pose. Main thread.

#include "engine/physics/Joint.h"

namespace Engine
{

class FixedJoint : public Joint
{
protected:
    void ConfigureLimits(Detail::JointState& state) const override;
};

} // namespace Engine
