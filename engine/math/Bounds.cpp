/*
 * Box tests and growth worked out from the two opposite corners, which Min and Max derive from
 * centre and extents. Encapsulate turns its new corners back through SetMinMax and so may move the
 * centre, while Expand changes only the extents.
 */
#include "engine/math/Bounds.h"

namespace Engine
{

void Bounds::SetMinMax(const Vector3& min, const Vector3& max)
{
    extents = (max - min) * 0.5f;
    center = min + extents;
}

bool Bounds::Contains(const Vector3& point) const
{
    Vector3 min = Min();
    Vector3 max = Max();
    return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y && point.z >= min.z &&
           point.z <= max.z;
}

void Bounds::Encapsulate(const Vector3& point)
{
    SetMinMax(Engine::Min(Min(), point), Engine::Max(Max(), point));
}

void Bounds::Encapsulate(const Bounds& other)
{
    // The two corners hold the lowest and highest value on each axis, so adding both covers the
    // whole box.
    Encapsulate(other.Min());
    Encapsulate(other.Max());
}

void Bounds::Expand(float amount)
{
    // Half goes to each side: an amount of 2 adds 1 to each extent.
    extents += Vector3(amount * 0.5f);
}

void Bounds::Expand(const Vector3& amount)
{
    extents += amount * 0.5f;
}

bool Bounds::Intersects(const Bounds& other) const
{
    Vector3 min = Min();
    Vector3 max = Max();
    Vector3 otherMin = other.Min();
    Vector3 otherMax = other.Max();
    return min.x <= otherMax.x && max.x >= otherMin.x && min.y <= otherMax.y && max.y >= otherMin.y &&
           min.z <= otherMax.z && max.z >= otherMin.z;
}

Vector3 Bounds::ClosestPoint(const Vector3& point) const
{
    return glm::clamp(point, Min(), Max());
}

float Bounds::SqrDistance(const Vector3& point) const
{
    return SqrMagnitude(ClosestPoint(point) - point);
}

} // namespace Engine
