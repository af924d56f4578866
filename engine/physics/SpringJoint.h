#pragma once
// Keeps the distance between the two anchors within [minDistance, maxDistance] with a spring
// (newtons per metre) and a damper; inside the range it pulls not at all. Main thread.

#include "engine/physics/Joint.h"

namespace Engine
{

class SpringJoint : public Joint
{
public:
    float spring = 10.0f;
    float damper = 0.2f;
    float minDistance = 0.0f;
    float maxDistance = 0.0f;
    // Kept for data.
    float tolerance = 0.025f;

    void Serialize(Archive& archive) override;

protected:
    void ConfigureLimits(Detail::JointState& state) const override;
    void ApplyDrives(Detail::JointState& state, float dt) const override;
    bool UsesConstraint() const override { return false; }
};

} // namespace Engine
