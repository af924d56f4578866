/*
 * Finds the grab point over a set of colliders in up to three ways. FixedPoint comes first and,
 * when it yields a transform, settles both the grab point and the selection distance. Otherwise
 * the grab point comes from a ray cast sideways through the paw, with the nearest surface point as
 * the fallback, while the distance uses the nearest point directly. The left and right overrides
 * only pass their side on to shared helpers.
 */
#include "GrabSystem/Grips/GripColliders.h"

#include "GrabSystem/Managers/HandsGrabber.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/serialization/Archive.h"

#include <limits>

BIRDTOWN_REGISTER_COMPONENT(GripColliders)

namespace
{
// The grab point is pulled back this far from the surface the side ray meets, so the paw rests on it.
constexpr float SurfaceOffset = 0.025f;
// Surfaces farther than this along the ray count as missed, which leads to the nearest-point
// fallback.
constexpr float SideRayLength = 100.0f;
} // namespace

void GripColliders::Awake()
{
    // The base has to run too: it resolves the pickup and loads the poses.
    GripBase::Awake();
    if (!_collidersToGrab.empty())
        return;
    for (Engine::Collider* collider : GetComponentsInChildren<Engine::Collider>(false))
        _collidersToGrab.emplace_back(collider);
}

const Engine::Transform* GripColliders::FixedPoint(bool left) const
{
    // Null tells the callers to work from the colliders. It is also the answer in flight when that
    // side's point is not set.
    if (!_fixedGripInFly || _handsGrabber == nullptr || !_handsGrabber->IsFlightMode())
        return nullptr;
    return left ? _grabPointLeft.Get() : _grabPointRight.Get();
}

Engine::Vector3 GripColliders::GetClosestPoint(const Engine::Vector3& point, float& distanceSqr,
                                               Engine::Collider*& collider) const
{
    Engine::Vector3 best(0.0f);
    // With no usable collider these starting values stand: the largest float as distance, a null
    // collider and the origin as the point. Callers can tell that case by the collider.
    distanceSqr = std::numeric_limits<float>::max();
    collider = nullptr;
    for (const Engine::Ref<Engine::Collider>& candidate : _collidersToGrab)
    {
        Engine::Collider* surface = candidate.Get();
        if (surface == nullptr)
            continue;
        const Engine::Vector3 closest = surface->ClosestPoint(point);
        const float distance = Engine::SqrMagnitude(closest - point);
        // The strict comparison lets the earlier collider in the list win a tie.
        if (distance < distanceSqr)
        {
            best = closest;
            distanceSqr = distance;
            collider = surface;
        }
    }
    return best;
}

Engine::Vector3 GripColliders::GetClosestPoint(const Engine::Vector3& point, const Engine::Vector3& direction,
                                               Engine::Vector3& normal, Engine::Collider*& collider) const
{
    // The offset scales with the direction as given, so it equals SurfaceOffset only for a
    // direction of unit length, such as the paw's right axis. A hit at x = 2 along (1, 0, 0) then
    // gives a grab point at x = 1.975.
    const Engine::Vector3 offset = direction * SurfaceOffset;
    const Engine::Vector3 along = Engine::Normalize(direction);
    Engine::Vector3 result(0.0f);
    normal = Engine::Vector3(0.0f);
    collider = nullptr;
    bool found = false;
    float best = std::numeric_limits<float>::max();
    // A direction without length casts no ray and goes straight to the nearest point.
    if (Engine::SqrMagnitude(along) > 0.0f)
        for (const Engine::Ref<Engine::Collider>& candidate : _collidersToGrab)
        {
            Engine::Collider* surface = candidate.Get();
            Engine::RaycastHit hit;
            if (surface == nullptr || !surface->Raycast(point, along, hit, SideRayLength))
                continue;
            found = true;
            // Hit distances are not negative, so their squares keep the same order.
            const float distanceSqr = hit.distance * hit.distance;
            if (distanceSqr < best)
            {
                best = distanceSqr;
                result = hit.point - offset;
                normal = hit.normal;
                collider = surface;
            }
        }
    if (found)
        return result;
    // The normal and the collider stay zero and null here, and GetGrabPoint reads the zero normal
    // as a miss. The fallback point lies on the surface itself, without the offset.
    float distanceSqr = 0.0f;
    Engine::Collider* nearest = nullptr;
    return GetClosestPoint(point, distanceSqr, nearest);
}

