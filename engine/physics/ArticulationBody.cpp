/*
 * Keeps the settings of one link and carries calls between game code and the Bullet multibody that
 * simulates the whole tree. Setters that alter the structure store the value and mark the world's
 * articulations dirty; the rebuild waits until BuiltBody is next asked for the body, or until the
 * next step comes. The joint accessors therefore call BuiltBody first and read the freedom count
 * and Bullet index from the link state only afterwards, since a rebuild may change them. Enabling
 * adds the link to its scene's world, while disabling, destroying and destruction take it out.
 */
#include "engine/physics/ArticulationBody.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/error/Assert.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/internal/PhysicsWorldImpl.h"
#include "engine/serialization/Archive.h"

#include <cmath>
#include <mutex>

namespace Engine
{

BIRDTOWN_REGISTER_COMPONENT(ArticulationBody)

using Detail::ToBullet;
using Detail::ToEngine;

void ArticulationDrive::Serialize(Archive& archive)
{
    archive.Field("lowerLimit", lowerLimit);
    archive.Field("upperLimit", upperLimit);
    archive.Field("stiffness", stiffness);
    archive.Field("damping", damping);
    archive.Field("forceLimit", forceLimit);
    archive.Field("target", target);
    archive.Field("targetVelocity", targetVelocity);
    archive.Field("driveType", driveType);
}

namespace
{
// The built multibody behind a link, building it first when something changed.
btMultiBody* BuiltBody(const Detail::LinkState& state)
{
    if (state.world == nullptr)
        return nullptr;
    // A missing articulation and a raised dirty flag both lead to a sync, after which the indices
    // in the state may differ from those read before.
    if (state.articulation == nullptr || Detail::ImplOf(*state.world).articulationsDirty)
        state.world->SyncTransforms();
    if (state.articulation == nullptr)
        return nullptr;
    // Bullet numbers links from 0, and -1 stands for the base, which has no joint. With 3 Bullet
    // links the valid range is -1 to 2.
    BIRDTOWN_ASSERT(state.bulletLink >= -1 && state.bulletLink < state.articulation->body->getNumLinks() &&
                        (state.bulletLink >= 0 || state.dofCount == 0) && state.dofCount <= 3,
                    "A built link's Bullet index lies outside its multibody, or the root has joint freedoms: "
                    "RebuildArticulations numbers the links");
    return state.articulation->body.get();
}
} // namespace

ArticulationBody::ArticulationBody() : _state(std::make_unique<Detail::LinkState>()) {}

ArticulationBody::~ArticulationBody()
{
    // The built articulation holds raw pointers to link states, so the link must leave the world
    // before _state is freed.
    if (_state->world != nullptr)
        _state->world->RemoveArticulation(*this);
}

void ArticulationBody::ForgetJointFrame()
{
    // Without a remembered parent frame, the next build takes the link's current pose as joint
    // position zero.
    _state->frameParent.Reset();
}

void ArticulationBody::StructureChanged()
{
    // Just raises a flag, so several setters in a row cost one rebuild. Outside a world there is
    // nothing to flag, and the stored settings wait until the link is built.
    if (_state->world != nullptr)
        Detail::ImplOf(*_state->world).articulationsDirty = true;
}

bool ArticulationBody::IsRoot() const
{
    // Walks the live hierarchy instead of the built state, so the answer does not depend on a
    // build. The test is for the component's presence on an ancestor and does not ask whether it
    // is enabled.
    for (const Transform* t = GetTransform().GetParent(); t != nullptr; t = t->GetParent())
        if (t->GetGameObject().GetComponent<ArticulationBody>() != nullptr)
            return false;
    return true;
}

int ArticulationBody::GetIndex() const
{
    // Called for its side effect: a pending rebuild runs first, so the index read below is
    // current.
    BuiltBody(*_state);
    return _state->index;
}

int ArticulationBody::GetDofCount() const
{
    BuiltBody(*_state);
    return _state->dofCount;
}

void ArticulationBody::SetImmovable(bool immovable)
{
    _immovable = immovable;
    StructureChanged();
}

void ArticulationBody::SetMass(float mass)
{
    // Zero or negative input is stored as 1e-7; Serialize applies the same floor to loaded values.
    _mass = std::max(mass, 1e-7f);
    StructureChanged();
}

void ArticulationBody::SetLinearDamping(float damping)
{
    // Damping can change on the live multibody, so no rebuild is asked for. That body is shared by
    // the whole articulation, so the value acts on all of it, whichever link the call is made on.
    _linearDamping = std::max(0.0f, damping);
    if (btMultiBody* body = _state->articulation != nullptr ? _state->articulation->body.get() : nullptr)
        body->setLinearDamping(_linearDamping);
}

void ArticulationBody::SetAngularDamping(float damping)
{
    _angularDamping = std::max(0.0f, damping);
    if (btMultiBody* body = _state->articulation != nullptr ? _state->articulation->body.get() : nullptr)
        body->setAngularDamping(_angularDamping);
}

void ArticulationBody::SetJointType(ArticulationJointType type)
{
    ForgetJointFrame();
    _jointType = type;
    StructureChanged();
}

void ArticulationBody::SetAnchorPosition(const Vector3& position)
{
    ForgetJointFrame();
    _anchorPosition = position;
    StructureChanged();
}

void ArticulationBody::SetAnchorRotation(const Quaternion& rotation)
{
    ForgetJointFrame();
    _anchorRotation = NormalizeQuaternion(rotation);
    StructureChanged();
}

void ArticulationBody::SetLinearLock(int axis, ArticulationDofLock lock)
{
    BIRDTOWN_FAIL_IF(axis < 0 || axis > 2, "There is no linear axis {}: pass 0 (x), 1 (y) or 2 (z)", axis);
    _linearLock[axis] = lock;
    ForgetJointFrame();
    StructureChanged();
}

void ArticulationBody::SetTwistLock(ArticulationDofLock lock)
{
    ForgetJointFrame();
    _twistLock = lock;
    StructureChanged();
}

void ArticulationBody::SetSwingYLock(ArticulationDofLock lock)
{
    _swingYLock = lock;
    StructureChanged();
}

void ArticulationBody::SetSwingZLock(ArticulationDofLock lock)
{
    _swingZLock = lock;
    StructureChanged();
}

void ArticulationBody::SetDrive(int axis, const ArticulationDrive& drive)
{
    // Drives are read every step; only a new limit range needs nothing rebuilt either.
    _drives[axis] = drive;
}

ArticulationReducedSpace ArticulationBody::GetJointPosition() const
{
    // A default result has dofCount 0, which is how callers tell a fixed joint, the root or an
    // unbuilt link from a joint that stands at zero.
    ArticulationReducedSpace result;
    btMultiBody* body = BuiltBody(*_state);
    if (body == nullptr || _state->dofCount == 0)
        return result;
    result.dofCount = _state->dofCount;
    const btScalar* q = body->getJointPosMultiDof(_state->bulletLink);
    if (_state->dofCount == 1)
        result.values[0] = q[0];
    else
    {
        // Spherical joints keep a quaternion (x, y, z, w): report its rotation vector.
        Quaternion rotation = NormalizeQuaternion(Quaternion(q[3], q[0], q[1], q[2]));
        float degrees;
        Vector3 axis;
        // A quarter turn about Y is stored as (0, 0.707, 0, 0.707), becomes 90 degrees about (0,
        // 1, 0) and is reported as (0, 1.571, 0).
        ToAngleAxis(rotation, degrees, axis);
        Vector3 v = axis * (degrees * Mathf::Deg2Rad);
        result.values[0] = v.x;
        result.values[1] = v.y;
        result.values[2] = v.z;
    }
    return result;
}

void ArticulationBody::SetJointPosition(const ArticulationReducedSpace& position)
{
    btMultiBody* body = BuiltBody(*_state);
    if (body == nullptr || _state->dofCount == 0)
        return;
    std::unique_lock lock(Detail::ImplOf(*_state->world).mutex);
    if (_state->dofCount == 1)
        body->setJointPos(_state->bulletLink, position.values[0]);
    else
    {
        Vector3 v(position.values[0], position.values[1], position.values[2]);
        float angle = Magnitude(v);
        // Inverse of the conversion in GetJointPosition: the vector's length is the angle in
        // radians and its direction the axis, so (0, 1.571, 0) gives 90 degrees about Y. At 1e-7
        // or less, dividing by the length would give no usable axis, so identity is used.
        Quaternion q = angle > 1e-7f ? AngleAxis(angle * Mathf::Rad2Deg, v / angle) : Quaternions::Identity;
        float values[4] = {q.x, q.y, q.z, q.w};
        body->setJointPosMultiDof(_state->bulletLink, values);
    }
    body->wakeUp();
    Detail::ImplOf(*_state->world).WriteLinkPoses(*_state->articulation, 0.0f);
}

ArticulationReducedSpace ArticulationBody::GetJointVelocity() const
{
    ArticulationReducedSpace result;
    btMultiBody* body = BuiltBody(*_state);
    if (body == nullptr || _state->dofCount == 0)
        return result;
    result.dofCount = _state->dofCount;
    const btScalar* qd = body->getJointVelMultiDof(_state->bulletLink);
    for (int i = 0; i < _state->dofCount; ++i)
        result.values[i] = qd[i];
    return result;
}

void ArticulationBody::SetJointVelocity(const ArticulationReducedSpace& velocity)
{
    btMultiBody* body = BuiltBody(*_state);
    if (body == nullptr || _state->dofCount == 0)
        return;
    // This pointer leads into the multibody's own velocity storage, so the loop below changes the
    // live joint.
    btScalar* qd = body->getJointVelMultiDof(_state->bulletLink);
    for (int i = 0; i < _state->dofCount; ++i)
        qd[i] = velocity.values[i];
    body->wakeUp();
}

int ArticulationBody::GetJointPositions(std::vector<float>& positions) const
{
    positions.clear();
    BuiltBody(*_state);
    if (_state->articulation == nullptr)
        return 0;
    // Values follow the order of the links, and a fixed joint adds none: joints of 0, 1 and 3
    // freedoms give a list of 4 values.
    for (Detail::LinkState* link : _state->articulation->links)
    {
        ArticulationReducedSpace q = link->owner->GetJointPosition();
        for (int i = 0; i < q.dofCount; ++i)
            positions.push_back(q.values[i]);
    }
    return static_cast<int>(positions.size());
}

void ArticulationBody::SetJointPositions(const std::vector<float>& positions)
{
    BuiltBody(*_state);
    if (_state->articulation == nullptr)
        return;
    // Comes before the loop, which indexes the list without a check of its own. A longer list
    // passes.
    BIRDTOWN_FAIL_IF(static_cast<int>(positions.size()) < _state->articulation->dofCount,
                     "{} joint positions given for {} degrees of freedom", positions.size(),
                     _state->articulation->dofCount);
    for (Detail::LinkState* link : _state->articulation->links)
    {
        if (link->dofCount == 0)
            continue;
        ArticulationReducedSpace q;
        q.dofCount = link->dofCount;
        // dofStart is the offset of this link's first value in the shared list; with dofStart 1
        // and three freedoms, entries 1 to 3 are read.
        for (int i = 0; i < link->dofCount; ++i)
            q.values[i] = positions[static_cast<size_t>(link->dofStart + i)];
        link->owner->SetJointPosition(q);
    }
}

int ArticulationBody::GetJointVelocities(std::vector<float>& velocities) const
{
    velocities.clear();
    BuiltBody(*_state);
    if (_state->articulation == nullptr)
        return 0;
    for (Detail::LinkState* link : _state->articulation->links)
    {
        ArticulationReducedSpace qd = link->owner->GetJointVelocity();
        for (int i = 0; i < qd.dofCount; ++i)
            velocities.push_back(qd.values[i]);
    }
    return static_cast<int>(velocities.size());
}

void ArticulationBody::SetJointVelocities(const std::vector<float>& velocities)
{
    BuiltBody(*_state);
    if (_state->articulation == nullptr)
        return;
    BIRDTOWN_FAIL_IF(static_cast<int>(velocities.size()) < _state->articulation->dofCount,
                     "{} joint velocities given for {} degrees of freedom", velocities.size(),
                     _state->articulation->dofCount);
    for (Detail::LinkState* link : _state->articulation->links)
    {
        if (link->dofCount == 0)
            continue;
        ArticulationReducedSpace qd;
        qd.dofCount = link->dofCount;
        for (int i = 0; i < link->dofCount; ++i)
            qd.values[i] = velocities[static_cast<size_t>(link->dofStart + i)];
        link->owner->SetJointVelocity(qd);
    }
}

int ArticulationBody::GetDofStartIndices(std::vector<int>& starts) const
{
    starts.clear();
    BuiltBody(*_state);
    if (_state->articulation == nullptr)
        return 0;
    // Links without freedoms get an entry too, so the list can be looked up by link index. The
    // return value is the number of freedoms, not the length of this list.
    for (Detail::LinkState* link : _state->articulation->links)
        starts.push_back(link->dofStart);
    return _state->articulation->dofCount;
}

Vector3 ArticulationBody::GetVelocity() const
{
    // Reads the copy in the link state and does not trigger a build, so it gives zero until the
    // articulation exists.
    return _state->articulation != nullptr ? _state->velocity : Vector3(0.0f);
}

void ArticulationBody::SetVelocity(const Vector3& velocity)
{
    btMultiBody* body = BuiltBody(*_state);
    if (body == nullptr)
        return;
    // Other links move through their joint velocities; only the base, Bullet index -1, has a
    // velocity of its own to write.
    if (_state->bulletLink != -1)
    {
        Log::Warning("[ArticulationBody] only the root's velocity can be set, not '{}'", GetGameObject().GetName());
        return;
    }
    body->setBaseVel(ToBullet(velocity));
    _state->velocity = velocity;
    body->wakeUp();
}

Vector3 ArticulationBody::GetAngularVelocity() const
{
    return _state->articulation != nullptr ? _state->angularVelocity : Vector3(0.0f);
}

void ArticulationBody::SetAngularVelocity(const Vector3& angularVelocity)
{
    btMultiBody* body = BuiltBody(*_state);
    if (body == nullptr)
        return;
    if (_state->bulletLink != -1)
    {
        Log::Warning("[ArticulationBody] only the root's angular velocity can be set, not '{}'",
                     GetGameObject().GetName());
        return;
    }
    body->setBaseOmega(ToBullet(angularVelocity));
    _state->angularVelocity = angularVelocity;
    body->wakeUp();
}

void ArticulationBody::TeleportRoot(const Vector3& position, const Quaternion& rotation)
{
    btMultiBody* body = BuiltBody(*_state);
    if (body == nullptr || _state->bulletLink != -1)
    {
        Log::Warning("[ArticulationBody] TeleportRoot is for the root of a built articulation ('{}')",
                     GetGameObject().GetName());
        return;
    }
    std::unique_lock lock(Detail::ImplOf(*_state->world).mutex);
    Quaternion r = NormalizeQuaternion(rotation);
    // Bullet places the base by its centre of mass, while `position` is the object's origin. With
    // origin (0, 1, 0), centre of mass (0, 0.5, 0) and no rotation, the base goes to (0, 1.5, 0).
    body->setBasePos(ToBullet(position + r * _state->centerOfMass));
    body->setWorldToBaseRot(ToBullet(Inverse(r)));
    Detail::ImplOf(*_state->world).WriteLinkPoses(*_state->articulation, 0.0f);
}

void ArticulationBody::AddForce(const Vector3& force)
{
    // Adds to a running sum, so several calls before a step combine. No body needs to be built for
    // this.
    _state->force += force;
}

void ArticulationBody::AddForceAtPosition(const Vector3& force, const Vector3& position)
{
    _state->force += force;
    // A force off the centre of mass also turns the link: (0, 0, 10) applied one metre along +X
    // from it adds the torque (0, -10, 0). The centre is taken from the last synced pose.
    Vector3 com = _state->syncedPosition + _state->syncedRotation * _state->centerOfMass;
    _state->torque += Cross(position - com, force);
}

void ArticulationBody::AddTorque(const Vector3& torque)
{
    _state->torque += torque;
}

void ArticulationBody::Sleep()
{
    btMultiBody* body = BuiltBody(*_state);
    if (body == nullptr)
        return;
    body->clearVelocities();
    body->goToSleep();
    // The link colliders sleep too, or their island would wake the articulation again.
    for (Detail::LinkState* link : _state->articulation->links)
        if (link->collider)
            link->collider->forceActivationState(body->hasFixedBase() && link->bulletLink == -1 ? FIXED_BASE_MULTI_BODY
                                                                                                : ISLAND_SLEEPING);
}

void ArticulationBody::WakeUp()
{
    btMultiBody* body = BuiltBody(*_state);
    if (body == nullptr)
        return;
    body->wakeUp();
    for (Detail::LinkState* link : _state->articulation->links)
        if (link->collider)
            link->collider->forceActivationState(ACTIVE_TAG);
}

bool ArticulationBody::IsSleeping() const
{
    btMultiBody* body = BuiltBody(*_state);
    return body != nullptr && !body->isAwake();
}

void ArticulationBody::SetSleepThreshold(float threshold)
{
    _sleepThreshold = std::max(0.0f, threshold);
    // The threshold belongs to the whole multibody, so only the root's is passed on here; other
    // links just store theirs. A value of 0.005 is passed as 0.01, and 0 as 1e-6.
    if (_state->articulation != nullptr && _state->bulletLink == -1)
        _state->articulation->body->setSleepThreshold(std::max(1e-6f, 2.0f * _sleepThreshold));
}

void ArticulationBody::OnEnable()
{
    // With anchor matching on, a link that comes back takes the pose it is in as its new zero.
    if (_matchAnchors)
        ForgetJointFrame();
    PhysicsSystem* system = GetRuntime().GetSubsystem<PhysicsSystem>();
    if (system == nullptr)
    {
        Log::Warning("[ArticulationBody] '{}' is not simulated: the runtime has no PhysicsSystem",
                     GetGameObject().GetName());
        return;
    }
    system->WorldFor(GetScene()).AddArticulation(*this);
}

void ArticulationBody::OnDisable()
{
    // Removal is tried here, in OnDestroy and in the destructor; the null test lets a link that is
    // in no world pass through.
    if (_state->world != nullptr)
        _state->world->RemoveArticulation(*this);
}

void ArticulationBody::OnDestroy()
{
    if (_state->world != nullptr)
        _state->world->RemoveArticulation(*this);
}

void ArticulationBody::Serialize(Archive& archive)
{
    archive.Field("immovable", _immovable);
    archive.Field("mass", _mass);
    archive.Field("useGravity", _useGravity);
    archive.Field("linearDamping", _linearDamping);
    archive.Field("angularDamping", _angularDamping);
    archive.Field("jointType", _jointType);
    archive.Field("anchorPosition", _anchorPosition);
    archive.Field("anchorRotation", _anchorRotation);
    archive.Field("matchAnchors", _matchAnchors);
    archive.Field("linearLockX", _linearLock[0]);
    archive.Field("linearLockY", _linearLock[1]);
    archive.Field("linearLockZ", _linearLock[2]);
    archive.Field("twistLock", _twistLock);
    archive.Field("swingYLock", _swingYLock);
    archive.Field("swingZLock", _swingZLock);
    archive.Field("xDrive", _drives[0]);
    archive.Field("yDrive", _drives[1]);
    archive.Field("zDrive", _drives[2]);
    archive.Field("sleepThreshold", _sleepThreshold);
    // Loading writes the field directly and bypasses SetMass, so the floor is applied again here.
    _mass = std::max(_mass, 1e-7f);
}

} // namespace Engine
