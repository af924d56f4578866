// Vector, line and box helpers of the toolbox.
#include "GeneralTools/Utilities/UtilitiesVectors.h"

#include <cmath>
#include <limits>

namespace VLM
{

// Compares and remaps numbers, evaluates curves, measures points against lines and fits boxes, all
// without shared state. The finite-line queries all end in NearestPointOnFiniteLine, which
// projects the point and clamps it to the segment, while the infinite-line ones do their own
// projection or cross product. The box functions work from minimum and maximum corners, and the XZ
// ones leave height out of the result they compute.
bool Utilities::Approximately(float a, float b, float tolerance)
{
    // The comparison is strict, so a tolerance of 0 rejects even equal values.
    return std::fabs(a - b) < tolerance;
}

// Each axis is tested alone, so the tolerance spans a cube and not a sphere: an offset of (0.9,
// 0.9, 0.9) passes a tolerance of 1 although its length is about 1.56.
bool Utilities::Approximately(const Vector3& a, const Vector3& b, float tolerance)
{
    return Approximately(a.x, b.x, tolerance) && Approximately(a.y, b.y, tolerance) &&
           Approximately(a.z, b.z, tolerance);
}

bool Utilities::Approximately(const Vector2& a, const Vector2& b, float tolerance)
{
    return Approximately(a.x, b.x, tolerance) && Approximately(a.y, b.y, tolerance);
}

// Both ends count as inside. A range with x above y holds no value.
bool Utilities::IsValueInRange(const Vector2& range, float value)
{
    return range.x <= value && value <= range.y;
}

float Utilities::Remap(float value, float min1, float max1, float min2, float max2)
{
    // Nothing is clamped: from 0..10 to 100..200, 5 gives 150 and 15 gives 250. min1 and max1 must
    // differ, or this divides by zero.
    return (value - min1) * (max2 - min2) / (max1 - min1) + min2;
}

float Utilities::RemapTo01(float value, float minOld, float maxOld)
{
    return (value - minOld) / (maxOld - minOld);
}

Utilities::Vector2 Utilities::FindPointOnCircle(float radius, float angle)
{
    // The angle is in radians, counted from the x axis: 0 gives (radius, 0).
    auto c = static_cast<float>(std::cos(static_cast<double>(angle)));
    auto s = static_cast<float>(std::sin(static_cast<double>(angle)));
    return {c * radius, s * radius};
}

Utilities::Vector3 Utilities::CalculateBezier(const Vector3& p0, const Vector3& p1, const Vector3& p2,
                                              const Vector3& p3, float t)
{
    // Written out so that a NaN t passes through as it does in the curve tools.
    if (t > 1.0f)
        t = 1.0f;
    if (t < 0.0f)
        t = 0.0f;
    float u = 1.0f - t;
    // The four weights add up to 1; at t = 0.5 they are 0.125, 0.375, 0.375 and 0.125.
    return p0 * (u * u * u) + p1 * (3.0f * u * u * t) + p2 * (3.0f * u * t * t) + p3 * (t * t * t);
}

Utilities::Vector3 Utilities::GetClosestPointOnInfiniteLine(const Vector3& point, const Vector3& lineStart,
                                                            const Vector3& lineDir)
{
    float d = Engine::SqrMagnitude(lineDir);
    // No positive float lies below denorm_min, so only a squared length of zero leaves here,
    // before it could become a divisor.
    if (d < std::numeric_limits<float>::denorm_min())
        return lineStart;
    // Dividing by the squared length lets lineDir have any other length: direction (2, 0, 0) and
    // offset (3, 4, 0) give 6 / 4 = 1.5, a point 3 along x.
    return lineStart + lineDir * (Engine::Dot(point - lineStart, lineDir) / d);
}

Utilities::Vector3 Utilities::GetClosestPointOnFiniteLine(const Vector3& point, const Vector3& lineStart,
                                                          const Vector3& lineEnd)
{
    float distance = 0.0f;
    return NearestPointOnFiniteLine(lineStart, lineEnd, point, distance);
}

float Utilities::GetClosestDistanceToInfiniteLine(const Vector3& point, const Vector3& lineStart,
                                                  const Vector3& lineDir)
{
    // With a unit direction, the length of the cross product is the perpendicular distance.
    return Engine::Magnitude(Engine::Cross(Engine::Normalize(lineDir), point - lineStart));
}

// Saves the square root; compare the result with a squared limit.
float Utilities::GetClosestSqrDistanceToInfiniteLine(const Vector3& point, const Vector3& lineStart,
                                                     const Vector3& lineDir)
{
    return Engine::SqrMagnitude(Engine::Cross(Engine::Normalize(lineDir), point - lineStart));
}

float Utilities::GetClosestDistanceToFiniteLine(const Vector3& point, const Vector3& lineStart, const Vector3& lineEnd)
{
    return Engine::Distance(point, GetClosestPointOnFiniteLine(point, lineStart, lineEnd));
}

float Utilities::GetClosestSqrDistanceToFiniteLine(const Vector3& point, const Vector3& lineStart,
                                                   const Vector3& lineEnd)
{
    return Engine::SqrMagnitude(point - GetClosestPointOnFiniteLine(point, lineStart, lineEnd));
}

// `distance` receives how far along the segment the result lies from `start`, not how far `pnt` is
// from it.
Utilities::Vector3 Utilities::NearestPointOnFiniteLine(const Vector3& start, const Vector3& end, const Vector3& pnt,
                                                       float& distance)
{
    Vector3 line = end - start;
    float length = Engine::Magnitude(line);
    Vector3 direction = Engine::Normalize(line);
    // On a segment of length 10, a projection of -3 becomes 0 (the start) and 14 becomes 10 (the
    // end).
    distance = Engine::Mathf::Clamp(Engine::Dot(pnt - start, direction), 0.0f, length);
    return start + direction * distance;
}

bool Utilities::Contains(const Bounds& bounds, const Bounds& target)
{
    return bounds.Contains(target.Min()) && bounds.Contains(target.Max());
}

Utilities::Bounds Utilities::IntersectXZ(const Bounds& a, const Bounds& b)
{
    Vector3 aMin = a.Min();
    Vector3 aMax = a.Max();
    Vector3 bMin = b.Min();
    Vector3 bMax = b.Max();
    float minX = std::max(aMin.x, bMin.x);
    float minZ = std::max(aMin.z, bMin.z);
    float maxX = std::min(aMax.x, bMax.x);
    float maxZ = std::min(aMax.z, bMax.z);
    // The second vector holds half the overlap's size. Boxes that are apart on an axis give a
    // negative one: 0..2 and 5..6 give -1.5.
    return {{(minX + maxX) / 2.0f, 0.0f, (minZ + maxZ) / 2.0f}, {(maxX - minX) / 2.0f, 0.0f, (maxZ - minZ) / 2.0f}};
}

Utilities::Bounds Utilities::FitBoundsInsideXZ(const Bounds& parent, const Bounds& child)
{
    if (Contains(parent, child))
        return child;
    Vector3 parentMin = parent.Min();
    Vector3 parentMax = parent.Max();
    Vector3 childMin = child.Min();
    Vector3 childMax = child.Max();
    auto shift = [](float pMin, float pMax, float cMin, float cMax)
    {
        // The low side is tested first, so a child sticking out on both sides lines up with the
        // parent's low edge and still overhangs the high one.
        if (cMin < pMin)
            return pMin - cMin;
        if (cMax > pMax)
            return pMax - cMax;
        return 0.0f;
    };
    Bounds moved = child;
    // Only the centre moves, so the size is kept: in a parent of 0..10, a child at 8..12 shifts by
    // -2 to 6..10.
    moved.center.x += shift(parentMin.x, parentMax.x, childMin.x, childMax.x);
    moved.center.z += shift(parentMin.z, parentMax.z, childMin.z, childMax.z);
    return moved;
}

} // namespace VLM
