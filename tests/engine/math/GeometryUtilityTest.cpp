#include "engine/math/GeometryUtility.h"
#include "engine/math/Matrix.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace
{
// A camera at the origin looking along +Z, 90 degrees vertical field of view, square, near 1, far 100.
class GeometryUtilityTest : public ::testing::Test
{
protected:
    Matrix4x4 _viewProjection = Perspective(90.0f, 1.0f, 1.0f, 100.0f) * LookAt(Vectors::Zero, Vectors::Forward);
    std::array<Plane, 6> _planes = GeometryUtility::CalculateFrustumPlanes(_viewProjection);

    bool Visible(const Vector3& center, float size) const
    {
        return GeometryUtility::TestPlanesAABB(_planes, Bounds::FromCenterSize(center, Vector3(size)));
    }
};
} // namespace

TEST_F(GeometryUtilityTest, PlanesFaceIntoTheFrustumInOrderLeftRightBottomTopNearFar)
{
    const Vector3 inside(0, 0, 10);
    for (const Plane& plane : _planes)
    {
        EXPECT_NEAR(1.0f, Magnitude(plane.normal), 1e-5f);
        EXPECT_GT(plane.GetDistanceToPoint(inside), 0.0f);
    }
    // Left plane: x = -z; its normal leans toward +X.
    EXPECT_GT(_planes[0].normal.x, 0.5f);
    EXPECT_LT(_planes[1].normal.x, -0.5f);
    EXPECT_GT(_planes[2].normal.y, 0.5f);
    EXPECT_LT(_planes[3].normal.y, -0.5f);
    EXPECT_NEAR(1.0f, _planes[4].normal.z, 1e-5f);
    EXPECT_NEAR(-1.0f, _planes[4].distance, 1e-4f);
    EXPECT_NEAR(-1.0f, _planes[5].normal.z, 1e-5f);
    EXPECT_NEAR(100.0f, _planes[5].distance, 1e-2f);
    EXPECT_NEAR(0.0f, _planes[0].GetDistanceToPoint({-5, 0, 5}), 1e-4f);
}

TEST_F(GeometryUtilityTest, BoxesInsideOrStraddlingPassAndBoxesOutsideFail)
{
    struct Case
    {
        Vector3 center;
        float size;
        bool visible;
    };
    const Case cases[] = {
        {{0, 0, 10}, 1, true},       // in front
        {{0, 0, -10}, 1, false},     // behind
        {{50, 0, 10}, 1, false},     // far right of the view
        {{-10.4f, 0, 10}, 1, true},  // straddles the left plane
        {{0, 12, 10}, 1, false},     // above the top plane
        {{0, 0, 0.2f}, 0.2f, false}, // between the eye and the near plane
        {{0, 0, 100.4f}, 1, true},   // straddles the far plane
        {{0, 0, 102}, 1, false},     // past the far plane
        {{0, 0, 0}, 500, true},      // encloses the whole frustum
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.visible, Visible(c.center, c.size)) << c.center.x << "," << c.center.y << "," << c.center.z;
}

TEST_F(GeometryUtilityTest, FrustumFollowsTheCameraPose)
{
    // Same camera turned to look along +X from (0, 0, 0): the box in front before is now off to the side.
    Matrix4x4 turned = Perspective(90.0f, 1.0f, 1.0f, 100.0f) * LookAt(Vectors::Zero, Vectors::Right);
    auto planes = GeometryUtility::CalculateFrustumPlanes(turned);
    EXPECT_TRUE(GeometryUtility::TestPlanesAABB(planes, Bounds::FromCenterSize({10, 0, 0}, Vector3(1))));
    EXPECT_FALSE(GeometryUtility::TestPlanesAABB(planes, Bounds::FromCenterSize({0, 0, 20}, Vector3(1))));
}
