#pragma once
// A joint with six axes set one by one: linear x, y, z and angular x, y, z of the joint frame
// (X along `axis`, Y along `secondaryAxis`, Z their cross product), each locked, limited or
// free, with drives towards target positions, rotations and velocities. Limits bound this
// body's frame relative to the connected one; targets describe the connected frame as seen
// from this joint's frame, so a target rotation turns this body by its inverse (the convention
// joint target helpers are written for). Angles in degrees. Main thread.

#include "engine/physics/Joint.h"

namespace Engine
{

class ConfigurableJoint : public Joint
{
public:
    const Vector3& GetSecondaryAxis() const { return _secondaryAxis; }
    void SetSecondaryAxis(const Vector3& axis);

    ConfigurableJointMotion GetMotion(int axis) const { return _motion[axis]; }
    // axis 0..5: linear x, y, z, angular x, y, z.
    void SetMotion(int axis, ConfigurableJointMotion motion);
    void SetXMotion(ConfigurableJointMotion m) { SetMotion(0, m); }
    void SetYMotion(ConfigurableJointMotion m) { SetMotion(1, m); }
    void SetZMotion(ConfigurableJointMotion m) { SetMotion(2, m); }
    void SetAngularXMotion(ConfigurableJointMotion m) { SetMotion(3, m); }
    void SetAngularYMotion(ConfigurableJointMotion m) { SetMotion(4, m); }
    void SetAngularZMotion(ConfigurableJointMotion m) { SetMotion(5, m); }

    // Allowed distance of the anchors along limited linear axes.
    const SoftJointLimit& GetLinearLimit() const { return _linearLimit; }
    void SetLinearLimit(const SoftJointLimit& limit);
    void SetLowAngularXLimit(const SoftJointLimit& limit);
    void SetHighAngularXLimit(const SoftJointLimit& limit);
    void SetAngularYLimit(const SoftJointLimit& limit);
    void SetAngularZLimit(const SoftJointLimit& limit);

    JointDrive xDrive, yDrive, zDrive;
    JointDrive angularXDrive, angularYZDrive, slerpDrive;
    RotationDriveMode rotationDriveMode = RotationDriveMode::XYAndZ;
    Vector3 targetPosition{0.0f};
    Vector3 targetVelocity{0.0f};
    Quaternion targetRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // Radians per second, joint space.
    Vector3 targetAngularVelocity{0.0f};

    void Serialize(Archive& archive) override;

protected:
    void ConfigureLimits(Detail::JointState& state) const override;
    void ApplyDrives(Detail::JointState& state, float dt) const override;

private:
    ConfigurableJointMotion _motion[6] = {ConfigurableJointMotion::Free, ConfigurableJointMotion::Free,
                                          ConfigurableJointMotion::Free, ConfigurableJointMotion::Free,
                                          ConfigurableJointMotion::Free, ConfigurableJointMotion::Free};
    SoftJointLimit _linearLimit;
    SoftJointLimit _lowAngularXLimit;
    SoftJointLimit _highAngularXLimit;
    SoftJointLimit _angularYLimit;
    SoftJointLimit _angularZLimit;
};

} // namespace Engine
