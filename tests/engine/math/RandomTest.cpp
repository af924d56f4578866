/*
 * Checks the ranges, end points and repeatability of the shared random generator by drawing many
 * samples from it.
 */
#include "engine/math/Random.h"

#include <gtest/gtest.h>

#include <set>

using namespace Engine;

namespace
{
class RandomTest : public ::testing::Test
{
protected:
    // The generator's state outlives a test, so seeding before each one keeps its draws
    // independent of which tests ran earlier.
    void SetUp() override { Random::Seed(1234); }
};
} // namespace

TEST_F(RandomTest, IntRangeExcludesTheUpperEnd)
{
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i)
        seen.insert(Random::Range(1, 4));
    EXPECT_EQ((std::set<int>{1, 2, 3}), seen);
    // Equal bounds return that bound, although the upper end is otherwise excluded.
    EXPECT_EQ(5, Random::Range(5, 5));
    seen.clear();
    // With the bounds reversed the second argument is still the excluded one, so 4 can come up and
    // 1 cannot.
    for (int i = 0; i < 2000; ++i)
        seen.insert(Random::Range(4, 1));
    EXPECT_EQ((std::set<int>{2, 3, 4}), seen);
    for (int i = 0; i < 100; ++i)
    {
        // The width of this range does not fit in an int, so computing it as a signed difference
        // would overflow.
        int v = Random::Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        EXPECT_LT(v, std::numeric_limits<int>::max());
    }
}

TEST_F(RandomTest, FloatRangeStaysInsideBothEnds)
{
    for (int i = 0; i < 2000; ++i)
    {
        float v = Random::Range(-2.0f, 3.0f);
        EXPECT_GE(v, -2.0f);
        EXPECT_LE(v, 3.0f);
        float u = Random::Value();
        EXPECT_GE(u, 0.0f);
        EXPECT_LE(u, 1.0f);
    }
    EXPECT_EQ(1.5f, Random::Range(1.5f, 1.5f));
}

TEST_F(RandomTest, PointsLieInOrOnTheUnitShapes)
{
    for (int i = 0; i < 500; ++i)
    {
        EXPECT_LE(Magnitude(Random::InsideUnitSphere()), 1.0f + 1e-6f);
        EXPECT_NEAR(1.0f, Magnitude(Random::OnUnitSphere()), 1e-5f);
        EXPECT_LE(Magnitude(Random::InsideUnitCircle()), 1.0f + 1e-6f);
    }
}

TEST_F(RandomTest, SeedRepeatsTheSequence)
{
    // Float and integer draws are mixed, so both kinds must come back in the same order after
    // seeding again.
    Random::Seed(99);
    float a = Random::Value();
    int b = Random::Range(0, 1000000);
    Random::Seed(99);
    EXPECT_EQ(a, Random::Value());
    EXPECT_EQ(b, Random::Range(0, 1000000));
}
