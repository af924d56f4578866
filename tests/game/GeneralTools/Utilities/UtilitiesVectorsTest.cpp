/*
 * Checks the vector, range, curve, line and box helpers with small inputs whose results can be
 * worked out by hand. The helpers are called directly, with no scene or frame loop, and the tests
 * share no state, so their order does not matter. Results expected to be exact are compared with
 * EXPECT_EQ; those that may carry rounding use a tolerance. Edge cases such as equal limits, zero
 * directions and reversed ranges are pinned down next to the normal ones.
 */
#include "GeneralTools/Utilities/UtilitiesVectors.h"

#include <gtest/gtest.h>

#include <cmath>

using Engine::Bounds;
using Engine::Vector2;
using Engine::Vector3;
namespace Utilities = VLM::Utilities;

namespace
{
class UtilitiesVectorsTest : public ::testing::Test
{
};

// The tolerance applies to x, y and z separately, not to the distance between the vectors.
void ExpectVectorNear(const Vector3& expected, const Vector3& actual, float tolerance = 1e-5f)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}
} // namespace

TEST_F(UtilitiesVectorsTest, PlaneAndSpaceConversionsCopyComponents)
{
    Vector3 v(1, 2, 3);
    EXPECT_EQ(Vector3(1, 2, 0), Utilities::ToXYPlane(v));
    EXPECT_EQ(Vector3(1, 0, 3), Utilities::ToXZPlane(v));
    EXPECT_EQ(Vector3(0, 2, 3), Utilities::ToYZPlane(v));
    // The y of the 2D vector becomes z here, and FromXZSpace does the reverse by putting z into y.
    EXPECT_EQ(Vector3(4, 0, 5), Utilities::ToXZSpace(Vector2(4, 5)));
    EXPECT_EQ(Vector3(4, 5, 0), Utilities::ToXYSpace(Vector2(4, 5)));
    EXPECT_EQ(Vector2(1, 3), Utilities::FromXZSpace(v));
    EXPECT_EQ(Vector3(2, 3, 4), Utilities::GetMiddleVector({1, 2, 3}, {3, 4, 5}));
}

