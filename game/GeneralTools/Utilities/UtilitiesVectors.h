#pragma once
// Vector, line and box helpers of the toolbox: plane conversions, tolerance tests, remaps, closest points
// and XZ box operations. Stateless math, safe from any thread.

#include "GeneralTools/Utilities/UtilitiesMathTypes.h"

namespace VLM
{

namespace Utilities
{

// Plane and space conversions (component copies)

inline Vector3 ToXYPlane(const Vector3& vec)
{
    return {vec.x, vec.y, 0.0f};
}
inline Vector3 ToXZPlane(const Vector3& vec)
{
    return {vec.x, 0.0f, vec.z};
}
inline Vector3 ToYZPlane(const Vector3& vec)
{
    return {0.0f, vec.y, vec.z};
}
// (x, y) -> (x, 0, y).
inline Vector3 ToXZSpace(const Vector2& vector2)
{
    return {vector2.x, 0.0f, vector2.y};
}
inline Vector3 ToXYSpace(const Vector2& vector2)
{
    return {vector2.x, vector2.y, 0.0f};
}
// (x, y, z) -> (x, z).
inline Vector2 FromXZSpace(const Vector3& vector3)
{
    return {vector3.x, vector3.z};
}

// Tests and maps

inline Vector3 GetMiddleVector(const Vector3& a, const Vector3& b)
{
    return a + (b - a) * 0.5f;
}
// Strict: a difference equal to the tolerance is not approximately equal.
bool Approximately(float a, float b, float tolerance);
bool Approximately(const Vector3& a, const Vector3& b, float tolerance);
bool Approximately(const Vector2& a, const Vector2& b, float tolerance);
// range.x <= value <= range.y, both ends inclusive; an inverted range holds nothing.
bool IsValueInRange(const Vector2& range, float value);
// Linear map of [min1, max1] onto [min2, max2]; not clamped, and equal old bounds divide by zero.
float Remap(float value, float min1, float max1, float min2, float max2);
float RemapTo01(float value, float minOld, float maxOld);
// `angle` in radians.
Vector2 FindPointOnCircle(float radius, float angle);
// Cubic Bezier point; t is clamped to [0, 1].
Vector3 CalculateBezier(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float t);

// Lines (start and direction, which need not be unit) and segments (two ends)

Vector3 GetClosestPointOnInfiniteLine(const Vector3& point, const Vector3& lineStart, const Vector3& lineDir);
Vector3 GetClosestPointOnFiniteLine(const Vector3& point, const Vector3& lineStart, const Vector3& lineEnd);
float GetClosestDistanceToInfiniteLine(const Vector3& point, const Vector3& lineStart, const Vector3& lineDir);
float GetClosestSqrDistanceToInfiniteLine(const Vector3& point, const Vector3& lineStart, const Vector3& lineDir);
float GetClosestDistanceToFiniteLine(const Vector3& point, const Vector3& lineStart, const Vector3& lineEnd);
float GetClosestSqrDistanceToFiniteLine(const Vector3& point, const Vector3& lineStart, const Vector3& lineEnd);
// Closest point of the segment to `pnt`; `distance` = how far along the segment from `start` it lies.
Vector3 NearestPointOnFiniteLine(const Vector3& start, const Vector3& end, const Vector3& pnt, float& distance);

// Boxes

// True when `bounds` holds both corners of `target` (faces count as inside).
bool Contains(const Bounds& bounds, const Bounds& target);
// Overlap in the XZ plane, with y centre and y extent 0; disjoint boxes give a negative extent.
Bounds IntersectXZ(const Bounds& a, const Bounds& b);
// `child` shifted in XZ to lie inside `parent`; a child wider than the parent aligns to its min side.
Bounds FitBoundsInsideXZ(const Bounds& parent, const Bounds& child);

} // namespace Utilities

} // namespace VLM
