#pragma once
// Infinite plane: the points p with Dot(normal, p) + distance = 0, normal of unit length.
// The side the normal points to is the positive side. A plain value, any thread.

#include "engine/math/Ray.h"
#include "engine/math/Vector.h"

namespace Engine
{

struct Plane
{
    Vector3 normal{0.0f, 1.0f, 0.0f};
    float distance = 0.0f; // metres; the plane passes through -distance * normal

    Plane() = default;
    // `planeNormal` is normalised.
    Plane(const Vector3& planeNormal, float planeDistance) : normal(Normalize(planeNormal)), distance(planeDistance) {}
    Plane(const Vector3& planeNormal, const Vector3& point);
    // Normal from the winding a -> b -> c: Normalize(Cross(b - a, c - a)).
    Plane(const Vector3& a, const Vector3& b, const Vector3& c);

    // Signed distance: positive on the normal's side.
    float GetDistanceToPoint(const Vector3& point) const { return Dot(normal, point) + distance; }
    // True when `point` is strictly on the normal's side.
    bool GetSide(const Vector3& point) const { return GetDistanceToPoint(point) > 0.0f; }
    bool SameSide(const Vector3& a, const Vector3& b) const { return GetSide(a) == GetSide(b); }
    Vector3 ClosestPointOnPlane(const Vector3& point) const { return point - normal * GetDistanceToPoint(point); }
    Plane Flipped() const;

    // Distance along the ray to the plane in `enter`. False when the ray is parallel (enter = 0)
    // or the plane lies behind the origin (enter is then negative).
    bool Raycast(const Ray& ray, float& enter) const;
};

} // namespace Engine
