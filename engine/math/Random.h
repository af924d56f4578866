#pragma once
// The engine's global random generator, shared by the whole game: picks, weighted picks, random points.
// Seeded from a varying source at start-up, so runs differ; tests call Seed for a repeatable sequence.
// Guarded by a lock, so jobs may draw too, though the game draws on the main thread.

#include "engine/math/Vector.h"

#include <cstdint>

namespace Engine
{

class Random
{
public:
    Random() = delete;

    // Restarts the shared sequence from `seed`.
    static void Seed(uint32_t seed);

    // Uniform in [0, 1], both ends possible.
    static float Value();
    // Uniform in [a, b], both ends possible (also when b < a).
    static float Range(float a, float b);
    // Uniform in [a, b), b excluded; a when a == b; in (b, a] when b < a.
    static int Range(int a, int b);
    // Uniform point in the ball of radius 1.
    static Vector3 InsideUnitSphere();
    // Uniform direction (length 1).
    static Vector3 OnUnitSphere();
    // Uniform point in the disc of radius 1.
    static Vector2 InsideUnitCircle();
};

} // namespace Engine
