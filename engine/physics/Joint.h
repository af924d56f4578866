#pragma once
// Base of the joints: ties the Rigidbody on its own object to `connectedBody` (or to a fixed
// point in the world when there is none). The joint frame sits at `anchor` (object local
// space) with its X axis along `axis`; the connected side's anchor is found from the pose at
// the moment the joint first takes hold unless `autoConfigureConnectedAnchor` is off. Targets
// of drives describe the connected frame as seen from this joint's frame. A joint whose
// force or torque exceeds its break limit is removed and destroyed after the step, raising
// OnJointBreak. Main thread.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/JointTypes.h"

#include <memory>

namespace Engine
{

class Rigidbody;
namespace Detail
{
struct JointState;
struct PhysicsAccess;
} // namespace Detail

class Joint : public Behaviour
{
public:
    ~Joint() override;

    Rigidbody* GetConnectedBody() const { return _connectedBody.Get(); }
    void SetConnectedBody(Rigidbody* body);
    const Vector3& GetAnchor() const { return _anchor; }
    void SetAnchor(const Vector3& anchor);
    const Vector3& GetAxis() const { return _axis; }
    void SetAxis(const Vector3& axis);
    // In the connected body's local space (world space without one).
    Vector3 GetConnectedAnchor() const;
    void SetConnectedAnchor(const Vector3& anchor);
    bool GetAutoConfigureConnectedAnchor() const { return _autoConfigureConnectedAnchor; }
    void SetAutoConfigureConnectedAnchor(bool automatic);
    float GetBreakForce() const { return _breakForce; }
    void SetBreakForce(float force) { _breakForce = force; }
    float GetBreakTorque() const { return _breakTorque; }
    void SetBreakTorque(float torque) { _breakTorque = torque; }
    // Whether the two bodies still collide with each other (off by default).
    bool GetEnableCollision() const { return _enableCollision; }
    void SetEnableCollision(bool enable);
    // Scale the inverse mass and inertia of this joint's body (the connected one's) as the drives see them,
    // so a light body can carry a heavy one on a drive: above 1 the side is driven as if lighter. The two
    // sides then feel unequal forces, by design.
    float GetMassScale() const { return _massScale; }
    void SetMassScale(float scale) { _massScale = scale; }
    float GetConnectedMassScale() const { return _connectedMassScale; }
    void SetConnectedMassScale(float scale) { _connectedMassScale = scale; }

    // Force and torque the joint applied to its own body in the last step (world space).
    Vector3 GetCurrentForce() const;
    Vector3 GetCurrentTorque() const;
    bool IsBroken() const;

    // Raised once with the force that broke the joint, before it is destroyed.
    Event<Joint&, float> OnJointBreak;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Serialize(Archive& archive) override;

    const Vector3& FrameSecondaryAxis() const { return _secondaryAxis; }

protected:
    Joint();
    // The subclass hooks, called by the physics world (through Detail::PhysicsAccess) in its step.
    // Limits on the six axes (linear x, y, z, angular x, y, z) of the constraint.
    virtual void ConfigureLimits(Detail::JointState& state) const = 0;
    // Drive and spring forces for the coming step.
    virtual void ApplyDrives(Detail::JointState& state, float dt) const;
    // Spring joints pull with forces only and have no constraint.
    virtual bool UsesConstraint() const { return true; }
    // Limits changed: applied before the next step without moving the rest pose.
    void LimitsChanged();
    // Frames changed: taken afresh from the current poses before the next step.
    void FramesChanged();

    Vector3 _axis{1.0f, 0.0f, 0.0f};
    Vector3 _secondaryAxis{0.0f, 1.0f, 0.0f};

private:
    // The physics sources reach the state through Detail::PhysicsAccess; game code never does.
    friend struct Detail::PhysicsAccess;
    std::unique_ptr<Detail::JointState> _state;
    Ref<Rigidbody> _connectedBody;
    Vector3 _anchor{0.0f};
    Vector3 _connectedAnchor{0.0f};
    bool _autoConfigureConnectedAnchor = true;
    float _breakForce = PhysicsInfinity;
    float _breakTorque = PhysicsInfinity;
    bool _enableCollision = false;
    float _massScale = 1.0f;
    float _connectedMassScale = 1.0f;
};

} // namespace Engine
