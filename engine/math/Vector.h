#pragma once
// Vector types of the engine (GLM underneath) and the operations game code uses on them.
// Space is left-handed: +X right, +Y up, +Z forward. Lengths in metres, angles in degrees.

#include "engine/math/Mathf.h"

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace Engine
{

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Vector2Int = glm::ivec2;
using Vector3Int = glm::ivec3;

namespace Vectors
{
inline constexpr Vector3 Zero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 One{1.0f, 1.0f, 1.0f};
inline constexpr Vector3 Right{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Left{-1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Up{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 Down{0.0f, -1.0f, 0.0f};
inline constexpr Vector3 Forward{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 Back{0.0f, 0.0f, -1.0f};
} // namespace Vectors

// Below this length a vector normalises to zero.
inline constexpr float NormalizeEpsilon = 0.00001f;

template <typename V> inline float Dot(const V& a, const V& b)
{
    return glm::dot(a, b);
}
inline Vector3 Cross(const Vector3& a, const Vector3& b)
{
    return glm::cross(a, b);
}
template <typename V> inline float SqrMagnitude(const V& v)
{
    return glm::dot(v, v);
}
template <typename V> inline float Magnitude(const V& v)
{
    return std::sqrt(glm::dot(v, v));
}
template <typename V> inline float Distance(const V& a, const V& b)
{
    return Magnitude(a - b);
}
// Divides by the length when it is above NormalizeEpsilon, else gives the zero vector.
template <typename V> inline V Normalize(const V& v)
{
    float length = Magnitude(v);
    return length > NormalizeEpsilon ? v / length : V(0.0f);
}
template <typename V> inline V Lerp(const V& a, const V& b, float t)
{
    return a + (b - a) * Mathf::Clamp01(t);
}
template <typename V> inline V LerpUnclamped(const V& a, const V& b, float t)
{
    return a + (b - a) * t;
}
template <typename V> inline V MoveTowards(const V& current, const V& target, float maxDistanceDelta)
{
    V delta = target - current;
    float sqrDistance = SqrMagnitude(delta);
    if (sqrDistance == 0.0f || (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta))
        return target;
    return current + delta / std::sqrt(sqrDistance) * maxDistanceDelta;
}
template <typename V> inline V ClampMagnitude(const V& v, float maxLength)
{
    float sqr = SqrMagnitude(v);
    if (sqr > maxLength * maxLength)
        return v / std::sqrt(sqr) * maxLength;
    return v;
}
inline Vector3 Project(const Vector3& v, const Vector3& onNormal)
{
    float sqr = Dot(onNormal, onNormal);
    if (sqr < Mathf::Epsilon)
        return Vectors::Zero;
    return onNormal * (Dot(v, onNormal) / sqr);
}
inline Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal)
{
    return v - Project(v, planeNormal);
}
inline Vector3 Reflect(const Vector3& direction, const Vector3& normal)
{
    return direction - 2.0f * Dot(normal, direction) * normal;
}
inline Vector3 Scale(const Vector3& a, const Vector3& b)
{
    return a * b;
}
// Unsigned angle in degrees between two directions, 0 when either is near zero.
inline float Angle(const Vector3& from, const Vector3& to)
{
    float denominator = std::sqrt(SqrMagnitude(from) * SqrMagnitude(to));
    if (denominator < 1e-15f)
        return 0.0f;
    float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(dot) * Mathf::Rad2Deg;
}
// Angle in degrees from `from` to `to`, positive when turning clockwise about `axis` (left-handed).
inline float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis)
{
    float unsignedAngle = Angle(from, to);
    float sign = Mathf::Sign(Dot(axis, Cross(from, to)));
    return unsignedAngle * sign;
}
inline float Angle(const Vector2& from, const Vector2& to)
{
    float denominator = std::sqrt(SqrMagnitude(from) * SqrMagnitude(to));
    if (denominator < 1e-15f)
        return 0.0f;
    return std::acos(Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}
inline Vector3 Min(const Vector3& a, const Vector3& b)
{
    return glm::min(a, b);
}
inline Vector3 Max(const Vector3& a, const Vector3& b)
{
    return glm::max(a, b);
}
// Critically damped move towards target; velocity is carried between calls.
Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity, float smoothTime,
                   float maxSpeed, float deltaTime);

} // namespace Engine