void GripColliders::GetGrabPoint(bool left, Engine::Vector3& position, Engine::Quaternion& rotation,
                                 const Engine::Transform& attachPoint) const
{
    if (const Engine::Transform* fixed = FixedPoint(left))
    {
        position = fixed->GetPosition();
        rotation = Engine::LookRotation(fixed->Forward(), fixed->Up());
        return;
    }
    // A ray from one unit to the paw's left through the paw towards its right: the first surface it meets.
    const Engine::Vector3 side = attachPoint.Right();
    Engine::Vector3 normal;
    Engine::Collider* collider = nullptr;
    // Starting a unit back lets the ray meet surfaces the paw has already passed. With the paw at
    // x = 0 and its right along +x, the ray starts at -1, meets a face at -0.2 after 0.8 units,
    // and the grab point is -0.225.
    position = GetClosestPoint(attachPoint.GetPosition() - side, side, normal, collider);
    if (_rotateHandByNormal && Engine::SqrMagnitude(normal) >= 1e-10f)
    {
        // The two cross products flatten the paw's forward onto the surface, so the paw keeps its
        // heading while lying along it. With normal (-1, 0, 0) and forward (0, 0, 1), up is (0, 1,
        // 0) and forward comes out unchanged.
        const Engine::Vector3 up = Engine::Cross(normal, attachPoint.Forward());
        rotation = Engine::LookRotation(Engine::Cross(up, normal), up);
        return;
    }
    rotation = attachPoint.GetRotation();
}

float GripColliders::GetDistanceSquared(bool left, const Engine::Transform& from) const
{
    // In this case the colliders play no part, so the score matches the point the paw will really
    // hold.
    if (const Engine::Transform* fixed = FixedPoint(left))
        return Engine::SqrMagnitude(from.GetPosition() - fixed->GetPosition()) / Weight;
    float distanceSqr = 0.0f;
    Engine::Collider* collider = nullptr;
    GetClosestPoint(from.GetPosition(), distanceSqr, collider);
    return distanceSqr / Weight;
}

void GripColliders::GetGrabPointLeft(Engine::Vector3& position, Engine::Quaternion& rotation,
                                     const Engine::Transform& attachPoint) const
{
    GetGrabPoint(true, position, rotation, attachPoint);
}

void GripColliders::GetGrabPointRight(Engine::Vector3& position, Engine::Quaternion& rotation,
                                      const Engine::Transform& attachPoint) const
{
    GetGrabPoint(false, position, rotation, attachPoint);
}

void GripColliders::GetGrabLocalPointRight(Engine::Vector3& position, Engine::Quaternion& rotation,
                                           const Engine::Transform& /*attachPoint*/) const
{
    position = Engine::Vector3(0.0f);
    rotation = Engine::Quaternions::Identity;
    // The fixed point is used here whenever it is set, in flight or not and whatever
    // _fixedGripInFly says, unlike in GetGrabPoint.
    if (const Engine::Transform* point = _grabPointRight.Get())
    {
        // At its parent's scale (the pickup's grab scale once held), so the point itself lands on the paw.
        const Engine::Transform* parent = point->GetParent();
        // A local position of 0.2 under a parent scaled to 0.5 gives 0.1; a point without a parent
        // counts as scale one.
        position = point->GetLocalPosition() * (parent != nullptr ? parent->GetLocalScale() : Engine::Vector3(1.0f));
        rotation = point->GetLocalRotation();
    }
}

float GripColliders::GetDistanceSquaredLeft(const Engine::Transform& from) const
{
    return GetDistanceSquared(true, from);
}

float GripColliders::GetDistanceSquaredRight(const Engine::Transform& from) const
{
    return GetDistanceSquared(false, from);
}

bool GripColliders::GetClosestPointOnCollider(const Engine::Vector3& pointIn, Engine::Vector3& pointOut) const
{
    float distanceSqr = 0.0f;
    Engine::Collider* collider = nullptr;
    pointOut = GetClosestPoint(pointIn, distanceSqr, collider);
    return true;
}

void GripColliders::Serialize(Engine::Archive& archive)
{
    // The base fields are handled as well, or the pickup, poses and weight would be lost. The
    // grabber is not stored: until Construct supplies it, FixedPoint answers null and the fixed
    // points are not used for world queries.
    GripBase::Serialize(archive);
    archive.Field("_collidersToGrab", _collidersToGrab);
    archive.Field("_rotateHandByNormal", _rotateHandByNormal);
    archive.Field("_fixedGripInFly", _fixedGripInFly);
    archive.Field("_grabPointLeft", _grabPointLeft);
    archive.Field("_grabPointRight", _grabPointRight);
}
