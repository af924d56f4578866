// The world's joints: each one's Bullet constraint (built, limited and torn down), the drives it
// adds before a step and the forces read back after it, which may break it.

#include "engine/core/GameObject.h"
#include "engine/core/error/Assert.h"
#include "engine/physics/Joint.h"
#include "engine/physics/internal/PhysicsWorldImpl.h"

namespace Engine
{

using namespace Detail;

void PhysicsWorld::Impl::DestroyConstraint(JointState& joint)
{
    if (joint.constraint)
    {
        world->removeConstraint(joint.constraint.get());
        joint.constraint.reset();
        joint.limitsDirty = true;
    }
}

void PhysicsWorld::Impl::ReleaseJoint(JointState& joint)
{
    DestroyConstraint(joint);
    joint.hasBodies = false;
    joint.bodyA = joint.bodyB = nullptr;
}

void PhysicsWorld::Impl::ReleaseJointsOf(const BodyState& body, bool forget)
{
    for (Joint* joint : joints)
    {
        JointState& state = StateOf(*joint);
        if (state.bodyA != &body && state.bodyB != &body)
            continue;
        if (forget)
            ReleaseJoint(state);
        else
            DestroyConstraint(state);
    }
}

void PhysicsWorld::Impl::CaptureFrames(JointState& state)
{
    BIRDTOWN_ASSERT(state.hasBodies && state.bodyA != nullptr,
                    "Joint frames are taken only once the joint holds its body");
    Joint& joint = *state.owner;
    Transform& t = joint.GetTransform();
    Vector3 anchor = t.TransformPoint(joint.GetAnchor());
    Quaternion frame = NormalizeQuaternion(t.GetRotation() * JointFrame(joint.GetAxis(), joint.FrameSecondaryAxis()));
    BodyState& a = *state.bodyA;
    Quaternion inverseA = Inverse(a.syncedRotation);
    state.anchorA = inverseA * (anchor - a.syncedPosition);
    state.frameA = NormalizeQuaternion(inverseA * frame);
    Vector3 connected = anchor;
    if (!joint.GetAutoConfigureConnectedAnchor())
    {
        Vector3 local = joint.GetConnectedAnchor();
        connected = state.bodyB != nullptr ? state.bodyB->owner->GetTransform().TransformPoint(local) : local;
    }
    if (BodyState* b = state.bodyB)
    {
        Quaternion inverseB = Inverse(b->syncedRotation);
        state.anchorB = inverseB * (connected - b->syncedPosition);
        state.frameB = NormalizeQuaternion(inverseB * frame);
    }
    else
    {
        state.anchorB = connected;
        state.frameB = frame;
    }
}

namespace
{
// The joint frames in each Bullet body's mass frame.
void ConstraintFrames(const JointState& state, btTransform& inA, btTransform& inB)
{
    const BodyState& a = *state.bodyA;
    inA = ToBullet(a.centerOfMass, a.inertiaRotation).inverse() * ToBullet(state.anchorA, state.frameA);
    inB = ToBullet(state.anchorB, state.frameB);
    if (const BodyState* b = state.bodyB)
        inB = ToBullet(b->centerOfMass, b->inertiaRotation).inverse() * inB;
}
} // namespace

void PhysicsWorld::Impl::BuildConstraint(JointState& state)
{
    BIRDTOWN_ASSERT(state.hasBodies && state.bodyA != nullptr && state.bodyA->inWorld && !state.constraint,
                    "A joint's constraint is built once per hold, after PrepareJoints found its bodies in this world");
    BIRDTOWN_ASSERT(state.bodyB == nullptr || state.bodyB->inWorld,
                    "A joint's connected body left the world without ReleaseJointsOf letting go of it");
    BodyState& a = *state.bodyA;
    btTransform inA, inB;
    ConstraintFrames(state, inA, inB);
    btRigidBody* other = state.bodyB != nullptr ? state.bodyB->body.get() : &btTypedConstraint::getFixedBody();
    state.constraint = std::make_unique<btGeneric6DofSpring2Constraint>(*a.body, *other, inA, inB);
    state.feedback = btJointFeedback{};
    state.constraint->setJointFeedback(&state.feedback);
    state.constraint->enableFeedback(true);
    state.constraintIgnoresPair = !state.owner->GetEnableCollision();
    world->addConstraint(state.constraint.get(), state.constraintIgnoresPair);
    state.limitsDirty = true;
    a.body->activate(true);
    other->activate(true);
}

bool PhysicsWorld::Impl::MoveConstraintFrames(JointState& state)
{
    // Whether the pair collides is fixed when Bullet takes the constraint in; anything else about the frames
    // can change on the constraint it holds, which keeps its place in the solver's order.
    if (state.constraintIgnoresPair != !state.owner->GetEnableCollision())
        return false;
    btTransform inA, inB;
    ConstraintFrames(state, inA, inB);
    state.constraint->setFrames(inA, inB);
    // As a constraint built afresh would: the bodies wake to the new frames.
    state.bodyA->body->activate(true);
    (state.bodyB != nullptr ? *state.bodyB->body : btTypedConstraint::getFixedBody()).activate(true);
    return true;
}

void PhysicsWorld::Impl::ApplyLimits(JointState& state)
{
    btGeneric6DofSpring2Constraint& c = *state.constraint;
    for (int axis = 0; axis < 6; ++axis)
    {
        c.setLimit(axis, state.lower[axis], state.upper[axis]);
        c.enableMotor(axis, state.motor[axis]);
        if (state.motor[axis])
        {
            c.setTargetVelocity(axis, state.motorVelocity[axis]);
            c.setMaxMotorForce(axis, state.motorForce[axis]);
        }
    }
    state.bodyA->body->activate(true);
}

void PhysicsWorld::Impl::PrepareJoints(float dt)
{
    for (Joint* joint : joints)
    {
        JointState& state = StateOf(*joint);
        if (state.broken)
            continue;
        auto registered = [&](Rigidbody* body) -> BodyState* {
            return body != nullptr && StateOf(*body).world == &self && StateOf(*body).inWorld ? &StateOf(*body)
                                                                                              : nullptr;
        };
        Rigidbody* own = state.ownBody.Get();
        if (own == nullptr || own->IsPendingDestroy())
        {
            own = joint->GetComponent<Rigidbody>();
            state.ownBody = own;
        }
        BodyState* a = registered(own);
        Rigidbody* connected = joint->GetConnectedBody();
        BodyState* b = registered(connected);
        if (a == nullptr || (connected != nullptr && b == nullptr) || a == b)
        {
            ReleaseJoint(state);
            continue;
        }
        // Bullet leaves kinematic bodies out of its islands, so a kinematic body that moves (a held prop) never
        // wakes the sleeping body it is joined to, and the joint would hang slack until something else touched
        // that body. A kinematic body is awake only while it moves; its partner wakes with it.
        if (state.constraint && b != nullptr)
        {
            btRigidBody& bodyA = *a->body;
            btRigidBody& bodyB = *b->body;
            if (bodyA.isKinematicObject() && bodyA.isActive() && !bodyB.isStaticOrKinematicObject() &&
                !bodyB.isActive())
                bodyB.activate(true);
            else if (bodyB.isKinematicObject() && bodyB.isActive() && !bodyA.isStaticOrKinematicObject() &&
                     !bodyA.isActive())
                bodyA.activate(true);
        }
        if (!state.hasBodies || a != state.bodyA || b != state.bodyB)
        {
            DestroyConstraint(state);
            state.bodyA = a;
            state.bodyB = b;
            state.hasBodies = true;
            state.framesDirty = true;
        }
        if (state.framesDirty)
        {
            // A ragdoll's mixer moves anchors every frame: the frames change on the constraint in place, which
            // moves the same as one built afresh, without taking it out of Bullet and putting it back.
            CaptureFrames(state);
            state.framesDirty = false;
            if (state.constraint && !MoveConstraintFrames(state))
                DestroyConstraint(state);
        }
        if (!state.constraint && PhysicsAccess::UsesConstraint(*joint))
            BuildConstraint(state);
        if (state.limitsDirty)
        {
            PhysicsAccess::ConfigureLimits(*joint, state);
            if (state.constraint)
                ApplyLimits(state);
            state.limitsDirty = false;
        }
        state.driveForce = Vector3(0.0f);
        state.driveTorque = Vector3(0.0f);
        PhysicsAccess::ApplyDrives(*joint, state, dt);
    }
}

std::vector<std::pair<Ref<Joint>, float>> PhysicsWorld::Impl::ReadJoints()
{
    std::vector<std::pair<Ref<Joint>, float>> broken;
    for (Joint* joint : joints)
    {
        JointState& state = StateOf(*joint);
        if (!state.hasBodies || state.broken)
            continue;
        state.force = state.driveForce;
        state.torque = state.driveTorque;
        if (state.constraint)
        {
            state.force += ToEngine(state.feedback.m_appliedForceBodyA);
            state.torque += ToEngine(state.feedback.m_appliedTorqueBodyA);
        }
        float force = Magnitude(state.force);
        float torque = Magnitude(state.torque);
        if (force > joint->GetBreakForce() || torque > joint->GetBreakTorque())
        {
            state.broken = true;
            DestroyConstraint(state);
            broken.emplace_back(joint, force > joint->GetBreakForce() ? force : torque);
        }
    }
    return broken;
}

} // namespace Engine
