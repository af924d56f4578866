#include "engine/math/Plane.h"

namespace Engine
{

// `normal` is declared before `distance`, so it is already normalised when the dot product reads
// it.
Plane::Plane(const Vector3& planeNormal, const Vector3& point)
    : normal(Normalize(planeNormal)), distance(-Dot(normal, point))
{
}

Plane::Plane(const Vector3& a, const Vector3& b, const Vector3& c)
    : normal(Normalize(Cross(b - a, c - a))), distance(-Dot(normal, a))
{
}

Plane Plane::Flipped() const
{
    Plane flipped;
    flipped.normal = -normal;
    flipped.distance = -distance;
    return flipped;
}

bool Plane::Raycast(const Ray& ray, float& enter) const
{
    float along = Dot(ray.direction, normal);
    float toPlane = -Dot(ray.origin, normal) - distance;
    if (Mathf::Approximately(along, 0.0f))
    {
        enter = 0.0f;
        return false;
    }
    // Solves Dot(normal, origin + t * direction) + distance = 0 for t. From height 5 straight down
    // to the ground plane: -5 / -1 = 5.
    enter = toPlane / along;
    return enter > 0.0f;
}

} // namespace Engine