TEST_F(UtilitiesVectorsTest, ToleranceTestsAreStrictAndRangesInclusive)
{
    struct Case
    {
        float a;
        float b;
        float tolerance;
        bool approximately;
    };
    // A difference equal to the tolerance does not count: 1.0 and 1.5 with 0.5 fail, and so do
    // equal values with tolerance 0, because 0 < 0 is false.
    const Case cases[] = {
        {1.0f, 1.5f, 0.5f, false}, {1.0f, 1.4f, 0.5f, true},   {2.0f, 2.0f, 0.0f, false},
        {-1.0f, 1.0f, 2.5f, true}, {3.0f, 3.0f, 0.001f, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.approximately, Utilities::Approximately(c.a, c.b, c.tolerance)) << c.a << " " << c.b;
    EXPECT_FALSE(Utilities::Approximately(Vector3(1, 2, 3), Vector3(1, 2, 3.5f), 0.5f));
    // Vectors are compared axis by axis: the differences of 0.4 in x and z pass, although the
    // distance is about 0.57.
    EXPECT_TRUE(Utilities::Approximately(Vector3(1, 2, 3), Vector3(1.4f, 2, 3.4f), 0.5f));
    EXPECT_FALSE(Utilities::Approximately(Vector2(1, 2), Vector2(1.5f, 2), 0.5f));
    EXPECT_TRUE(Utilities::Approximately(Vector2(1, 2), Vector2(1.25f, 1.75f), 0.5f));

    EXPECT_TRUE(Utilities::IsValueInRange({1, 2}, 1.0f));
    EXPECT_TRUE(Utilities::IsValueInRange({1, 2}, 2.0f));
    EXPECT_FALSE(Utilities::IsValueInRange({1, 2}, 2.0001f));
    // With the limits reversed no value can satisfy both ends, so the range is empty; the limits
    // are not swapped.
    EXPECT_FALSE(Utilities::IsValueInRange({2, 1}, 1.5f));
}

TEST_F(UtilitiesVectorsTest, RemapIsUnclamped)
{
    EXPECT_FLOAT_EQ(50.0f, Utilities::Remap(5, 0, 10, 0, 100));
    EXPECT_FLOAT_EQ(150.0f, Utilities::Remap(15, 0, 10, 0, 100));
    // Outside the input range and with a falling output range: (0 - 1) / (2 - 1) = -1, then 1 +
    // (-1) * (-2) = 3.
    EXPECT_FLOAT_EQ(3.0f, Utilities::Remap(0, 1, 2, 1, -1));
    EXPECT_FLOAT_EQ(0.5f, Utilities::RemapTo01(5, 0, 10));
    EXPECT_FLOAT_EQ(-0.5f, Utilities::RemapTo01(-5, 0, 10));
    // Equal input limits divide by zero. Float arithmetic turns 1 / 0 into infinity and 0 / 0 into
    // NaN, so callers must expect such results.
    EXPECT_TRUE(std::isinf(Utilities::Remap(2, 1, 1, 0, 1)));
    EXPECT_TRUE(std::isnan(Utilities::RemapTo01(1, 1, 1)));
}

TEST_F(UtilitiesVectorsTest, BezierClampsItsParameter)
{
    Vector3 p0(0, 0, 0), p1(1, 2, 0), p2(3, 2, 0), p3(4, 0, 0);
    EXPECT_EQ(p0, Utilities::CalculateBezier(p0, p1, p2, p3, -1.0f));
    EXPECT_EQ(p3, Utilities::CalculateBezier(p0, p1, p2, p3, 2.0f));
    // At t = 0.5 the cubic weights are 1, 3, 3 and 1 over 8, which gives (2, 1.5, 0).
    ExpectVectorNear((p0 + 3.0f * p1 + 3.0f * p2 + p3) / 8.0f, Utilities::CalculateBezier(p0, p1, p2, p3, 0.5f));
    // The angle is in radians, counted from +X towards +Y, so a quarter turn at radius 2 gives (0,
    // 2).
    Engine::Vector2 onCircle = Utilities::FindPointOnCircle(2.0f, Engine::Mathf::Pi / 2.0f);
    EXPECT_NEAR(0.0f, onCircle.x, 1e-6f);
    EXPECT_FLOAT_EQ(2.0f, onCircle.y);
}

TEST_F(UtilitiesVectorsTest, ClosestPointsOnLinesAndSegments)
{
    // Infinite line along X with a non-unit direction.
    ExpectVectorNear({1, 0, 0}, Utilities::GetClosestPointOnInfiniteLine({1, 5, 0}, {0, 0, 0}, {2, 0, 0}));
    // The projection falls before the start point and is not clamped, unlike in the segment
    // versions below.
    ExpectVectorNear({-3, 0, 0}, Utilities::GetClosestPointOnInfiniteLine({-3, 5, 0}, {0, 0, 0}, {2, 0, 0}));
    EXPECT_FLOAT_EQ(5.0f, Utilities::GetClosestDistanceToInfiniteLine({1, 5, 0}, {0, 0, 0}, {2, 0, 0}));
    EXPECT_FLOAT_EQ(25.0f, Utilities::GetClosestSqrDistanceToInfiniteLine({1, 5, 0}, {0, 0, 0}, {2, 0, 0}));
    // A zero direction gives the start point and a zero distance.
    EXPECT_EQ(Vector3(7, 7, 7), Utilities::GetClosestPointOnInfiniteLine({1, 5, 0}, {7, 7, 7}, {0, 0, 0}));
    EXPECT_EQ(0.0f, Utilities::GetClosestDistanceToInfiniteLine({1, 5, 0}, {7, 7, 7}, {0, 0, 0}));

    // Segment from (0,0,0) to (4,0,0).
    ExpectVectorNear({2, 0, 0}, Utilities::GetClosestPointOnFiniteLine({2, 3, 0}, {0, 0, 0}, {4, 0, 0}));
    ExpectVectorNear({4, 0, 0}, Utilities::GetClosestPointOnFiniteLine({9, 3, 0}, {0, 0, 0}, {4, 0, 0}));
    ExpectVectorNear({0, 0, 0}, Utilities::GetClosestPointOnFiniteLine({-9, 3, 0}, {0, 0, 0}, {4, 0, 0}));
    // The nearest point is the end (4, 0, 0), leaving an offset of (3, 4, 0) with length 5.
    EXPECT_FLOAT_EQ(5.0f, Utilities::GetClosestDistanceToFiniteLine({7, 4, 0}, {0, 0, 0}, {4, 0, 0}));
    EXPECT_FLOAT_EQ(25.0f, Utilities::GetClosestSqrDistanceToFiniteLine({7, 4, 0}, {0, 0, 0}, {4, 0, 0}));
    // A segment shorter than the normalising threshold collapses to its start.
    EXPECT_EQ(Vector3(1, 1, 1), Utilities::GetClosestPointOnFiniteLine({5, 5, 5}, {1, 1, 1}, {1, 1, 1.000001f}));

    float distance = -1.0f;
    // Takes start, end and then the point, whereas the functions above take the point first. The
    // output is the distance along the segment from its start, clamped to its length: 4 here.
    ExpectVectorNear({4, 0, 0}, Utilities::NearestPointOnFiniteLine({0, 0, 0}, {4, 0, 0}, {9, 3, 0}, distance));
    EXPECT_FLOAT_EQ(4.0f, distance);
    // The point is 30 away from the segment, yet the output is 1, its position along it.
    Utilities::NearestPointOnFiniteLine({0, 0, 0}, {4, 0, 0}, {1, 30, 0}, distance);
    EXPECT_FLOAT_EQ(1.0f, distance);
}

TEST_F(UtilitiesVectorsTest, BoxContainmentAndXZOperations)
{
    Bounds parent = Bounds::FromMinMax({0, 0, 0}, {4, 4, 4});
    // A box contains one of exactly its own size, so touching faces count as inside.
    EXPECT_TRUE(Utilities::Contains(parent, Bounds::FromMinMax({0, 0, 0}, {4, 4, 4})));
    EXPECT_TRUE(Utilities::Contains(parent, Bounds::FromMinMax({1, 1, 1}, {2, 2, 2})));
    EXPECT_FALSE(Utilities::Contains(parent, Bounds::FromMinMax({1, 1, 1}, {5, 2, 2})));

    // Different heights: the result lives at y = 0 with no height.
    Bounds overlap =
        Utilities::IntersectXZ(Bounds::FromMinMax({0, 10, 0}, {4, 12, 4}), Bounds::FromMinMax({2, -5, 1}, {6, -3, 3}));
    // The overlap spans x from 2 to 4 and z from 1 to 3, hence centre (3, 0, 2) and extents (1, 0,
    // 1).
    EXPECT_EQ(Vector3(3, 0, 2), overlap.center);
    EXPECT_EQ(Vector3(1, 0, 1), overlap.extents);
    Bounds apart =
        Utilities::IntersectXZ(Bounds::FromMinMax({0, 0, 0}, {1, 1, 1}), Bounds::FromMinMax({3, 0, 0}, {4, 1, 1}));
    // Boxes that do not meet give negative extents instead of an empty box: x runs from 3 to 1, so
    // the extent is -1. Callers must check the sign.
    EXPECT_LT(apart.extents.x, 0.0f);

    // Wider than the parent: aligned to the parent's min side.
    Bounds wide = Utilities::FitBoundsInsideXZ(Bounds::FromCenterSize({0, 0, 0}, {4, 4, 4}),
                                               Bounds::FromCenterSize({0, 0, 0}, {10, 1, 1}));
    EXPECT_FLOAT_EQ(-2.0f, wide.Min().x);
    // Sticking out at +X and -Z: moved back inside, height and size untouched.
    Bounds moved = Utilities::FitBoundsInsideXZ(parent, Bounds::FromCenterSize({3.5f, 2, 0}, {2, 1, 2}));
    // The box spans x 2.5 to 4.5 and z -1 to 1, so it moves by -0.5 in x and +1 in z.
    EXPECT_EQ(Vector3(3, 2, 1), moved.center);
    EXPECT_EQ(Vector3(1, 0.5f, 1), moved.extents);
    // Out only in y: the containment test fails, yet there is nothing to shift in XZ.
    Bounds tall = Bounds::FromCenterSize({2, 2, 2}, {1, 10, 1});
    EXPECT_EQ(tall, Utilities::FitBoundsInsideXZ(parent, tall));
}
