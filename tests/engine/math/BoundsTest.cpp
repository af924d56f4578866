/*
 * Checks axis-aligned boxes held as centre and extents, mostly against one small box whose corners
 * are easy to work out by hand; faces count as part of the box both for points and for other
 * boxes.
 */
#include "engine/math/Bounds.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace
{
class BoundsTest : public ::testing::Test
{
protected:
    Bounds _box = Bounds::FromCenterSize({1, 2, 3}, {2, 4, 6}); // min (0,0,0), max (2,4,6)
};
} // namespace

TEST_F(BoundsTest, ContainsCountsFacesEdgesAndCornersAsInside)
{
    struct Case
    {
        Vector3 point;
        bool inside;
    };
    // Points on a face, an edge or a corner are inside; 0.001 beyond a face on a single axis is
    // enough to be outside.
    const Case cases[] = {
        {{1, 2, 3}, true},       {{0, 2, 3}, true},       {{2, 2, 3}, true},  {{1, 4, 3}, true},
        {{1, 2, 0}, true},       {{0, 0, 0}, true},       {{2, 4, 6}, true},  {{-0.001f, 2, 3}, false},
        {{1, 4.001f, 3}, false}, {{1, 2, 6.001f}, false}, {{3, 5, 7}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.inside, _box.Contains(c.point)) << c.point.x << "," << c.point.y << "," << c.point.z;
}

TEST_F(BoundsTest, MinMaxAndSizeFollowCentreAndExtents)
{
    EXPECT_EQ(Vector3(0, 0, 0), _box.Min());
    EXPECT_EQ(Vector3(2, 4, 6), _box.Max());
    EXPECT_EQ(Vector3(2, 4, 6), _box.Size());
    Bounds b;
    b.SetMinMax({-1, -1, -1}, {3, 1, 5});
    EXPECT_EQ(Vector3(1, 0, 2), b.center);
    // Extents are half the size: x runs from -1 to 3, giving centre 1 and extent 2.
    EXPECT_EQ(Vector3(2, 1, 3), b.extents);
    EXPECT_EQ(b, Bounds::FromMinMax({-1, -1, -1}, {3, 1, 5}));
}

TEST_F(BoundsTest, EncapsulateGrowsOnlyAsFarAsNeeded)
{
    Bounds b = _box;
    b.Encapsulate(Vector3(1, 1, 1));
    EXPECT_EQ(_box, b);
    // Each axis grows separately: x reaches down to -2 and y up to 5, while z already covers 3 and
    // keeps its range.
    b.Encapsulate(Vector3(-2, 5, 3));
    EXPECT_EQ(Vector3(-2, 0, 0), b.Min());
    EXPECT_EQ(Vector3(2, 5, 6), b.Max());
    b.Encapsulate(Bounds::FromMinMax({0, 0, 10}, {1, 1, 11}));
    EXPECT_EQ(Vector3(2, 5, 11), b.Max());
}

TEST_F(BoundsTest, IntersectsIncludesTouchingBoxes)
{
    EXPECT_TRUE(_box.Intersects(Bounds::FromMinMax({2, 0, 0}, {3, 1, 1})));
    // An enclosing box counts as intersecting although no faces cross.
    EXPECT_TRUE(_box.Intersects(Bounds::FromMinMax({-1, -1, -1}, {7, 7, 7})));
    EXPECT_FALSE(_box.Intersects(Bounds::FromMinMax({2.01f, 0, 0}, {3, 1, 1})));
    EXPECT_FALSE(_box.Intersects(Bounds::FromMinMax({0, 0, 6.5f}, {1, 1, 7})));
}

TEST_F(BoundsTest, ClosestPointAndSqrDistance)
{
    EXPECT_EQ(Vector3(1, 1, 1), _box.ClosestPoint({1, 1, 1}));
    EXPECT_EQ(0.0f, _box.SqrDistance({1, 1, 1}));
    EXPECT_EQ(Vector3(2, 4, 3), _box.ClosestPoint({5, 8, 3}));
    // The offset from the closest point (2, 4, 3) is (3, 4, 0), so the squared distance is 25.
    EXPECT_FLOAT_EQ(9.0f + 16.0f, _box.SqrDistance({5, 8, 3}));
    EXPECT_FLOAT_EQ(1.0f, _box.SqrDistance({1, 2, -1}));
}

TEST_F(BoundsTest, ExpandGrowsTheSize)
{
    Bounds b = _box;
    // The amount is added to the whole size, so each face moves out by 1, not 2.
    b.Expand(2.0f);
    EXPECT_EQ(Vector3(4, 6, 8), b.Size());
    EXPECT_EQ(_box.center, b.center);
}
