/*
 * Draws all random values from one lazily built Mersenne Twister behind a mutex. NextBits takes
 * the lock once per 32-bit draw, so a call needing several draws can interleave with other
 * threads. The sphere and circle functions retry until a point fits, so how far they advance the
 * seeded sequence varies.
 */
#include "engine/math/Random.h"

#include <chrono>
#include <mutex>
#include <random>

namespace Engine
{

namespace
{
struct SharedGenerator
{
    std::mutex mutex;
    std::mt19937 engine;

    SharedGenerator()
    {
        std::random_device device;
        auto ticks = static_cast<uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
        std::seed_seq seq{device(), device(), static_cast<uint32_t>(ticks), static_cast<uint32_t>(ticks >> 32)};
        engine.seed(seq);
    }
};

SharedGenerator& Shared()
{
    // Built on first use; the language makes this initialisation thread-safe.
    static SharedGenerator generator;
    return generator;
}

uint32_t NextBits()
{
    SharedGenerator& shared = Shared();
    std::lock_guard lock(shared.mutex);
    return static_cast<uint32_t>(shared.engine());
}

// [0, 1] inclusive: all 2^32 draws spread evenly over the closed interval.
float UnitInclusive()
{
    return static_cast<float>(static_cast<double>(NextBits()) / 4294967295.0);
}
} // namespace

void Random::Seed(uint32_t seed)
{
    SharedGenerator& shared = Shared();
    std::lock_guard lock(shared.mutex);
    shared.engine.seed(seed);
}

float Random::Value()
{
    return UnitInclusive();
}

float Random::Range(float a, float b)
{
    return a + (b - a) * UnitInclusive();
}

int Random::Range(int a, int b)
{
    // Returns without drawing, so the shared sequence does not advance.
    if (a == b)
        return a;
    int64_t low = std::min(a, b);
    // Computed in 64 bits because the distance between two ints can exceed the int range.
    int64_t span = static_cast<int64_t>(std::max(a, b)) - low;
    // Multiply-shift keeps the draw uniform enough for spans far below 2^32 and never reaches the span.
    auto offset = static_cast<int64_t>((static_cast<uint64_t>(NextBits()) * static_cast<uint64_t>(span)) >> 32);
    // For Range(0, 10) a draw of 2^31 gives offset 5, and the largest draw gives 9. Range(10, 0)
    // subtracts the same offsets from 10, giving 10 down to 1.
    if (a < b)
        return static_cast<int>(low + offset);
    return static_cast<int>(static_cast<int64_t>(a) - offset);
}

Vector3 Random::InsideUnitSphere()
{
    for (;;)
    {
        Vector3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        // Rejecting the cube's corners keeps the density uniform; about 52% of tries pass.
        if (SqrMagnitude(p) <= 1.0f)
            return p;
    }
}

Vector3 Random::OnUnitSphere()
{
    for (;;)
    {
        Vector3 p = InsideUnitSphere();
        float sqr = SqrMagnitude(p);
        // Points near the centre are redrawn, since dividing by a length near zero would give a
        // poor direction or NaN.
        if (sqr > 1e-6f)
            return p / std::sqrt(sqr);
    }
}

Vector2 Random::InsideUnitCircle()
{
    for (;;)
    {
        Vector2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (SqrMagnitude(p) <= 1.0f)
            return p;
    }
}

} // namespace Engine
