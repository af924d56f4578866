#pragma once
// Curve operations of the rope package: measuring and sampling polylines (optionally through an affine
// transform applied to each point as a position), finding the point nearest a point or a ray, keeping
// two particles at a distance, and block copies between particle buffers. Stateless; any thread, so
// rope jobs may call it on the buffers they were given. Lists, native arrays and plain sequences all
// pass as spans, so no overload allocates.

#include "engine/core/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector.h"

#include <cstring>
#include <limits>
#include <span>
#include <type_traits>

namespace Velmora::Cordelle
{

class Utilities
{
public:
    Utilities() = delete;

    struct ClosestPoint
    {
        int Index = -1; // -1 only for an empty curve
        float Distance = std::numeric_limits<float>::infinity();
        float DistanceAlongRay = 0.0f; // metres along the ray's direction, negative behind its origin
    };

    // Sum of the segment lengths of the transformed points; `isLoop` adds the closing segment. 0 for
    // an empty curve or a single point.
    static float GetLengthOfCurve(std::span<const Engine::Vector3> curve, bool isLoop = false);
    static float GetLengthOfCurve(std::span<const Engine::Vector3> curve, const Engine::Matrix4x4& transform,
                                  bool isLoop = false);

    // The point `distance` metres along the untransformed curve, then transformed. The walk state
    // (`currentTargetIndex`: the segment ending at that point, 1..count-1; `accumulatedLength`: the
    // curve's length before that segment) is the caller's, so sampling at growing distances walks the
    // curve once. Past the end it gives the last point and leaves the state on the last segment.
    // Throws Engine::ArgumentException ("curve") for fewer than 2 points and
    // Engine::ArgumentOutOfRangeException ("currentTargetIndex") for an index outside 1..count-1.
    static Engine::Vector3 GetPointAlongCurve(std::span<const Engine::Vector3> curve,
                                              const Engine::Matrix4x4& transform, float distance,
                                              int& currentTargetIndex, float& accumulatedLength);
    // The same from the start of the curve, keeping no state.
    static Engine::Vector3 GetPointAlongCurve(std::span<const Engine::Vector3> curve,
                                              const Engine::Matrix4x4& transform, float distance);
    static Engine::Vector3 GetPointAlongCurve(std::span<const Engine::Vector3> curve, float distance);

    // result[i] = the point i x `desiredPointDistance` metres along the curve; the result's length says
    // how many. Elements past the end of the curve get its last point.
    static void GetPointsAlongCurve(std::span<const Engine::Vector3> curve, const Engine::Matrix4x4& transform,
                                    float desiredPointDistance, std::span<Engine::Vector3> result);
    static void GetPointsAlongCurve(std::span<const Engine::Vector3> curve, float desiredPointDistance,
                                    std::span<Engine::Vector3> result);

    // The first curve point nearest `point` (a later one must be strictly nearer to win).
    static ClosestPoint GetClosestPoint(std::span<const Engine::Vector3> curve, const Engine::Vector3& point);
    // The first curve point nearest the line of `ray`, with how far along the ray it lies.
    static ClosestPoint GetClosestPoint(std::span<const Engine::Vector3> curve, const Engine::Ray& ray);

    // Moves each point along the line joining them by (d - distance) x stiffness: each takes the whole
    // correction, so stiffness 0.5 brings them exactly `distance` apart.
    static void KeepAtDistance(Engine::Vector3& point, Engine::Vector3& otherPoint, float distance, float stiffness);

    // Copies all of `src` to the start of `dst` in one block. False (nothing copied, a log line) when
    // `dst` is shorter.
    template <typename T> static bool CopyTo(std::span<const T> src, std::span<T> dst)
    {
        return CopySafe(src, 0, dst, 0, static_cast<int>(src.size()));
    }
    // Copies `length` elements from `src` at `srcIndex` to `dst` at `dstIndex` in one block. False
    // (nothing copied, a log line) when either range lies outside its buffer.
    template <typename T>
    static bool CopySafe(std::span<const T> src, int srcIndex, std::span<T> dst, int dstIndex, int length)
    {
        static_assert(std::is_trivially_copyable_v<T>, "particle buffers hold plain values");
        if (length < 0 || srcIndex < 0 || dstIndex < 0 || static_cast<size_t>(srcIndex) + length > src.size() ||
            static_cast<size_t>(dstIndex) + length > dst.size())
        {
            Engine::Log::Error("[Utilities] copy of {} elements from {} of {} to {} of {} is outside the buffers",
                               length, srcIndex, src.size(), dstIndex, dst.size());
            return false;
        }
        if (length > 0)
            std::memmove(dst.data() + dstIndex, src.data() + srcIndex, sizeof(T) * static_cast<size_t>(length));
        return true;
    }
};

} // namespace Velmora::Cordelle
