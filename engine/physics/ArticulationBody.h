#pragma once
// One link of an articulation: a tree of bodies joined by reduced-coordinate joints, simulated
// as one (Bullet multibody). The topmost ArticulationBody of a hierarchy is the root; every
// other link joins its nearest ArticulationBody ancestor at its anchor (`anchorPosition` and
// `anchorRotation`, local space; the joint's X axis is the twist axis). Revolute joints turn
// about X and prismatic joints slide along their one free linear axis; drives (stiffness and
// damping on the joint coordinate, radians or metres, targets in degrees for turning joints)
// are copied whole. Joint positions read zero in the pose the articulation was built in.
// Changes of links, joints or colliders rebuild the articulation before the next step.
// Main thread.

#include "engine/core/Behaviour.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/PhysicsTypes.h"

#include <memory>
#include <vector>

namespace Engine
{

namespace Detail
{
struct LinkState;
struct PhysicsAccess;
} // namespace Detail

enum class ArticulationJointType
{
    FixedJoint,
    PrismaticJoint,
    RevoluteJoint,
    SphericalJoint,
};

enum class ArticulationDofLock
{
    LockedMotion,
    LimitedMotion,
    FreeMotion,
};

enum class ArticulationDriveType
{
    Force,        // stiffness and damping give a force
    Acceleration, // ... an acceleration, whatever the inertia
    Target,       // as Force
    Velocity,     // damping towards the target velocity only
};

// The drive of one joint axis. Limits and targets in degrees for turning joints, metres for
// sliding ones; forceLimit in newtons or newton metres.
struct ArticulationDrive
{
    float lowerLimit = 0.0f;
    float upperLimit = 0.0f;
    float stiffness = 0.0f;
    float damping = 0.0f;
    float forceLimit = PhysicsInfinity;
    float target = 0.0f;
    float targetVelocity = 0.0f;
    ArticulationDriveType driveType = ArticulationDriveType::Force;
    void Serialize(Archive& archive);
    friend bool operator==(const ArticulationDrive&, const ArticulationDrive&) = default;
};

// Joint coordinates of one link: up to three values (radians or metres).
struct ArticulationReducedSpace
{
    float values[3] = {0.0f, 0.0f, 0.0f};
    int dofCount = 0;
    float& operator[](int i) { return values[i]; }
    float operator[](int i) const { return values[i]; }
};

class ArticulationBody : public Behaviour
{
public:
    ArticulationBody();
    ~ArticulationBody() override;

    bool IsRoot() const;
    // Position of this link in its articulation, root 0, hierarchy order; -1 outside one.
    int GetIndex() const;
    int GetDofCount() const;

    bool GetImmovable() const { return _immovable; }
    void SetImmovable(bool immovable);
    float GetMass() const { return _mass; }
    void SetMass(float mass);
    bool GetUseGravity() const { return _useGravity; }
    void SetUseGravity(bool useGravity) { _useGravity = useGravity; }
    float GetLinearDamping() const { return _linearDamping; }
    void SetLinearDamping(float damping);
    float GetAngularDamping() const { return _angularDamping; }
    void SetAngularDamping(float damping);

    ArticulationJointType GetJointType() const { return _jointType; }
    void SetJointType(ArticulationJointType type);
    const Vector3& GetAnchorPosition() const { return _anchorPosition; }
    void SetAnchorPosition(const Vector3& position);
    const Quaternion& GetAnchorRotation() const { return _anchorRotation; }
    void SetAnchorRotation(const Quaternion& rotation);
    // The parent side follows the anchor at build time while this is on (the default): a link enabled
    // again takes the pose it is in as joint position zero. Off, it keeps its old zero pose, so its
    // joint positions read (and can be written back) as before.
    bool GetMatchAnchors() const { return _matchAnchors; }
    void SetMatchAnchors(bool match) { _matchAnchors = match; }
    ArticulationDofLock GetLinearLockX() const { return _linearLock[0]; }
    ArticulationDofLock GetLinearLockY() const { return _linearLock[1]; }
    ArticulationDofLock GetLinearLockZ() const { return _linearLock[2]; }
    void SetLinearLock(int axis, ArticulationDofLock lock);
    ArticulationDofLock GetTwistLock() const { return _twistLock; }
    void SetTwistLock(ArticulationDofLock lock);
    ArticulationDofLock GetSwingYLock() const { return _swingYLock; }
    ArticulationDofLock GetSwingZLock() const { return _swingZLock; }
    void SetSwingYLock(ArticulationDofLock lock);
    void SetSwingZLock(ArticulationDofLock lock);

