#pragma once
// Lets its body turn about `axis` only, optionally within limits (degrees), driven by a motor
// (degrees per second with a torque cap) or pulled by a spring towards a target angle.
// Main thread.

#include "engine/physics/Joint.h"

namespace Engine
{

class HingeJoint : public Joint
{
public:
    bool GetUseLimits() const { return _useLimits; }
    void SetUseLimits(bool use);
    const JointLimits& GetLimits() const { return _limits; }
    void SetLimits(const JointLimits& limits);
    bool GetUseMotor() const { return _useMotor; }
    void SetUseMotor(bool use);
    const JointMotor& GetMotor() const { return _motor; }
    void SetMotor(const JointMotor& motor);
    bool GetUseSpring() const { return _useSpring; }
    void SetUseSpring(bool use) { _useSpring = use; }
    const JointSpring& GetSpring() const { return _spring; }
    void SetSpring(const JointSpring& spring) { _spring = spring; }

    // Turn of the body about the axis since the joint took hold, degrees; and its rate.
    float GetAngle() const;
    float GetVelocity() const;

    void Serialize(Archive& archive) override;

protected:
    void ConfigureLimits(Detail::JointState& state) const override;
    void ApplyDrives(Detail::JointState& state, float dt) const override;

private:
    bool _useLimits = false;
    JointLimits _limits;
    bool _useMotor = false;
    JointMotor _motor;
    bool _useSpring = false;
    JointSpring _spring;
};

} // namespace Engine
