#pragma once
// Value records of the joints: drives, limits, motors and springs. Plain values; main thread.
// Angles in degrees, forces in newtons (or newton metres for angular drives).

#include "engine/physics/PhysicsTypes.h"

namespace Engine
{

class Archive;

// A spring-damper pulling one degree of freedom towards its target, with a force cap.
struct JointDrive
{
    float positionSpring = 0.0f;
    float positionDamper = 0.0f;
    float maximumForce = PhysicsInfinity;
    // Spring and damper act as accelerations: the bodies' masses do not matter.
    bool useAcceleration = false;
    void Serialize(Archive& archive);
};

// How far a joint may move along or about an axis (metres or degrees).
struct SoftJointLimit
{
    float limit = 0.0f;
    float bounciness = 0.0f;
    float contactDistance = 0.0f;
    void Serialize(Archive& archive);
};

// Hinge limits in degrees.
struct JointLimits
{
    float min = 0.0f;
    float max = 0.0f;
    float bounciness = 0.0f;
    void Serialize(Archive& archive);
};

// A hinge motor: degrees per second, with at most `force` newton metres.
struct JointMotor
{
    float targetVelocity = 0.0f;
    float force = 0.0f;
    bool freeSpin = false;
    void Serialize(Archive& archive);
};

// A hinge spring towards `targetPosition` degrees.
struct JointSpring
{
    float spring = 0.0f;
    float damper = 0.0f;
    float targetPosition = 0.0f;
    void Serialize(Archive& archive);
};

enum class ConfigurableJointMotion
{
    Locked,
    Limited,
    Free,
};

enum class RotationDriveMode
{
    XYAndZ, // angularXDrive about the axis, angularYZDrive about the other two
    Slerp,  // slerpDrive about whichever axis the error needs
};

} // namespace Engine
