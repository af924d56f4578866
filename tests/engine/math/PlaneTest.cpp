/*
 * Checks plane construction, side tests and ray hits, and the half-open edges of a rectangle, with
 * values small enough to follow by hand.
 */
#include "engine/math/Plane.h"
#include "engine/math/Rect.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace
{
class PlaneTest : public ::testing::Test
{
};
} // namespace

TEST_F(PlaneTest, BuiltFromNormalAndPointOrThreePoints)
{
    // The normal is scaled to unit length, and the distance is minus its dot product with the
    // point: -(0 * 5 + 1 * 1 + 0 * 5) = -1.
    Plane floor(Vector3(0, 2, 0), Vector3(5, 1, 5));
    EXPECT_EQ(Vector3(0, 1, 0), floor.normal);
    EXPECT_FLOAT_EQ(-1.0f, floor.distance);
    EXPECT_FLOAT_EQ(2.0f, floor.GetDistanceToPoint({3, 3, -3}));
    EXPECT_FLOAT_EQ(-1.0f, floor.GetDistanceToPoint({0, 0, 0}));
    EXPECT_TRUE(floor.GetSide({0, 1.5f, 0}));
    EXPECT_FALSE(floor.GetSide({0, 1, 0}));

    // Winding a -> b -> c: Cross(b - a, c - a) = Cross(+Z, +X) = +Y.
    Plane wound({0, 1, 0}, {0, 1, 1}, {1, 1, 0});
    EXPECT_EQ(Vector3(0, 1, 0), wound.normal);
    EXPECT_FLOAT_EQ(-1.0f, wound.distance);
    EXPECT_EQ(Vector3(4, 1, 4), wound.ClosestPointOnPlane({4, 9, 4}));
}

TEST_F(PlaneTest, RaycastReportsTheEntryDistance)
{
    Plane floor(Vectors::Up, Vector3(0, 1, 0));
    float enter = -1.0f;
    // The distance is 4 and not 2 because it is measured along a direction of unit length,
    // although the ray is given one of length 2.
    EXPECT_TRUE(floor.Raycast(Ray({0, 5, 0}, {0, -2, 0}), enter));
    EXPECT_FLOAT_EQ(4.0f, enter);
    // A miss still writes the distance: negative when the plane lies behind the ray, and zero when
    // the ray runs parallel to it.
    EXPECT_FALSE(floor.Raycast(Ray({0, 5, 0}, {0, 1, 0}), enter));
    EXPECT_FLOAT_EQ(-4.0f, enter);
    EXPECT_FALSE(floor.Raycast(Ray({0, 5, 0}, {1, 0, 0}), enter));
    EXPECT_EQ(0.0f, enter);
}

TEST_F(PlaneTest, RectContainsLowerEdgesButNotUpperOnes)
{
    // Position (1, 2) and size (3, 4) span x from 1 to 4 and y from 2 to 6.
    Rect r{1, 2, 3, 4};
    EXPECT_TRUE(r.Contains({1, 2}));
    EXPECT_TRUE(r.Contains({3.99f, 5.99f}));
    EXPECT_FALSE(r.Contains({4, 3}));
    EXPECT_FALSE(r.Contains({2, 6}));
    EXPECT_TRUE(r.Overlaps(Rect::MinMaxRect(3, 5, 9, 9)));
    EXPECT_FALSE(r.Overlaps(Rect::MinMaxRect(4, 2, 9, 9)));
    EXPECT_EQ(Vector2(2.5f, 4.0f), r.Center());
    EXPECT_EQ(Vector2(0.5f, 0.25f), r.PointToNormalized({2.5f, 3}));
}
