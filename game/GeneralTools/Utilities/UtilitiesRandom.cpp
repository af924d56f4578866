// Random numbers, points and the weighted-pick rule of the toolbox.
#include "GeneralTools/Utilities/UtilitiesRandom.h"

#include <bit>
#include <chrono>
#include <cmath>

namespace VLM
{

namespace
{
// Produces seeds, weighted picks and random numbers, points and directions. Most draws go to the
// engine generator, while the shuffles share one generator held here and the unit circle point
// builds a fresh one per call. IndexByChance and PlacementSeed draw nothing, so equal input gives
// equal results.
std::seed_seq::result_type VaryingSeed()
{
    std::random_device device;
    auto ticks = static_cast<uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
    return device() ^ static_cast<uint32_t>(ticks) ^ static_cast<uint32_t>(ticks >> 32);
}

float SignOf(float value)
{
    // Zero stays zero, so a component lying exactly on an axis is not pushed off it.
    return value > 0.0f ? 1.0f : (value < 0.0f ? -1.0f : 0.0f);
}
} // namespace

int Utilities::IndexByChance(std::span<const float> chances, float roll)
{
    float start = 0.0f;
    for (size_t i = 0; i < chances.size(); ++i)
    {
        float end = start + chances[i];
        // With chances 20 and 30, a roll of 20 gives index 1 and a roll of 60 gives -1. An entry
        // of chance 0 spans nothing and is never picked.
        if (start <= roll && roll < end)
            return static_cast<int>(i);
        start = end;
    }
    return -1;
}

std::mt19937& Utilities::ShuffleGenerator()
{
    // Seeded once, on the first call; later calls continue the same sequence.
    static std::mt19937 rng(VaryingSeed());
    return rng;
}

uint32_t Utilities::PlacementSeed(const Engine::Vector3& position)
{
    // FNV-1a over the coordinates' bits.
    uint32_t hash = 2166136261u;
    for (float coordinate : {position.x, position.y, position.z})
    {
        // Hashing bits means 0.0 and -0.0 count as different coordinates.
        const auto bits = std::bit_cast<uint32_t>(coordinate);
        for (int shift = 0; shift < 32; shift += 8)
        {
            hash ^= (bits >> shift) & 0xffu;
            hash *= 16777619u;
        }
    }
    return hash;
}

float Utilities::RandomBetween(const Vector2& vector)
{
    return Engine::Random::Range(vector.x, vector.y);
}

int Utilities::RandomBetweenInt(const Vector2& vector)
{
    // The integer Range excludes its upper end, hence the + 1: (1.9, 4.7) draws from 1 to 4.
    return Engine::Random::Range(static_cast<int>(std::trunc(vector.x)), static_cast<int>(std::trunc(vector.y)) + 1);
}

int Utilities::RandomBetween(const Vector2Int& vector)
{
    return Engine::Random::Range(vector.x, vector.y);
}

Utilities::Vector3 Utilities::RandomPoint(const Bounds& bounds)
{
    Vector3 min = bounds.Min();
    Vector3 max = bounds.Max();
    // Separate statements fix the draw order x, y, z, which keeps a seeded sequence repeatable.
    float x = Engine::Random::Range(min.x, max.x);
    float y = Engine::Random::Range(min.y, max.y);
    float z = Engine::Random::Range(min.z, max.z);
    return {x, y, z};
}

Utilities::Vector3 Utilities::RandomVector(float magnitude)
{
    float x = Engine::Random::Range(-1.0f, 1.0f);
    float y = Engine::Random::Range(-1.0f, 1.0f);
    float z = Engine::Random::Range(-1.0f, 1.0f);
    return Engine::Normalize(Vector3(x, y, z)) * magnitude;
}

Utilities::Vector2 Utilities::RandomPointOnUnitCircle()
{
    std::mt19937 generator(VaryingSeed());
    double draw = std::uniform_real_distribution<double>(0.0, 1.0)(generator);
    float angle = static_cast<float>(draw) * 3.1415927f * 2.0f;
    float s = std::sin(angle);
    float c = std::cos(angle);
    // Nonzero components get a size between 1 and 2 before normalizing, so neither can exceed
    // twice the other: angle 0.1 gives about (1.10, 2.00), then (0.48, 0.88).
    Vector2 point((std::fabs(s) + 1.0f) * SignOf(s), (std::fabs(c) + 1.0f) * SignOf(c));
    return point / Engine::Magnitude(point);
}

} // namespace VLM
