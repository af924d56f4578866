/*
 * Measures, samples and searches polylines, and corrects the spacing of two particles. The shorter
 * overloads fill in an identity matrix or a fresh walk state and forward to the full versions.
 * Sampling rests on one resumable walk, whose segment index and covered length pass from call to
 * call. Both searches scan every point and differ only in how they measure distance.
 */
#include "Plugins/Ropes/Curves/Utilities.h"

#include "engine/core/error/ArgumentException.h"
#include "engine/core/error/ArgumentOutOfRangeException.h"

#include <cfloat>

namespace Velmora::Cordelle
{

using Engine::Matrix4x4;
using Engine::Vector3;

float Utilities::GetLengthOfCurve(std::span<const Vector3> curve, bool isLoop)
{
    return GetLengthOfCurve(curve, Matrix4x4(1.0f), isLoop);
}

float Utilities::GetLengthOfCurve(std::span<const Vector3> curve, const Matrix4x4& transform, bool isLoop)
{
    if (curve.empty())
        return 0.0f;
    float length = 0.0f;
    Vector3 previous = Engine::MultiplyPoint(transform, curve[0]);
    // Kept in transformed space for the closing segment. Two points 3 m apart give 3, or 6 as a
    // loop.
    const Vector3 first = previous;
    for (size_t i = 1; i < curve.size(); ++i)
    {
        Vector3 current = Engine::MultiplyPoint(transform, curve[i]);
        length += Engine::Distance(previous, current);
        previous = current;
    }
    if (isLoop)
        length += Engine::Distance(previous, first);
    return length;
}

// Walks forward only, so the caller's distances should not fall below accumulatedLength: t would
// turn negative and the unclamped lerp would give a point before the segment's start. For points
// at 0, 2 and 5 m on a line and distance 3, the first segment covers 2, the index moves to 2, and
// t = (3 - 2) / 3 gives the point at 3 m.
Vector3 Utilities::GetPointAlongCurve(std::span<const Vector3> curve, const Matrix4x4& transform, float distance,
                                      int& currentTargetIndex, float& accumulatedLength)
{
    const int count = static_cast<int>(curve.size());
    if (count < 2)
        throw Engine::ArgumentException("A curve needs at least two points.", "curve");
    // Checked before the walk because it reads the points at both segment - 1 and segment.
    if (currentTargetIndex < 1 || currentTargetIndex > count - 1)
        throw Engine::ArgumentOutOfRangeException("currentTargetIndex");

    int segment = currentTargetIndex;
    float covered = accumulatedLength;
    while (true)
    {
        const Vector3& a = curve[static_cast<size_t>(segment - 1)];
        const Vector3& b = curve[static_cast<size_t>(segment)];
        const float length = Engine::Distance(a, b);
        if (distance <= covered + length)
        {
            // A repeated point makes a segment of length 0: its start stands for the whole of it.
            const float t = length > 0.0f ? (distance - covered) / length : 0.0f;
            return Engine::MultiplyPoint(transform, Engine::LerpUnclamped(a, b, t));
        }
        if (segment + 1 >= count)
        {
            // The state stays on the last segment with the length before it, so a later, shorter
            // distance still lands inside that segment and a longer one on the last point again.
            currentTargetIndex = count - 1;
            accumulatedLength = covered;
            return Engine::MultiplyPoint(transform, b);
        }
        ++segment;
        covered += length;
        // Stored at each step, so that the next call resumes at the segment where this one ends.
        currentTargetIndex = segment;
        accumulatedLength = covered;
    }
}

Vector3 Utilities::GetPointAlongCurve(std::span<const Vector3> curve, const Matrix4x4& transform, float distance)
{
    // Index 1 with nothing covered is the start of the curve.
    int index = 1;
    float covered = 0.0f;
    return GetPointAlongCurve(curve, transform, distance, index, covered);
}

Vector3 Utilities::GetPointAlongCurve(std::span<const Vector3> curve, float distance)
{
    return GetPointAlongCurve(curve, Matrix4x4(1.0f), distance);
}

void Utilities::GetPointsAlongCurve(std::span<const Vector3> curve, const Matrix4x4& transform,
                                    float desiredPointDistance, std::span<Vector3> result)
{
    // One state shared by all samples makes this a single walk. Each distance is i times the
    // spacing, not a running sum, so rounding does not build up. An empty result returns without
    // checking the curve.
    int index = 1;
    float covered = 0.0f;
    for (size_t i = 0; i < result.size(); ++i)
        result[i] = GetPointAlongCurve(curve, transform, static_cast<float>(i) * desiredPointDistance, index, covered);
}

void Utilities::GetPointsAlongCurve(std::span<const Vector3> curve, float desiredPointDistance,
                                    std::span<Vector3> result)
{
    GetPointsAlongCurve(curve, Matrix4x4(1.0f), desiredPointDistance, result);
}

Utilities::ClosestPoint Utilities::GetClosestPoint(std::span<const Vector3> curve, const Vector3& point)
{
    ClosestPoint closest;
    float best = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < curve.size(); ++i)
    {
        // Squared distances rank the points the same way, so one square root at the end is enough.
        const float d = Engine::SqrMagnitude(curve[i] - point);
        if (d < best)
        {
            best = d;
            closest.Index = static_cast<int>(i);
        }
    }
    if (closest.Index >= 0)
        closest.Distance = std::sqrt(best);
    return closest;
}

Utilities::ClosestPoint Utilities::GetClosestPoint(std::span<const Vector3> curve, const Engine::Ray& ray)
{
    const float sqrLength = Engine::SqrMagnitude(ray.direction);
    // Unit length makes t below a distance in metres. A zero direction leaves u zero, so the
    // search falls back to distance from the ray's origin.
    const Vector3 u = sqrLength > FLT_MIN ? ray.direction / std::sqrt(sqrLength) : Vector3(0.0f);
    ClosestPoint closest;
    float best = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < curve.size(); ++i)
    {
        // Projects the point onto the line without clamping, so points behind the origin compete
        // too. From the origin along (2, 0, 0), the point (3, 4, 0) gives t = 3 and a distance of
        // 4.
        const float t = Engine::Dot(u, curve[i] - ray.origin);
        const float d = Engine::SqrMagnitude(curve[i] - (ray.origin + u * t));
        if (d < best)
        {
            best = d;
            closest.Index = static_cast<int>(i);
            closest.DistanceAlongRay = t;
        }
    }
    if (closest.Index >= 0)
        closest.Distance = std::sqrt(best);
    return closest;
}

void Utilities::KeepAtDistance(Vector3& point, Vector3& otherPoint, float distance, float stiffness)
{
    const Vector3 delta = otherPoint - point;
    const float d = Engine::Magnitude(delta);
    // Coincident points have no direction to move along, so they stay where they are.
    const Vector3 u = d > 0.0f ? delta / d : Vector3(0.0f);
    // Positive pulls the points together, negative pushes them apart. At 3 m apart with distance 2
    // and stiffness 0.5, each moves 0.5 m inward; stiffness 1 would move each 1 m and leave them 1
    // m apart.
    const Vector3 correction = u * ((d - distance) * stiffness);
    point += correction;
    otherPoint -= correction;
}

} // namespace Velmora::Cordelle
