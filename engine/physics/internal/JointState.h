#pragma once
// The Bullet side of a joint and the helpers its drives use. Engine/physics sources only;
// main thread, inside the world's step.

#include "engine/physics/Joint.h"
#include "engine/physics/internal/PhysicsInternal.h"

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

namespace Engine::Detail
{

struct JointState
{
    Joint* owner = nullptr;
    PhysicsWorld* world = nullptr;
    std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;
    // Whether Bullet was told to skip collisions of the pair when it took `constraint`.
    bool constraintIgnoresPair = false;
    btJointFeedback feedback{};
    BodyState* bodyA = nullptr;
    BodyState* bodyB = nullptr; // null: the world
    bool hasBodies = false;
    // The joint object's own body as last found, so a step does not search the object's components
    // while that body stays (components are only appended, so nothing can come before it).
    Ref<Rigidbody> ownBody;

    // Joint frames taken when the joint took hold: in each body's frame (the world for B
    // without a body).
    bool framesDirty = true;
    Vector3 anchorA{0.0f};
    Quaternion frameA{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 anchorB{0.0f};
    Quaternion frameB{1.0f, 0.0f, 0.0f, 0.0f};

    // Limits of the six axes, of this body's frame relative to the connected one: lower > upper
    // frees an axis, lower == upper locks it. Angular values in radians.
    bool limitsDirty = true;
    float lower[6] = {0, 0, 0, 0, 0, 0};
    float upper[6] = {0, 0, 0, 0, 0, 0};
    bool motor[6] = {false, false, false, false, false, false};
    float motorVelocity[6] = {0, 0, 0, 0, 0, 0};
    float motorForce[6] = {0, 0, 0, 0, 0, 0};

    // Read back after each step, for this joint's own body.
    Vector3 force{0.0f};
    Vector3 torque{0.0f};
    Vector3 driveForce{0.0f};
    Vector3 driveTorque{0.0f};
    bool broken = false;
};

// Current world anchors and frames of both sides.
struct JointPose
{
    Vector3 anchorA, anchorB;
    Quaternion frameA, frameB;
};
JointPose CurrentJointPose(const JointState& state);
Vector3 PointVelocity(const BodyState* body, const Vector3& point);
Vector3 AngularVelocityOf(const BodyState* body);
float InverseMass(const BodyState* body);
// Inverse inertia about a world axis (0 for static and kinematic sides).
float InverseInertia(const BodyState* body, const Vector3& axis);
// Adds a force at a world point (or a torque) to a body for the coming step; ignores null,
// static and kinematic sides.
void AddBodyForce(BodyState* body, const Vector3& force, const Vector3& point);
void AddBodyTorque(BodyState* body, const Vector3& torque);
// The force along one coordinate of a spring-damper, with spring and damper capped to what a
// step of `dt` can follow for the effective mass `mass`, so stiff drives stay stable.
float ImplicitDriveForce(float x, float v, float target, float targetVelocity, float spring, float damper, float mass,
                         float dt);
// Applies one drive along a world axis between the two sides of the joint: `linear` pulls the
// anchors, otherwise it turns the frames. Error and rate are of B relative to A.
void ApplyAxisDrive(JointState& state, const JointDrive& drive, const Vector3& axis, bool linear, float error,
                    float rate, float targetRate, float dt);

void SetFree(JointState& state, int axis);
void SetLocked(JointState& state, int axis);
void SetRange(JointState& state, int axis, float lower, float upper);

// The joint frame rotation from an axis and a secondary axis (object local).
Quaternion JointFrame(const Vector3& axis, const Vector3& secondaryAxis);

} // namespace Engine::Detail