    const ArticulationDrive& GetXDrive() const { return _drives[0]; }
    const ArticulationDrive& GetYDrive() const { return _drives[1]; }
    const ArticulationDrive& GetZDrive() const { return _drives[2]; }
    void SetXDrive(const ArticulationDrive& drive) { SetDrive(0, drive); }
    void SetYDrive(const ArticulationDrive& drive) { SetDrive(1, drive); }
    void SetZDrive(const ArticulationDrive& drive) { SetDrive(2, drive); }

    ArticulationReducedSpace GetJointPosition() const;
    void SetJointPosition(const ArticulationReducedSpace& position);
    ArticulationReducedSpace GetJointVelocity() const;
    void SetJointVelocity(const ArticulationReducedSpace& velocity);
    // Whole articulation, links in index order (called on any link). Return the value count.
    int GetJointPositions(std::vector<float>& positions) const;
    void SetJointPositions(const std::vector<float>& positions);
    int GetJointVelocities(std::vector<float>& velocities) const;
    void SetJointVelocities(const std::vector<float>& velocities);
    // Where each link's values start in those lists, by link index; returns the total count.
    int GetDofStartIndices(std::vector<int>& starts) const;

    // World velocities of this link's centre of mass; setting is for the root.
    Vector3 GetVelocity() const;
    void SetVelocity(const Vector3& velocity);
    Vector3 GetAngularVelocity() const;
    void SetAngularVelocity(const Vector3& angularVelocity);
    // Moves the whole articulation (root only) keeping its joint positions.
    void TeleportRoot(const Vector3& position, const Quaternion& rotation);

    // Forces for the next step (newtons, world space).
    void AddForce(const Vector3& force);
    void AddForceAtPosition(const Vector3& force, const Vector3& position);
    void AddTorque(const Vector3& torque);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;
    float GetSleepThreshold() const { return _sleepThreshold; }
    void SetSleepThreshold(float threshold);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Serialize(Archive& archive) override;

private:
    // The physics sources reach the state through Detail::PhysicsAccess; game code never does.
    friend struct Detail::PhysicsAccess;
    void SetDrive(int axis, const ArticulationDrive& drive);
    void ForgetJointFrame();
    void StructureChanged();

    std::unique_ptr<Detail::LinkState> _state;
    bool _immovable = false;
    float _mass = 1.0f;
    bool _useGravity = true;
    float _linearDamping = 0.05f;
    float _angularDamping = 0.05f;
    ArticulationJointType _jointType = ArticulationJointType::FixedJoint;
    Vector3 _anchorPosition{0.0f};
    Quaternion _anchorRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool _matchAnchors = true;
    ArticulationDofLock _linearLock[3] = {ArticulationDofLock::LockedMotion, ArticulationDofLock::LockedMotion,
                                          ArticulationDofLock::LockedMotion};
    ArticulationDofLock _twistLock = ArticulationDofLock::FreeMotion;
    ArticulationDofLock _swingYLock = ArticulationDofLock::FreeMotion;
    ArticulationDofLock _swingZLock = ArticulationDofLock::FreeMotion;
    ArticulationDrive _drives[3];
    float _sleepThreshold = 0.005f;
};

} // namespace Engine
