/*
 * Resolves a rope location to a particle index and then, on every rope update, applies one of four
 * ties between that particle and a scene object. Initialize must run first, since it sets the
 * index and the first-particle flag that EnforceConnection relies on; PreProcessRope then only
 * forwards to EnforceConnection. The connection type selects both which setting supplies the
 * object and which way the influence runs. When the rope splits, OnRopeSplit works out the index
 * again from the old measurements and destroys the component if its particle lies outside the
 * given range.
 */
#include "Plugins/Ropes/RopeConnection.h"

#include "Plugins/Ropes/RigidbodyExtensions.h"
#include "Plugins/Ropes/Rope.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Velmora::Cordelle
{

BIRDTOWN_REGISTER_COMPONENT(RopeConnection)

std::span<const std::pair<RopeConnectionType, const char*>> EnumNames(RopeConnectionType)
{
    // Static storage keeps the returned span valid after the call. The array size is written out,
    // so a new connection type needs both an entry and a larger count.
    static constexpr std::array<std::pair<RopeConnectionType, const char*>, 4> names{{
        {RopeConnectionType::PinRopeToTransform, "PinRopeToTransform"},
        {RopeConnectionType::PinTransformToRope, "PinTransformToRope"},
        {RopeConnectionType::PullRigidbodyToRope, "PullRigidbodyToRope"},
        {RopeConnectionType::TwoWayCouplingBetweenRigidbodyAndRope, "TwoWayCouplingBetweenRigidbodyAndRope"},
    }};
    return names;
}

void RopeConnection::RigidbodySettings::Serialize(Engine::Archive& archive)
{
    archive.Field("body", body);
    archive.Field("stiffness", stiffness);
    archive.Field("damping", damping);
}

void RopeConnection::TransformSettings::Serialize(Engine::Archive& archive)
{
    archive.Field("transform", transform);
    archive.Field("transform2", transform2);
    archive.Field("interpolate", interpolate);
    archive.Field("interpolationSpeed", interpolationSpeed);
}

// The particle index and the first-particle flag are not stored; Initialize derives them again
// from these settings.
void RopeConnection::Serialize(Engine::Archive& archive)
{
    // "type" names the component itself in scene data.
    archive.Field("connectionType", type);
    archive.Field("ropeLocation", ropeLocation);
    archive.Field("autoFindRopeLocation", autoFindRopeLocation);
    archive.Field("rigidbodySettings", rigidbodySettings);
    archive.Field("transformSettings", transformSettings);
    archive.Field("localConnectionPoint", localConnectionPoint);
    archive.Field("ignoreAllCollisions", ignoreAllCollisions);
}

// The type decides which setting counts: a transform filled in for a rigid body type is ignored,
// and the reverse.
Engine::Transform* RopeConnection::ConnectedObject() const
{
    switch (type)
    {
    case RopeConnectionType::PinRopeToTransform:
    case RopeConnectionType::PinTransformToRope:
        return transformSettings.transform.Get();
    case RopeConnectionType::PullRigidbodyToRope:
    case RopeConnectionType::TwoWayCouplingBetweenRigidbodyAndRope:
        if (Engine::Rigidbody* body = rigidbodySettings.body.Get())
            return &body->GetTransform();
        return nullptr;
    }
    return nullptr;
}

// Differs from ConnectedObject only for the two transform types; for the rigid body types both
// return the body's transform.
Engine::Transform* RopeConnection::ConnectedObject2() const
{
    switch (type)
    {
    case RopeConnectionType::PinRopeToTransform:
    case RopeConnectionType::PinTransformToRope:
        return transformSettings.transform2.Get();
    case RopeConnectionType::PullRigidbodyToRope:
    case RopeConnectionType::TwoWayCouplingBetweenRigidbodyAndRope:
        if (Engine::Rigidbody* body = rigidbodySettings.body.Get())
            return &body->GetTransform();
        return nullptr;
    }
    return nullptr;
}

Engine::Vector3 RopeConnection::ConnectionPoint() const
{
    const Engine::Transform* object = ConnectedObject();
    return object != nullptr ? object->TransformPoint(localConnectionPoint) : Engine::Vector3(0.0f);
}

// Applies the same local offset as ConnectionPoint, but in the second object's space.
Engine::Vector3 RopeConnection::ConnectionPoint2() const
{
    const Engine::Transform* object = ConnectedObject2();
    return object != nullptr ? object->TransformPoint(localConnectionPoint) : Engine::Vector3(0.0f);
}

void RopeConnection::Initialize(Rope& rope)
{
    if (autoFindRopeLocation)
    {
        float distance = 0.0f;
        rope.GetClosestParticle(ConnectionPoint(), particleIndex, distance);
        // The search yields -1 on an uninitialised rope; the index falls back to the first
        // particle.
        particleIndex = std::max(particleIndex, 0);
        // Overwrites the configured location with the one found.
        ropeLocation = rope.GetScalarDistanceAt(particleIndex);
    }
    else
    {
        const Measurements measurements = rope.GetMeasurements();
        // Turns the fraction into metres along the curve: location 0.25 on a 4 m rope asks for the
        // particle at 1 m. Clamping keeps out-of-range data on the rope.
        particleIndex = rope.GetParticleIndexAt(std::clamp(ropeLocation, 0.0f, 1.0f) * measurements.realCurveLength);
    }
    isFirstParticle = particleIndex == 0;
    _initialized = true;
}

void RopeConnection::PreProcessRope(Rope& rope)
{
    EnforceConnection(rope);
}

void RopeConnection::OnRopeSplit(const OnSplitParams& params)
{
    if (autoFindRopeLocation)
    {
        Engine::Object::Destroy(this);
        return;
    }
    const Measurements& old = params.preSplitMeasurements;
    int oldIndex = 0;
    // Without usable measurements the index stays 0, which also avoids dividing by a zero spacing.
    if (old.particleSpacing > 0.0f && old.particleCount > 0)
    {
        // Adding 0.5 before truncation rounds to the nearest particle. Location 0.5 on a 2 m curve
        // with 0.1 m spacing gives 10.5, so index 10; the clamp keeps location 1 from passing the
        // last particle.
        const float index = std::clamp(ropeLocation * old.realCurveLength / old.particleSpacing + 0.5f, 0.0f,
                                       static_cast<float>(old.particleCount - 1));
        oldIndex = static_cast<int>(index);
    }
    if (oldIndex < params.minParticleIndex || oldIndex > params.maxParticleIndex)
        Engine::Object::Destroy(this);
}

// Call it before the rope's step is scheduled, as the pre-processor pass does: the particle
// accessors used here throw while a step is running.
void RopeConnection::EnforceConnection(Rope& rope)
{
    Engine::Transform* object = ConnectedObject();
    if (object == nullptr)
        return;
    switch (type)
    {
    case RopeConnectionType::PinRopeToTransform:
    {
        rope.SetMassMultiplierAt(particleIndex, 0.0f);
        rope.SetPositionAt(particleIndex, ConnectionPoint());
        rope.SetParticleCollisions(particleIndex, false, false);
        if (transformSettings.transform2.Get() != nullptr)
        {
            // The neighbour lies inward: after the first particle, before any other. Holding two
            // adjacent particles fixes the direction as well as the position.
            const int neighbour = isFirstParticle ? particleIndex + 1 : particleIndex - 1;
            rope.SetMassMultiplierAt(neighbour, 0.0f);
            rope.SetPositionAt(neighbour, ConnectionPoint2());
            rope.SetParticleCollisions(neighbour, false, !ignoreAllCollisions);
        }
        break;
    }
    case RopeConnectionType::PinTransformToRope:
    {
        const Engine::Vector3 p = rope.GetPositionAt(particleIndex, true);
        const Engine::Vector3 offset = ConnectionPoint() - object->GetPosition();
        // Moves the object so that its connection point, not its origin, lands on the particle.
        // With the object at (1,0,0), its point at (1,2,0) and the particle at (5,5,0), the target
        // is (5,3,0).
        const Engine::Vector3 target = p - offset;
        const float frameTime = GetRuntime().GetTime().DeltaTime();
        // One limit serves as metres for the move and degrees for the turn: speed 3 over a 0.02 s
        // frame allows 0.06 of either.
        const float maxStep = frameTime * transformSettings.interpolationSpeed;
        if (transformSettings.interpolate)
        {
            const Engine::Vector3 position = object->GetPosition();
            const Engine::Vector3 toTarget = target - position;
            const float distance = Engine::Magnitude(toTarget);
            object->SetPosition(distance <= maxStep || distance == 0.0f ? target
                                                                        : position + toTarget / distance * maxStep);
        }
        else
            object->SetPosition(target);
        // The first particle has no particle before it: the direction toward its inner neighbour, reversed,
        // keeps the object aligned with the rope instead of with the world origin.
        const Engine::Vector3 f = particleIndex > 0 ? p - rope.GetPositionAt(particleIndex - 1, true)
                                                    : rope.GetPositionAt(0, true) - rope.GetPositionAt(1, true);
        const Engine::Vector3 forward = Engine::Cross(f, object->Right());
        // A zero segment, or one parallel to the object's right axis, defines no orientation, so
        // the current rotation stays.
        if (Engine::SqrMagnitude(forward) == 0.0f || Engine::SqrMagnitude(f) == 0.0f)
            break;
        const Engine::Quaternion wanted = Engine::LookRotation(forward, f);
        if (transformSettings.interpolate)
        {
            const Engine::Quaternion current = object->GetRotation();
            // A quaternion and its negation are the same rotation, hence the absolute value; the
            // cap at 1 keeps acos in its domain. A dot of 0.7071 means 90 degrees, and differences
            // below about 0.16 degrees count as none.
            const float dot = std::min(std::abs(Engine::Dot(current, wanted)), 1.0f);
            const float angle = dot > 0.999999f ? 0.0f : 2.0f * std::acos(dot) * 57.29578f;
            if (angle > 0.0f)
                object->SetRotation(Engine::RotateTowards(current, wanted, maxStep));
        }
        else
            object->SetRotation(wanted);
        break;
    }
    case RopeConnectionType::PullRigidbodyToRope:
    {
        Engine::Rigidbody* body = rigidbodySettings.body.Get();
        if (body == nullptr)
            break;
        const Engine::Vector3 p = rope.GetPositionAt(particleIndex, false);
        const Engine::Vector3 c = ConnectionPoint();
        const float d = Engine::Distance(p, c);
        const float fixedDelta = GetRuntime().GetTime().FixedDeltaTime();
        // Both values are divisors below; the negated comparison also rejects NaN.
        if (d == 0.0f || !(fixedDelta > 0.0f))
            break;
        // The speed would close the stiffness fraction of the gap in one fixed step: 0.2 m at
        // stiffness 0.1 and 0.02 s gives 1 m/s, or 0.02 m per step.
        RigidbodyExtensions::SetPointVelocityNow(*body, c, (p - c) / d, d * rigidbodySettings.stiffness / fixedDelta,
                                                 rigidbodySettings.damping);
        break;
    }
    case RopeConnectionType::TwoWayCouplingBetweenRigidbodyAndRope:
    {
        // A registration lasts for one scheduled step, so it is renewed on every update with the
        // body's current connection point.
        if (Engine::Rigidbody* body = rigidbodySettings.body.Get())
            rope.RegisterRigidbodyConnection(particleIndex, *body, rigidbodySettings.damping, ConnectionPoint(),
                                             rigidbodySettings.stiffness);
        break;
    }
    }
}

} // namespace Velmora::Cordelle
