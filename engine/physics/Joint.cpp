/*
 * Holds the joint mathematics shared by the joint types and the base component that registers a
 * joint with its scene's world. Setters change fields and raise framesDirty or limitsDirty in the
 * JointState instead of touching the simulation. Subclasses fill the per-axis bounds with SetFree,
 * SetLocked and SetRange, and send their drives through ApplyAxisDrive, which adds forces and
 * torques to the BodyStates of both sides. By convention bodyA is this joint's body and a null
 * bodyB stands for the fixed world.
 */
#include "engine/physics/Joint.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/JointState.h"
#include "engine/serialization/Archive.h"

#include <cmath>

namespace Engine
{

namespace Detail
{

// Needs a non-null bodyA. Poses come from the synced body state, not from the transforms.
JointPose CurrentJointPose(const JointState& state)
{
    JointPose pose;
    const BodyState& a = *state.bodyA;
    pose.anchorA = a.syncedPosition + a.syncedRotation * state.anchorA;
    pose.frameA = NormalizeQuaternion(a.syncedRotation * state.frameA);
    if (state.bodyB != nullptr)
    {
        const BodyState& b = *state.bodyB;
        pose.anchorB = b.syncedPosition + b.syncedRotation * state.anchorB;
        pose.frameB = NormalizeQuaternion(b.syncedRotation * state.frameB);
    }
    else
    {
        // Without a connected body the stored anchor and frame are already in world space.
        pose.anchorB = state.anchorB;
        pose.frameB = state.frameB;
    }
    return pose;
}

namespace
{
// Gate for the helpers below: null, bodiless, ownerless and kinematic bodies count as immovable,
// with zero velocity and zero inverse mass, and they take no force.
bool Moves(const BodyState* body)
{
    return body != nullptr && body->body && body->owner != nullptr && !body->owner->IsKinematic();
}
} // namespace

Vector3 PointVelocity(const BodyState* body, const Vector3& point)
{
    // The velocity of a point is the linear velocity plus spin crossed with its offset from the
    // centre of mass, so the point must be in world space.
    if (!Moves(body))
        return Vector3(0.0f);
    Vector3 com = ToEngine(body->body->getCenterOfMassPosition());
    return ToEngine(body->body->getLinearVelocity()) + Cross(ToEngine(body->body->getAngularVelocity()), point - com);
}

Vector3 AngularVelocityOf(const BodyState* body)
{
    return Moves(body) ? ToEngine(body->body->getAngularVelocity()) : Vector3(0.0f);
}

float InverseMass(const BodyState* body)
{
    // The floor on the mass keeps a zero mass from dividing by zero.
    return Moves(body) ? 1.0f / std::max(body->owner->GetMass(), 1e-7f) : 0.0f;
}

float InverseInertia(const BodyState* body, const Vector3& axis)
{
    if (!Moves(body))
        return 0.0f;
    // Gives the inverse inertia about one world axis; the axis must have unit length, since its
    // length enters squared.
    return Dot(axis, ToEngine(body->body->getInvInertiaTensorWorld() * ToBullet(axis)));
}

void AddBodyForce(BodyState* body, const Vector3& force, const Vector3& point)
{
    if (!Moves(body))
        return;
    // Force and torque are only accumulated in the BodyState here. A force of (0, 0, 10) applied 2
    // units along X from the centre of mass adds a torque of (0, -20, 0).
    body->force += force;
    body->torque += Cross(point - ToEngine(body->body->getCenterOfMassPosition()), force);
    // Wakes a sleeping body, which would otherwise not respond to the force.
    body->body->activate(true);
}

void AddBodyTorque(BodyState* body, const Vector3& torque)
{
    if (!Moves(body))
        return;
    body->torque += torque;
    body->body->activate(true);
}

float ImplicitDriveForce(float x, float v, float target, float targetVelocity, float spring, float damper, float mass,
                         float dt)
{
    if (!(mass > 0.0f) || !(dt > 0.0f))
        return 0.0f;
    // Stiffer or more damped than one step can follow would blow up: cap both at what the
    // step resolves, which keeps the force exact (and the rest pose right) everywhere below.
    float k = std::min(spring, 0.5f * mass / (dt * dt));
    // With mass 1 and a step of 0.02 s, the spring is capped at 1250 and the damper at 25.
    float d = std::min(damper, 0.5f * mass / dt);
    return k * (target - x) + d * (targetVelocity - v);
}

// Drives one axis towards an error and a rate, both seen as the connected side relative to this
// one. A positive result pushes bodyB along the axis and bodyA against it.
void ApplyAxisDrive(JointState& state, const JointDrive& drive, const Vector3& axis, bool linear, float error,
                    float rate, float targetRate, float dt)
{
    if (drive.positionSpring <= 0.0f && drive.positionDamper <= 0.0f)
        return;
    const float scaleA = state.owner != nullptr ? std::max(state.owner->GetMassScale(), 0.0f) : 1.0f;
    const float scaleB = state.owner != nullptr ? std::max(state.owner->GetConnectedMassScale(), 0.0f) : 1.0f;
    // Adds the inverse masses, or inverse inertias about the axis, of both sides. An immovable
    // side adds zero, and if the sum is zero nothing can move and the drive stops here.
    float inverse = linear ? scaleA * InverseMass(state.bodyA) + scaleB * InverseMass(state.bodyB)
                           : scaleA * InverseInertia(state.bodyA, axis) + scaleB * InverseInertia(state.bodyB, axis);
    if (inverse <= 0.0f)
        return;
    // In acceleration mode the spring works on a unit mass and the result is scaled afterwards.
    // For a 2 kg body held to the world the inverse is 0.5, so a computed 3 becomes a force of 6.
    float mass = drive.useAcceleration ? 1.0f : 1.0f / inverse;
    float f = ImplicitDriveForce(0.0f, rate, error, targetRate, drive.positionSpring, drive.positionDamper, mass, dt);
    if (drive.useAcceleration)
        f /= inverse; // the same change of rate, whatever the masses
    // Clamped after the scaling, so the maximum bounds the actual force in both modes, before the
    // mass scales are applied.
    f = Mathf::Clamp(f, -drive.maximumForce, drive.maximumForce);
    // A scaled side is pushed as hard as its scaled mass would be, so it moves as the drive computed.
    JointPose pose = CurrentJointPose(state);
    if (linear)
    {
        AddBodyForce(state.bodyB, axis * (f * scaleB), pose.anchorB);
        AddBodyForce(state.bodyA, -axis * (f * scaleA), pose.anchorA);
        // Sums this body's side over the driven axes, hence the minus sign and the addition.
        state.driveForce += -axis * (f * scaleA);
    }
    else
    {
        AddBodyTorque(state.bodyB, axis * (f * scaleB));
        AddBodyTorque(state.bodyA, -axis * (f * scaleA));
        state.driveTorque += -axis * (f * scaleA);
    }
}

void SetFree(JointState& state, int axis)
{
    // A lower bound above the upper one encodes a free axis; equal bounds mean locked.
    state.lower[axis] = 1.0f;
    state.upper[axis] = -1.0f;
}

void SetLocked(JointState& state, int axis)
{
    state.lower[axis] = 0.0f;
    state.upper[axis] = 0.0f;
}

void SetRange(JointState& state, int axis, float lower, float upper)
{
    // Sorting means a range given backwards cannot turn into the free encoding.
    state.lower[axis] = std::min(lower, upper);
    state.upper[axis] = std::max(lower, upper);
}

Quaternion JointFrame(const Vector3& axis, const Vector3& secondaryAxis)
{
    Vector3 x = Normalize(axis);
    // A zero axis falls back to Right.
    if (SqrMagnitude(x) == 0.0f)
        x = Vectors::Right;
    // Removes the part of the secondary axis that lies along X, leaving Y perpendicular to it.
    Vector3 y = secondaryAxis - x * Dot(secondaryAxis, x);
    // If the two axes are parallel, another helper is chosen. Up serves unless X is itself nearly
    // vertical: with X at (0, 1, 0), Forward is used, so Y is (0, 0, 1) and Z is (1, 0, 0).
    if (SqrMagnitude(y) < 1e-10f)
        y = std::fabs(x.y) < 0.9f ? Vectors::Up - x * x.y : Vectors::Forward - x * x.z;
    y = Normalize(y);
    Vector3 z = Cross(x, y);
    Matrix3x3 basis(x, y, z);
    return NormalizeQuaternion(glm::quat_cast(basis));
}

} // namespace Detail

Joint::Joint() : _state(std::make_unique<Detail::JointState>()) {}

Joint::~Joint()
{
    if (_state->world != nullptr)
        _state->world->RemoveJoint(*this);
}

// Joints without drives inherit this empty version.
void Joint::ApplyDrives(Detail::JointState&, float) const {}

void Joint::SetConnectedBody(Rigidbody* body)
{
    _connectedBody = body;
    FramesChanged();
}

void Joint::SetAnchor(const Vector3& anchor)
{
    _anchor = anchor;
    FramesChanged();
}

void Joint::SetAxis(const Vector3& axis)
{
    _axis = axis;
    FramesChanged();
}

Vector3 Joint::GetConnectedAnchor() const
{
    if (!_autoConfigureConnectedAnchor)
        return _connectedAnchor;
    // Once the frames are taken, the automatic anchor is the stored one: local to the connected
    // body, or in world space without one.
    if (_state->hasBodies && !_state->framesDirty)
        return _state->anchorB;
    // Not taken yet (a body was just connected): the anchor the next step will take, from the poses now.
    const Vector3 anchor = GetTransform().TransformPoint(_anchor);
    const Rigidbody* connected = _connectedBody.Get();
    return connected != nullptr ? connected->GetTransform().InverseTransformPoint(anchor) : anchor;
}

void Joint::SetConnectedAnchor(const Vector3& anchor)
{
    _connectedAnchor = anchor;
    // While the anchor is automatic the value is only kept, so the frames stay valid.
    if (!_autoConfigureConnectedAnchor)
        FramesChanged();
}

void Joint::SetAutoConfigureConnectedAnchor(bool automatic)
{
    // Switching to manual first captures the automatic anchor, so the joint keeps its place. This
    // must precede the flag change, after which GetConnectedAnchor would return the old manual
    // value.
    if (!automatic && _autoConfigureConnectedAnchor)
        _connectedAnchor = GetConnectedAnchor();
    _autoConfigureConnectedAnchor = automatic;
}

void Joint::SetEnableCollision(bool enable)
{
    _enableCollision = enable;
    FramesChanged();
}

Vector3 Joint::GetCurrentForce() const
{
    return _state->force;
}

Vector3 Joint::GetCurrentTorque() const
{
    return _state->torque;
}

bool Joint::IsBroken() const
{
    return _state->broken;
}

void Joint::LimitsChanged()
{
    _state->limitsDirty = true;
}

void Joint::FramesChanged()
{
    _state->framesDirty = true;
}

void Joint::OnEnable()
{
    PhysicsSystem* system = GetRuntime().GetSubsystem<PhysicsSystem>();
    if (system == nullptr)
    {
        Log::Warning("[Joint] '{}' holds nothing: the runtime has no PhysicsSystem", GetGameObject().GetName());
        return;
    }
    // Marked before the world receives the joint, so frames left from an earlier enable count as
    // stale.
    _state->framesDirty = true;
    system->WorldFor(GetScene()).AddJoint(*this);
}

void Joint::OnDisable()
{
    if (_state->world != nullptr)
        _state->world->RemoveJoint(*this);
}

void Joint::OnDestroy()
{
    if (_state->world != nullptr)
        _state->world->RemoveJoint(*this);
}

void Joint::Serialize(Archive& archive)
{
    archive.Field("connectedBody", _connectedBody);
    archive.Field("anchor", _anchor);
    archive.Field("axis", _axis);
    archive.Field("connectedAnchor", _connectedAnchor);
    archive.Field("autoConfigureConnectedAnchor", _autoConfigureConnectedAnchor);
    archive.Field("breakForce", _breakForce);
    archive.Field("breakTorque", _breakTorque);
    archive.Field("enableCollision", _enableCollision);
    archive.Field("massScale", _massScale);
    archive.Field("connectedMassScale", _connectedMassScale);
}

} // namespace Engine
