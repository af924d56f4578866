#include "GeneralTools/Utilities/UtilitiesVisibility.h"

#include "engine/math/Matrix.h"

#include <gtest/gtest.h>

using Engine::Bounds;
using Engine::Quaternion;
using Engine::Vector2;
using Engine::Vector3;
using VLM::CameraView;
namespace Utilities = VLM::Utilities;

namespace
{
class UtilitiesVisibilityTest : public ::testing::Test
{
protected:
    // Looks down +Z from the origin and sees x and y in [-1, 1] at every depth: viewport x = (x + 1) / 2 exactly.
    CameraView Ortho = CameraView::FromPose(Vector3(0), Engine::Quaternions::Identity,
                                            Engine::Orthographic(-1, 1, -1, 1, 0.1f, 100), {100, 50});
    Engine::Matrix4x4 PerspectiveProjection = Engine::Perspective(90, 1, 0.1f, 100);
};

void ExpectPointNear(const Vector3& expected, const Vector3& actual, float tolerance = 1e-4f)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}
} // namespace

TEST_F(UtilitiesVisibilityTest, CameraTestIsStrictAtTheBordersAndNeedsDepth)
{
    struct Case
    {
        Vector3 point;
        bool visible;
    };
    for (Case c :
         {Case{{0, 0, 5}, true}, Case{{0.999f, -0.999f, 5}, true}, Case{{1, 0, 5}, false}, Case{{-1, 0, 5}, false},
          Case{{0, 1, 5}, false}, Case{{0, -1, 5}, false}, Case{{0, 0, 0}, true}, Case{{0, 0, -5}, false}})
        EXPECT_EQ(c.visible, Utilities::IsVisibleInCamera(c.point, Ortho)) << ::testing::PrintToString(c.point);
}

TEST_F(UtilitiesVisibilityTest, OffsetsWidenAsFloatsAndNarrowAsVectors)
{
    Vector3 justOutside(1.1f, 0, 5); // viewport x 1.05
    Vector3 nearEdge(0.9f, 0, 5);    // viewport x 0.95
    EXPECT_FALSE(Utilities::IsVisibleInCamera(justOutside, 0.0f, Ortho));
    EXPECT_TRUE(Utilities::IsVisibleInCamera(justOutside, 0.1f, Ortho));
    EXPECT_TRUE(Utilities::IsVisibleInCamera(nearEdge, Vector2(0.04f, 0.04f), Ortho));
    EXPECT_FALSE(Utilities::IsVisibleInCamera(nearEdge, Vector2(0.1f, 0.1f), Ortho));
    // Half the viewport trimmed off each side leaves nothing.
    EXPECT_FALSE(Utilities::IsVisibleInCamera(Vector3(0, 0, 5), Vector2(0.5f, 0.5f), Ortho));
    // These overloads do not test depth: a point behind the camera projects to the middle.
    EXPECT_TRUE(Utilities::IsVisibleInCamera(Vector3(0, 0, -5), 0.0f, Ortho));
}

TEST_F(UtilitiesVisibilityTest, NativeTestMatchesACameraAtThatPose)
{
    Vector3 position(10, 2, 0);
    Quaternion rotation = Engine::Euler(0, -90, 0); // looking toward -X
    CameraView camera = CameraView::FromPose(position, rotation, PerspectiveProjection, {800, 800});
    ExpectPointNear(Vector3(0.5f, 0.5f, 10), camera.WorldToViewportPoint({0, 2, 0}));

    for (Vector3 point : {Vector3(0, 2, 0), Vector3(0, 2, 9), Vector3(0, 2, 11), Vector3(5, 6, -4), Vector3(-20, 0, 3)})
        EXPECT_EQ(Utilities::IsVisibleInCamera(point, 0.0f, camera),
                  Utilities::IsVisibleInCameraNative(point, 0.0f, position, rotation, PerspectiveProjection))
            << ::testing::PrintToString(point);
    // No depth test: the mirrored projection of a point behind lands in the middle.
    EXPECT_TRUE(Utilities::IsVisibleInCameraNative({20, 2, 0}, 0.0f, position, rotation, PerspectiveProjection));
    EXPECT_FALSE(Utilities::IsVisibleInCamera(Vector3(20, 2, 0), camera));

    // The vector overload widens each axis on its own: this point is just past the left edge.
    Vector3 pastLeft(0, 2, -10.5f);
    EXPECT_FALSE(
        Utilities::IsVisibleInCameraNative(pastLeft, Vector2(0, 0.1f), position, rotation, PerspectiveProjection));
    EXPECT_TRUE(
        Utilities::IsVisibleInCameraNative(pastLeft, Vector2(0.1f, 0), position, rotation, PerspectiveProjection));
}

