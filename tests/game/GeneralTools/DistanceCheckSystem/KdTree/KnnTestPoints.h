/*
 * Generates repeatable point clouds and answers nearest, range and box questions about them by
 * looking at all points in turn. The answers are plain index lists into the same vector, so they
 * can be compared directly with what a tree returns. Range and box answers come in ascending index
 * order, which is why box results from a tree are sorted before the comparison. Distances are
 * compared squared and boundaries are inclusive throughout.
 */
#pragma once
// Point sets and brute-force answers shared by the k-d tree tests.

#include "GeneralTools/DistanceCheckSystem/KdTree/KnnContainer.h"
#include "engine/math/Quaternion.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace KnnTest
{
using Engine::Vector3;

struct PointSet
{
    std::string Name;
    std::vector<Vector3> Points;
};

// Draws three numbers per call and scales them per axis. The order in which constructor arguments
// are evaluated is unspecified in C++, so the exact points can differ between compilers; expected
// results should be computed from the points, not written down as constants.
inline Vector3 RandomIn(std::mt19937& random, const Vector3& min, const Vector3& max)
{
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    return min + (max - min) * Vector3(unit(random), unit(random), unit(random));
}

// Fills a cube centred on the origin with sides of 2 * halfSide. The generator is local, so the
// same seed and arguments give the same points again within a build.
inline std::vector<Vector3> Uniform(unsigned seed, int count, float halfSide)
{
    std::mt19937 random(seed);
    std::vector<Vector3> points;
    for (int i = 0; i < count; ++i)
        points.push_back(RandomIn(random, Vector3(-halfSide), Vector3(halfSide)));
    return points;
}

// Varied shapes that stress the build: duplicates, a far outlier, a flat slab, an integer lattice (many exact
// ties and boundary hits) and a coordinate spread over many orders of magnitude (a deep tree).
inline std::vector<PointSet> StressSets()
{
    std::vector<PointSet> sets;
    sets.push_back({"uniform", Uniform(11, 3000, 50.0f)});

    std::mt19937 random(12);
    std::vector<Vector3> clustered;
    for (int cluster = 0; cluster < 8; ++cluster)
    {
        Vector3 centre = RandomIn(random, Vector3(-100.0f), Vector3(100.0f));
        for (int i = 0; i < 250; ++i)
        {
            Vector3 point = centre + RandomIn(random, Vector3(-1.0f), Vector3(1.0f));
            clustered.push_back(point);
            // Repeats 84 of the 250 points in a cluster, which creates exact distance ties between
            // different indices.
            if (i % 3 == 0)
                clustered.push_back(point);
        }
    }
    clustered.push_back(Vector3(5000.0f, -3000.0f, 4000.0f));
    sets.push_back({"clustered with duplicates and an outlier", clustered});

    std::vector<Vector3> slab;
    for (int i = 0; i < 1500; ++i)
        slab.push_back(Vector3(7.0f, RandomIn(random, Vector3(-1.0f), Vector3(1.0f)).y * 30.0f,
                               RandomIn(random, Vector3(-1.0f), Vector3(1.0f)).z * 30.0f));
    // The slab's x is constant while the outlier makes x the widest side of the root's region.
    slab.push_back(Vector3(-500.0f, 0.0f, 0.0f));
    sets.push_back({"flat slab", slab});

    // 13 steps per axis give 13 * 13 * 13 = 2197 points. Whole coordinates are exact in float, so
    // ties and boundary hits are exact too.
    std::vector<Vector3> lattice;
    for (int x = -6; x <= 6; ++x)
        for (int y = -6; y <= 6; ++y)
            for (int z = -6; z <= 6; ++z)
                lattice.push_back(Vector3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)));
    sets.push_back({"integer lattice", lattice});

    std::vector<Vector3> skewed;
    // Exponents from -8 to 8 spread x between 1/256 and 256, with most points crowded near zero. z
    // takes just the five values 0 to 4.
    std::uniform_real_distribution<float> exponent(-8.0f, 8.0f);
    for (int i = 0; i < 2000; ++i)
        skewed.push_back(
            Vector3(std::exp2(exponent(random)), std::exp2(exponent(random)) * 0.01f, static_cast<float>(i % 5)));
    sets.push_back({"skewed over many magnitudes", skewed});
    return sets;
}

inline float SquaredDistance(const Vector3& a, const Vector3& b)
{
    return Engine::SqrMagnitude(a - b);
}

// Every index, by squared distance to the query and then by index.
inline std::vector<int> NearestFirst(const std::vector<Vector3>& points, const Vector3& query)
{
    // Indices start in ascending order and the stable sort keeps that order for equal distances.
    // Squared distances 4, 1, 4 therefore give 1, 0, 2.
    std::vector<int> order(points.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b)
                     {
                         return SquaredDistance(points[static_cast<size_t>(a)], query) <
                                SquaredDistance(points[static_cast<size_t>(b)], query);
                     });
    return order;
}

inline std::vector<int> BruteRange(const std::vector<Vector3>& points, const Vector3& query, float radius)
{
    std::vector<int> found;
    for (int i = 0; i < static_cast<int>(points.size()); ++i)
        if (SquaredDistance(points[static_cast<size_t>(i)], query) <= radius * radius)
            found.push_back(i);
    return found;
}

inline std::vector<int> BruteBox(const std::vector<Vector3>& points, const Vector3& centre, const Vector3& half)
{
    std::vector<int> found;
    for (int i = 0; i < static_cast<int>(points.size()); ++i)
    {
        // The absolute offset covers both opposite faces with one comparison per axis, and a point
        // exactly on a face counts as inside.
        Vector3 offset = glm::abs(points[static_cast<size_t>(i)] - centre);
        if (offset.x <= half.x && offset.y <= half.y && offset.z <= half.z)
            found.push_back(i);
    }
    return found;
}

// Takes its argument by value, so the caller's list keeps its original order.
inline std::vector<int> Sorted(std::vector<int> values)
{
    std::sort(values.begin(), values.end());
    return values;
}
} // namespace KnnTest
