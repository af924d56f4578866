#pragma once
// Scalar helpers with the engine's conventions: angles in degrees unless a name says radians.

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine::Mathf
{

inline constexpr float Pi = 3.14159265358979323846f;
inline constexpr float Deg2Rad = Pi / 180.0f;
inline constexpr float Rad2Deg = 180.0f / Pi;
inline constexpr float Epsilon = std::numeric_limits<float>::epsilon();
inline constexpr float Infinity = std::numeric_limits<float>::infinity();

inline float Clamp(float value, float min, float max)
{
    return value < min ? min : (value > max ? max : value);
}
inline int Clamp(int value, int min, int max)
{
    return value < min ? min : (value > max ? max : value);
}
inline float Clamp01(float value)
{
    return Clamp(value, 0.0f, 1.0f);
}
inline float Lerp(float a, float b, float t)
{
    return a + (b - a) * Clamp01(t);
}
inline float LerpUnclamped(float a, float b, float t)
{
    return a + (b - a) * t;
}
// 0 when a == b, as the engine's InverseLerp does.
inline float InverseLerp(float a, float b, float value)
{
    return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
}
// Sign of 0 is 1.
inline float Sign(float value)
{
    return value >= 0.0f ? 1.0f : -1.0f;
}
// Equal within a tolerance scaled by the operands' size.
inline bool Approximately(float a, float b)
{
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}
inline float Repeat(float t, float length)
{
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}
inline float PingPong(float t, float length)
{
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}
// Shortest difference between two angles in degrees, in [-180, 180].
inline float DeltaAngle(float current, float target)
{
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f)
        delta -= 360.0f;
    return delta;
}
inline float LerpAngle(float a, float b, float t)
{
    return a + DeltaAngle(a, b) * Clamp01(t);
}
inline float MoveTowards(float current, float target, float maxDelta)
{
    if (std::fabs(target - current) <= maxDelta)
        return target;
    return current + Sign(target - current) * maxDelta;
}
inline float MoveTowardsAngle(float current, float target, float maxDelta)
{
    float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta)
        return target;
    return MoveTowards(current, current + delta, maxDelta);
}
inline float SmoothStep(float from, float to, float t)
{
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}
// Rounds halves to the even neighbour (banker's rounding).
inline float RoundToEven(float value)
{
    return std::nearbyint(value);
}
inline int RoundToInt(float value)
{
    return static_cast<int>(std::nearbyint(value));
}
inline int FloorToInt(float value)
{
    return static_cast<int>(std::floor(value));
}
inline int CeilToInt(float value)
{
    return static_cast<int>(std::ceil(value));
}

// Critically damped spring towards target; velocity is carried between calls. Times in seconds.
float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                 float deltaTime);

} // namespace Engine::Mathf
