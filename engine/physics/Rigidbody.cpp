/*
 * Holds a rigid body's settings and passes them, with its motion, to the physics world of its
 * scene. Enabling registers the component, which creates its Bullet body; disabling or destroying
 * removes it. Setters clamp and store their value, then tell the world when the Bullet side must
 * follow. Forces and move targets collect in the shared BodyState until a step uses them, while
 * velocities are read from and written to the Bullet body directly. Without a world, motion calls
 * do nothing or fall back to the transform, and settings are still kept.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/error/Assert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/internal/PhysicsInternal.h"
#include "engine/serialization/Archive.h"

#include <cmath>

namespace Engine
{

BIRDTOWN_REGISTER_COMPONENT(Rigidbody)

using Detail::ToBullet;
using Detail::ToEngine;

// The state lives as long as the component; the Bullet body inside it exists only while a world
// has it registered.
Rigidbody::Rigidbody() : _state(std::make_unique<Detail::BodyState>()) {}

Rigidbody::~Rigidbody()
{
    if (_state->world != nullptr)
        _state->world->RemoveBody(*this);
}

// The gate for touching _state->body: a non-null result means the Bullet body exists, so callers
// dereference it without a further test.
PhysicsWorld* Rigidbody::World() const
{
    BIRDTOWN_ASSERT(
        _state->world == nullptr || (_state->body && _state->owner == this),
        "A registered rigidbody has no Bullet body: PhysicsWorld::AddBody makes both, RemoveBody drops both");
    return _state->world != nullptr && _state->body ? _state->world : nullptr;
}

void Rigidbody::MassChanged()
{
    // Nothing is recomputed here. Several changes in a row cost one update at the next sync, and
    // getters that need the result earlier force that sync when they see the flag.
    _state->massDirty = true;
    _state->MarkChanged();
}

void Rigidbody::SetMass(float mass)
{
    // The floor keeps the division by mass in AddForce finite: SetMass(0) stores 1e-7.
    _mass = std::max(mass, 1e-7f);
    MassChanged();
}

void Rigidbody::SetDrag(float drag)
{
    // Bullet is not told, because the world applies drag itself when it integrates. With 0 as the
    // first argument, std::max also turns NaN into 0.
    _drag = std::max(0.0f, drag);
}

void Rigidbody::SetAngularDrag(float angularDrag)
{
    _angularDrag = std::max(0.0f, angularDrag);
}

void Rigidbody::SetUseGravity(bool useGravity)
{
    _useGravity = useGravity;
    // A sleeping body would go on hanging in the air, so switching gravity on wakes it; switching
    // it off does not.
    if (PhysicsWorld* world = World(); world != nullptr && useGravity)
        _state->body->activate(true);
}

void Rigidbody::SetIsKinematic(bool isKinematic)
{
    // An unchanged value stops here, which spares the body being taken out of the world and put
    // back.
    if (_isKinematic == isKinematic)
        return;
    _isKinematic = isKinematic;
    if (PhysicsWorld* world = World())
        world->BodyChanged(*this, true);
}

void Rigidbody::SetDetectCollisions(bool detect)
{
    if (_detectCollisions == detect)
        return;
    _detectCollisions = detect;
    // No rebuild is needed, but BodyChanged drops the cached pairs, so contacts made under the old
    // setting do not linger.
    if (PhysicsWorld* world = World())
        world->BodyChanged(*this, false);
}

void Rigidbody::SetConstraints(uint32_t constraints)
{
    // Bits outside FreezeAll are dropped. Bit 0 is not an axis, so 3 is stored as 2,
    // FreezePositionX.
    _constraints = constraints & FreezeAll;
    if (PhysicsWorld* world = World())
        world->BodyChanged(*this, false);
}

void Rigidbody::SetFreezeRotation(bool freeze)
{
    // Sets or clears the three rotation axes together and keeps the position bits: from 2
    // (FreezePositionX), true gives 114 and false gives 2 again. Axes frozen one by one are
    // released by false as well.
    SetConstraints(freeze ? (_constraints | FreezeRotation) : (_constraints & ~uint32_t(FreezeRotation)));
}

Vector3 Rigidbody::GetVelocity() const
{
    if (World() == nullptr)
        return Vector3(0.0f);
    // A kinematic body reports the velocity kept in its state instead of the one Bullet holds.
    if (_isKinematic)
        return _state->stepVelocity;
    return ToEngine(_state->body->getLinearVelocity());
}

void Rigidbody::SetVelocity(const Vector3& velocity)
{
    // Kinematic bodies ignore velocities set from outside.
    if (World() == nullptr || _isKinematic)
        return;
    _state->body->setLinearVelocity(ToBullet(ClampMagnitude(velocity, _maxLinearVelocity)));
    // Only a non-zero velocity wakes the body, so setting zero on a sleeping one leaves it asleep.
    if (SqrMagnitude(velocity) > 0.0f)
        _state->body->activate(true);
}

Vector3 Rigidbody::GetAngularVelocity() const
{
    if (World() == nullptr || _isKinematic)
        return Vector3(0.0f);
    return ToEngine(_state->body->getAngularVelocity());
}

void Rigidbody::SetAngularVelocity(const Vector3& angularVelocity)
{
    if (World() == nullptr || _isKinematic)
        return;
    _state->body->setAngularVelocity(ToBullet(ClampMagnitude(angularVelocity, _maxAngularVelocity)));
    if (SqrMagnitude(angularVelocity) > 0.0f)
        _state->body->activate(true);
}

Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const
{
    // Velocity of the centre of mass plus spin times lever arm. Turning at (0, 2, 0) rad/s, a
    // point at offset (1, 0, 0) moves at (0, 0, -2) on top of the linear velocity.
    return GetVelocity() + Cross(GetAngularVelocity(), worldPoint - GetWorldCenterOfMass());
}

Vector3 Rigidbody::GetPosition() const
{
    // While registered this is the pose physics last synced, not the live transform. SetPosition
    // writes the transform, so a read straight after it can still give the old position until a
    // sync.
    return World() != nullptr ? _state->syncedPosition : GetTransform().GetPosition();
}

Quaternion Rigidbody::GetRotation() const
{
    return World() != nullptr ? _state->syncedRotation : GetTransform().GetRotation();
}

void Rigidbody::SetPosition(const Vector3& position)
{
    GetTransform().SetPosition(position);
}

void Rigidbody::SetRotation(const Quaternion& rotation)
{
    GetTransform().SetRotation(rotation);
}

void Rigidbody::MovePosition(const Vector3& position)
{
    if (World() == nullptr)
    {
        GetTransform().SetPosition(position);
        return;
    }
    // Only the target is recorded, so of several calls before it is used the last one wins. The
    // transform does not move here.
    _state->hasMovePosition = true;
    _state->movePosition = position;
}

void Rigidbody::MoveRotation(const Quaternion& rotation)
{
    if (World() == nullptr)
    {
        GetTransform().SetRotation(rotation);
        return;
    }
    _state->hasMoveRotation = true;
    // Normalised so that a quaternion with accumulated rounding error does not reach the
    // simulation as a target.
    _state->moveRotation = NormalizeQuaternion(rotation);
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode)
{
    if (World() == nullptr || _isKinematic)
        return;
    switch (mode)
    {
    case ForceMode::Force:
        // Force and Acceleration have their own sums because the mass applies to just one of them,
        // and both still have to be spread over the step's time.
        _state->force += force;
        break;
    case ForceMode::Acceleration:
        _state->acceleration += force;
        break;
    case ForceMode::Impulse:
        // Converted with the mass of this moment: 10 N s on 2 kg adds 5 m/s. The sum waits in the
        // state, so GetVelocity, which reads Bullet's velocity, does not show it yet.
        _state->velocityChange += force / _mass;
        break;
    case ForceMode::VelocityChange:
        _state->velocityChange += force;
        break;
    }
    // Wakes the body even for a zero force, since a sleeping one would not move under what was
    // just stored.
    _state->body->activate(true);
}

void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode)
{
    AddForce(GetRotation() * force, mode);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode)
{
    if (World() == nullptr || _isKinematic)
        return;
    switch (mode)
    {
    case ForceMode::Force:
        _state->torque += torque;
        break;
    case ForceMode::Acceleration:
        _state->angularAcceleration += torque;
        break;
    case ForceMode::Impulse:
        // Uses the world-space inverse inertia, so the result depends on how the body is turned
        // now. An impulse of 4 about a principal axis with inertia 2 adds 2 rad/s.
        _state->angularVelocityChange += ToEngine(_state->body->getInvInertiaTensorWorld() * ToBullet(torque));
        break;
    case ForceMode::VelocityChange:
        _state->angularVelocityChange += torque;
        break;
    }
    _state->body->activate(true);
}

void Rigidbody::AddRelativeTorque(const Vector3& torque, ForceMode mode)
{
    AddTorque(GetRotation() * torque, mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode)
{
    if (World() == nullptr || _isKinematic)
        return;
    AddForce(force, mode);
    // The lever arm runs from the centre of mass. A force of (10, 0, 0) at offset (0, 0, 2) gives
    // a torque of (0, 20, 0). The mode carries over, so with Acceleration or VelocityChange that
    // product is used without the inertia.
    AddTorque(Cross(position - GetWorldCenterOfMass(), force), mode);
}

void Rigidbody::AddExplosionForce(float force, const Vector3& position, float radius, float upwardsModifier,
                                  ForceMode mode)
{
    if (World() == nullptr || _isKinematic)
        return;
    // The nearest point of the body's colliders takes the push; the centre of mass without any.
    Vector3 target = GetWorldCenterOfMass();
    float best = Distance(position, target);
    for (Detail::ColliderState* collider : _state->colliders)
    {
        if (collider->trigger)
            continue;
        Vector3 point = Detail::ClosestPointOnShape(collider->worldShape, position);
        float distance = Distance(position, point);
        if (distance < best)
        {
            best = distance;
            target = point;
        }
    }
    // A radius of zero or less means unlimited range at full strength; it also keeps the division
    // below from being reached with zero.
    if (radius > 0.0f && best > radius)
        return;
    // Fades linearly to nothing at the radius: with radius 10 and the nearest point 4 m away the
    // factor is 0.6, so a force of 500 pushes with 300.
    float falloff = radius > 0.0f ? 1.0f - best / radius : 1.0f;
    // Lowering the origin tilts only the direction; the falloff still uses the real distance. For
    // a target 3 m away along X at the same height, a modifier of 4 gives the direction (0.6, 0.8,
    // 0).
    Vector3 origin = position - Vectors::Up * upwardsModifier;
    Vector3 direction = Normalize(target - origin);
    // A target exactly at the lowered origin has no direction, so the push goes straight up.
    if (SqrMagnitude(direction) == 0.0f)
        direction = Vectors::Up;
    AddForceAtPosition(direction * (force * falloff), target, mode);
}

Vector3 Rigidbody::GetCenterOfMass() const
{
    if (!_automaticCenterOfMass)
        return _centerOfMass;
    if (PhysicsWorld* world = World())
    {
        // A pending mass change would make the stored value stale, so it is synced first. That
        // takes the world's exclusive lock, so this getter must not be called by code already
        // holding it.
        if (_state->massDirty)
            world->SyncTransforms();
        return _state->centerOfMass;
    }
    return Vector3(0.0f);
}

void Rigidbody::SetCenterOfMass(const Vector3& localCenter)
{
    _automaticCenterOfMass = false;
    _centerOfMass = localCenter;
    MassChanged();
}

// The pose is the synced one and the centre is rotated and moved but not scaled, so transform
// scale has no part in this sum.
Vector3 Rigidbody::GetWorldCenterOfMass() const
{
    return GetPosition() + GetRotation() * GetCenterOfMass();
}

void Rigidbody::ResetCenterOfMass()
{
    _automaticCenterOfMass = true;
    MassChanged();
}

Vector3 Rigidbody::GetInertiaTensor() const
{
    if (!_automaticInertiaTensor)
        return _inertiaTensor;
    if (PhysicsWorld* world = World())
    {
        if (_state->massDirty)
            world->SyncTransforms();
        return _state->inertia;
    }
    // Without a world nothing has been computed from shapes, so the stored value is returned even
    // in automatic mode.
    return _inertiaTensor;
}

void Rigidbody::SetInertiaTensor(const Vector3& tensor)
{
    if (!_automaticInertiaTensor)
        _inertiaTensor = glm::max(tensor, Vector3(1e-9f));
    else
    {
        // One flag covers both tensor and rotation. The computed rotation has to be saved while
        // the flag is still set; once it is cleared the getter would return the old stored
        // rotation and the tensor would be paired with the wrong axes.
        _inertiaTensorRotation = GetInertiaTensorRotation();
        _inertiaTensor = glm::max(tensor, Vector3(1e-9f));
        _automaticInertiaTensor = false;
    }
    MassChanged();
}

Quaternion Rigidbody::GetInertiaTensorRotation() const
{
    if (!_automaticInertiaTensor)
        return _inertiaTensorRotation;
    if (PhysicsWorld* world = World())
    {
        if (_state->massDirty)
            world->SyncTransforms();
        return _state->inertiaRotation;
    }
    return _inertiaTensorRotation;
}

void Rigidbody::SetInertiaTensorRotation(const Quaternion& rotation)
{
    if (_automaticInertiaTensor)
    {
        // The mirror case: the computed tensor is saved before automatic mode ends, so only the
        // rotation changes.
        _inertiaTensor = GetInertiaTensor();
        _automaticInertiaTensor = false;
    }
    _inertiaTensorRotation = NormalizeQuaternion(rotation);
    MassChanged();
}

void Rigidbody::ResetInertiaTensor()
{
    // Returns both the tensor and its rotation to automatic, as they share the flag.
    _automaticInertiaTensor = true;
    MassChanged();
}

void Rigidbody::Sleep()
{
    if (World() == nullptr)
        return;
    btRigidBody& body = *_state->body;
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    // The forced form sets the state unconditionally, whereas Bullet's plain setter is ignored
    // when deactivation is disabled.
    body.forceActivationState(ISLAND_SLEEPING);
    if (_isKinematic)
        _state->stepVelocity = Vector3(0.0f);
}

void Rigidbody::WakeUp()
{
    if (World() == nullptr)
        return;
    _state->body->activate(true);
}

bool Rigidbody::IsSleeping() const
{
    if (World() == nullptr)
        return false;
    // Bullet counts a body that merely wants to deactivate as active, so this turns true only once
    // it has really gone to sleep.
    return !_state->body->isActive();
}

void Rigidbody::SetSleepThreshold(float threshold)
{
    _sleepThreshold = std::max(0.0f, threshold);
    // BodyChanged converts the energy threshold to the speeds Bullet compares.
    if (PhysicsWorld* world = World())
        world->BodyChanged(*this, false);
}

void Rigidbody::SetMaxAngularVelocity(float radiansPerSecond)
{
    // Limits what SetAngularVelocity accepts from now on; the present spin is not touched here.
    _maxAngularVelocity = std::max(0.0f, radiansPerSecond);
}

void Rigidbody::SetMaxLinearVelocity(float metresPerSecond)
{
    _maxLinearVelocity = std::max(0.0f, metresPerSecond);
}

void Rigidbody::SetMaxDepenetrationVelocity(float metresPerSecond)
{
    _maxDepenetrationVelocity = std::max(0.0f, metresPerSecond);
}

void Rigidbody::OnEnable()
{
    PhysicsSystem* system = GetRuntime().GetSubsystem<PhysicsSystem>();
    if (system == nullptr)
    {
        // The component stays usable without physics: settings are kept, World() is null, and
        // forces and velocities are ignored.
        Log::Warning("[Rigidbody] '{}' is not simulated: the runtime has no PhysicsSystem", GetGameObject().GetName());
        return;
    }
    system->WorldFor(GetScene()).AddBody(*this);
}

void Rigidbody::OnDisable()
{
    if (_state->world != nullptr)
        _state->world->RemoveBody(*this);
}

void Rigidbody::OnDestroy()
{
    // Does nothing if OnDisable has already run, because RemoveBody clears the world pointer.
    if (_state->world != nullptr)
        _state->world->RemoveBody(*this);
}

void Rigidbody::Serialize(Archive& archive)
{
    archive.Field("mass", _mass);
    archive.Field("drag", _drag);
    archive.Field("angularDrag", _angularDrag);
    archive.Field("useGravity", _useGravity);
    archive.Field("isKinematic", _isKinematic);
    archive.Field("detectCollisions", _detectCollisions);
    int constraints = static_cast<int>(_constraints);
    archive.Field("constraints", constraints);
    // The archive works on an int copy, so the value is copied back in both directions, with
    // unknown bits from a file masked off as in SetConstraints.
    _constraints = static_cast<uint32_t>(constraints) & FreezeAll;
    archive.Field("maxAngularVelocity", _maxAngularVelocity);
    archive.Field("maxLinearVelocity", _maxLinearVelocity);
    archive.Field("maxDepenetrationVelocity", _maxDepenetrationVelocity);
    archive.Field("sleepThreshold", _sleepThreshold);
    archive.Field("solverIterations", _solverIterations);
    archive.Field("solverVelocityIterations", _solverVelocityIterations);
    if (archive.IsReading())
    {
        // These keys are written only when the value was set by hand, so their presence is what
        // switches automatic mode off on reading.
        if (archive.Has("centerOfMass"))
        {
            archive.Field("centerOfMass", _centerOfMass);
            _automaticCenterOfMass = false;
        }
        if (archive.Has("inertiaTensor"))
        {
            archive.Field("inertiaTensor", _inertiaTensor);
            _automaticInertiaTensor = false;
        }
        if (archive.Has("inertiaTensorRotation"))
            archive.Field("inertiaTensorRotation", _inertiaTensorRotation);
        // Fields are read straight into the members, past the setters, so the lower limits have to
        // be applied again.
        _mass = std::max(_mass, 1e-7f);
        _solverIterations = std::max(1, _solverIterations);
    }
    else
    {
        if (!_automaticCenterOfMass)
            archive.Field("centerOfMass", _centerOfMass);
        if (!_automaticInertiaTensor)
        {
            archive.Field("inertiaTensor", _inertiaTensor);
            archive.Field("inertiaTensorRotation", _inertiaTensorRotation);
        }
    }
}

} // namespace Engine
