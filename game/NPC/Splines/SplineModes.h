#pragma once
// The modes a spline follower runs in: how its time wraps, how it eases and how an animated object lines
// up with the spline. Stored as 32-bit integers in scene data. Plain values; any thread.

#include <cstdint>

enum class LoopMode : int32_t
{
    Once = 0,
    Loop = 1,
    LoopEaseInOnce = 2,
    PingPong = 3,
};

enum class EasingMode : int32_t
{
    None = 0,
    EaseIn = 1,
    EaseOut = 2,
    EaseInOut = 3,
};

enum class AlignmentMode : int32_t
{
    None = 0,
    SplineElement = 1,
    SplineObject = 2,
    World = 3,
};

// Axis selectors: X, Y, Z and their negatives.
enum class SplineAxis : int32_t
{
    XAxis = 0,
    YAxis = 1,
    ZAxis = 2,
    NegativeXAxis = 3,
    NegativeYAxis = 4,
    NegativeZAxis = 5,
};