TEST_F(UtilitiesVisibilityTest, BoxTestLooksAtTheCentreAndTwoOppositeCorners)
{
    Quaternion none = Engine::Quaternions::Identity;
    // Centre off screen, the lower tested corner on screen.
    EXPECT_TRUE(Utilities::IsBoxVisible({1.5f, 0, 5}, {2, 0.2f, 0.2f}, none, Ortho));
    // Only an untested corner (centre + (-1, 1)) is on screen.
    EXPECT_FALSE(Utilities::IsBoxVisible({1.5f, -1.5f, 5}, {2, 2, 0}, none, Ortho));
    // Turned a quarter about z, the tested corners become the other diagonal.
    EXPECT_TRUE(Utilities::IsBoxVisible({1.5f, -1.5f, 5}, {2, 2, 0}, Engine::Euler(0, 0, 90), Ortho));
    // Zero size: just the centre.
    EXPECT_TRUE(Utilities::IsBoxVisible({0.5f, 0, 5}, Vector3(0), none, Ortho));
    EXPECT_FALSE(Utilities::IsBoxVisible({1.5f, 0, 5}, Vector3(0), none, Ortho));
    EXPECT_FALSE(Utilities::IsBoxVisible({0, 0, -5}, {1, 1, 1}, none, Ortho));
}

TEST_F(UtilitiesVisibilityTest, FrustumTestRejectsOnlyBoxesWhollyOutsideAPlane)
{
    CameraView camera = CameraView::FromPose(Vector3(0), Engine::Quaternions::Identity, PerspectiveProjection, {1, 1});
    struct Case
    {
        Vector3 center;
        Vector3 size;
        bool visible;
    };
    for (Case c :
         {Case{{0, 0, 10}, {1, 1, 1}, true}, Case{{0, 0, -10}, {1, 1, 1}, false}, Case{{-11, 0, 10}, {3, 1, 1}, true},
          Case{{-13, 0, 10}, {3, 1, 1}, false}, Case{{0, 0, 101}, {1, 1, 1}, false},
          Case{{0, 0, 0}, {0.01f, 0.01f, 0.01f}, false}, Case{{0, 0, 50}, {500, 500, 500}, true}})
    {
        EXPECT_EQ(c.visible, Utilities::IsVisible(c.center, c.size, camera)) << ::testing::PrintToString(c.center);
        EXPECT_EQ(c.visible, Utilities::IsVisible(Bounds::FromCenterSize(c.center, c.size), camera));
    }
}

TEST_F(UtilitiesVisibilityTest, ScreenPointsBecomeWorldPointsAtTheirDepth)
{
    ExpectPointNear({-1, -1, 0}, Ortho.ScreenToWorldPoint({0, 0, 0}));
    ExpectPointNear({1, 1, 30}, Ortho.ScreenToWorldPoint({100, 50, 30}));
    CameraView camera =
        CameraView::FromPose({0, 1, 0}, Engine::Quaternions::Identity, PerspectiveProjection, {200, 200});
    ExpectPointNear({0, 1, 0}, camera.ScreenToWorldPoint({0, 0, 0}));
    ExpectPointNear({0, 1, 7}, camera.ScreenToWorldPoint({100, 100, 7}));
    ExpectPointNear({2, 3, 2}, camera.ScreenToWorldPoint({200, 200, 2}));
    ExpectPointNear({0, 1, 0}, camera.Position());
    ExpectPointNear({0, 0, 1}, camera.Forward());
}

TEST_F(UtilitiesVisibilityTest, FrustumXZBoundsFollowTheScreenCornerFormula)
{
    // Screen corners at depth 0 and 50 (the height): x from -1 to 1, z from 0 to 50; the position is 5 m from
    // the camera in y and z, 4 m of it along z, so the box is shifted back by half of that along the forward.
    Bounds bounds = Utilities::CalculateCameraFrustrumXZBounds({0, 3, 4}, Ortho);
    ExpectPointNear({-0.2f, 1, 2}, bounds.Min());
    ExpectPointNear({0.2f, 5, 12}, bounds.Max());
}
