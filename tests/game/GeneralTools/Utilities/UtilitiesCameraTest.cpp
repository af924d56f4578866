/*
 * Checks the visibility helpers for points, boxes and bounds against real engine cameras, and the
 * debug line helper against the line renderers it leaves in the scene. The fixture builds cameras
 * whose view volume is simple enough to work out each expected answer by hand. The same questions
 * are put through overloads that take a camera, a bare pose with a projection matrix, or just the
 * runtime, which then has to find the main camera itself. Failed lookups are checked through
 * captured log messages.
 */
#include "GeneralTools/Utilities/UtilitiesDebug.h"
#include "GeneralTools/Utilities/UtilitiesVisibility.h"

#include "support/RuntimeFixture.h"

#include "engine/core/Log.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/components/Camera.h"
#include "engine/render/components/LineRenderer.h"

#include <gtest/gtest.h>

using Engine::Bounds;
using Engine::Camera;
using Engine::Quaternion;
using Engine::Vector2;
using Engine::Vector3;
namespace Utilities = VLM::Utilities;

namespace
{
class UtilitiesCameraTest : public TestSupport::RuntimeFixture
{
protected:
    // The bounds test depends on this size, since it starts from the screen corners in pixels. The
    // camera makers set an aspect of 1 themselves, so the 2:1 screen does not widen their view.
    UtilitiesCameraTest() { Engine::RenderWorld::Of(Runtime).SetScreenSize(100, 50); }

    // Looks down +Z from the origin and sees x and y in [-1, 1] at every depth: viewport x = (x + 1) / 2.
    Camera& OrthoCamera(const char* tag = "Untagged")
    {
        Camera& camera = MakeCamera(tag);
        camera.SetOrthographic(true);
        // This is half the visible height; with an aspect of 1 the half width is 1 as well.
        camera.SetOrthographicSize(1.0f);
        camera.SetAspect(1.0f);
        camera.SetNearClipPlane(0.1f);
        camera.SetFarClipPlane(100.0f);
        return camera;
    }
    // 90 degrees both ways, so at depth d it sees x and y in [-d, d].
    Camera& PerspectiveCamera(const Vector3& position = Vector3(0),
                              const Quaternion& rotation = Engine::Quaternions::Identity)
    {
        Camera& camera = MakeCamera("Untagged");
        // Half the angle is 45 degrees, whose tangent is 1, so the half extent equals the depth.
        camera.SetFieldOfView(90.0f);
        camera.SetAspect(1.0f);
        camera.SetNearClipPlane(0.1f);
        camera.SetFarClipPlane(100.0f);
        camera.GetTransform().SetPosition(position);
        camera.GetTransform().SetRotation(rotation);
        return camera;
    }

private:
    // Each call adds another object, so cameras made earlier in a test stay in the scene beside
    // the new one.
    Camera& MakeCamera(const char* tag)
    {
        Engine::GameObject& go = PersistentScene().CreateGameObject("Eye");
        go.SetTag(tag);
        return *go.AddComponent<Camera>();
    }
};

void ExpectNear(const Vector3& expected, const Vector3& actual, float tolerance = 1e-4f)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}
} // namespace

TEST_F(UtilitiesCameraTest, ViewportTestsOfAnEngineCameraKeepTheirOwnRules)
{
    Camera& camera = OrthoCamera();
    struct Case
    {
        Vector3 point;
        bool inView;   // strict, with depth
        bool widened;  // float offset 0.1, no depth
        bool narrowed; // vector offset (0.04, 0.04), no depth
    };
    // The strict test accepts viewport values between 0 and 1, the widened one reaches from -0.1
    // to 1.1, the narrowed one from 0.04 to 0.96. So x = 1.1 maps to 1.05 and passes only the
    // widened test, x = 1.3 maps to 1.15 and passes none, and x = 0.9 maps to 0.95 and passes all
    // three.
    const Case cases[] = {
        {{0, 0, 5}, true, true, true},      {{0.9f, 0, 5}, true, true, true}, // viewport x 0.95
        {{1, 0, 5}, false, true, false},    {{0, -1, 5}, false, true, false}, // on a border
        {{1.1f, 0, 5}, false, true, false}, {{1.3f, 0, 5}, false, false, false},
        {{0, 0, -5}, false, true, true}, // behind: only the strict test looks at depth
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::PrintToString(c.point));
        EXPECT_EQ(c.inView, Utilities::IsVisibleInCamera(c.point, camera));
        EXPECT_EQ(c.widened, Utilities::IsVisibleInCamera(c.point, 0.1f, camera));
        EXPECT_EQ(c.narrowed, Utilities::IsVisibleInCamera(c.point, Vector2(0.04f, 0.04f), camera));
    }
    // An offset of 0.5 shrinks the range to the single value 0.5, and even a point exactly there
    // is refused because the comparison is strict.
    EXPECT_FALSE(Utilities::IsVisibleInCamera(Vector3(0, 0, 5), Vector2(0.5f, 0.5f), camera));
}

TEST_F(UtilitiesCameraTest, NativeTestAgreesWithAnEngineCameraAtThatPose)
{
    // From here depth is 10 - x: (0, 2, 9) lies 9 to the side at depth 10 and is in view, (0, 2,
    // 11) is just outside, and (20, 2, 0) has depth -10.
    Vector3 position(10, 2, 0);
    Quaternion rotation = Engine::Euler(0, -90, 0); // looking toward -X
    Camera& camera = PerspectiveCamera(position, rotation);
    // The projection holds no pose, which is why the native variant also needs position and
    // rotation.
    Engine::Matrix4x4 projection = camera.ProjectionMatrix();
    for (Vector3 point : {Vector3(0, 2, 0), Vector3(0, 2, 9), Vector3(0, 2, 11), Vector3(5, 6, -4), Vector3(-20, 0, 3),
                          Vector3(20, 2, 0)})
        EXPECT_EQ(Utilities::IsVisibleInCamera(point, 0.0f, camera),
                  Utilities::IsVisibleInCameraNative(point, 0.0f, position, rotation, projection))
            << ::testing::PrintToString(point);
    EXPECT_TRUE(Utilities::IsVisibleInCamera(Vector3(0, 2, 9), camera));
    EXPECT_FALSE(Utilities::IsVisibleInCamera(Vector3(20, 2, 0), camera)); // behind it
}

TEST_F(UtilitiesCameraTest, BoxAndFrustumTestsOfAnEngineCamera)
{
    Camera& camera = PerspectiveCamera();
    Quaternion none = Engine::Quaternions::Identity;
    // Centre off to the right at depth 5 (visible x up to 5), the lower tested corner back in view.
    EXPECT_TRUE(Utilities::IsBoxVisible({6, 0, 5}, {4, 0.2f, 0.2f}, none, camera));
    EXPECT_FALSE(Utilities::IsBoxVisible({6, -6, 5}, {4, 4, 0}, none, camera)); // only an untested corner in view
    // A quarter turn about z moves a tested corner to the upper left of the centre, the side that
    // faces the view, so the same box now counts as visible.
    EXPECT_TRUE(Utilities::IsBoxVisible({6, -6, 5}, {4, 4, 0}, Engine::Euler(0, 0, 90), camera));
    EXPECT_FALSE(Utilities::IsBoxVisible({0, 0, -5}, {1, 1, 1}, none, camera));

    struct Case
    {
        Vector3 center;
        Vector3 size;
        bool visible;
    };
    // At depth 10 the left edge is x = -10. The box at -11 reaches to -9.5 and overlaps, the one
    // at -13 ends at -11.5 and does not. The box at 101 starts at 100.5, past the far plane. The
    // last box encloses the whole frustum, so it must count although none of its corners is in
    // view.
    for (Case c : {Case{{0, 0, 10}, {1, 1, 1}, true}, Case{{0, 0, -10}, {1, 1, 1}, false},
                   Case{{-11, 0, 10}, {3, 1, 1}, true}, Case{{-13, 0, 10}, {3, 1, 1}, false},
                   Case{{0, 0, 101}, {1, 1, 1}, false}, Case{{0, 0, 50}, {500, 500, 500}, true}})
    {
        EXPECT_EQ(c.visible, Utilities::IsVisible(c.center, c.size, camera)) << ::testing::PrintToString(c.center);
        EXPECT_EQ(c.visible, Utilities::IsVisible(Bounds::FromCenterSize(c.center, c.size), camera));
    }
}

TEST_F(UtilitiesCameraTest, MainCameraOverloadsUseTheEnabledCameraTaggedMainCamera)
{
    Vector3 inView(0, 0, 5);
    Vector3 behind(0, 0, -5);
    {
        Engine::LogCapture log;
        OrthoCamera(); // not tagged: no main camera yet
        EXPECT_FALSE(Utilities::IsVisibleInCamera(Runtime, inView));
        EXPECT_FALSE(Utilities::IsVisibleInCamera(Runtime, inView, Vector2(0.1f, 0.1f)));
        // Without a main camera the result collapses to the given position, so minimum and maximum
        // are equal.
        Bounds none = Utilities::CalculateCameraFrustrumXZBounds(Runtime, {1, 2, 3});
        ExpectNear({1, 2, 3}, none.Min());
        ExpectNear({1, 2, 3}, none.Max());
        // Three calls were made without a main camera, and each logs once.
        EXPECT_EQ(3, log.Count("[Utilities]"));
    }

    Camera& main = OrthoCamera("MainCamera");
    EXPECT_TRUE(Utilities::IsVisibleInCamera(Runtime, inView));
    EXPECT_TRUE(Utilities::IsVisibleInCamera(Runtime, behind)); // no depth test
    EXPECT_FALSE(Utilities::IsVisibleInCamera(Runtime, Vector3(1.1f, 0, 5)));
    // Viewport x is 1.05, inside the widened limit of 1.1.
    EXPECT_TRUE(Utilities::IsVisibleInCamera(Runtime, Vector3(1.1f, 0, 5), 0.1f));
    EXPECT_TRUE(Utilities::IsVisibleInCamera(Runtime, Vector3(0.9f, 0, 5), Vector2(0.04f, 0.04f)));
    // Viewport x is 0.95: within the 0.96 limit of the line before, beyond the 0.9 limit here.
    EXPECT_FALSE(Utilities::IsVisibleInCamera(Runtime, Vector3(0.9f, 0, 5), Vector2(0.1f, 0.1f)));

    // Screen corners (100 x 50 pixels) at depths 0 and 50: x from -1 to 1, z from 0 to 50; the position is 5 m
    // from the camera in y and z, 4 m of it along z, so the box is shifted back by half of that along forward.
    Bounds bounds = Utilities::CalculateCameraFrustrumXZBounds(Runtime, {0, 3, 4});
    // The box is 0.4 wide and 10 long, the corner spreads of 2 and 50 divided by the distance of
    // 5. In z it would span 4 to 14, and the shift of 2 gives 2 to 12.
    ExpectNear({-0.2f, 1, 2}, bounds.Min());
    ExpectNear({0.2f, 5, 12}, bounds.Max());

    // The untagged camera from the first block is still enabled, but it must not step in for the
    // disabled main camera.
    main.SetEnabled(false);
    Engine::LogCapture log;
    EXPECT_FALSE(Utilities::IsVisibleInCamera(Runtime, inView));
    EXPECT_EQ(1, log.Count("[Utilities]"));
}

TEST_F(UtilitiesCameraTest, DirectedLineLastsOneFrame)
{
    // With no length given, the line ends 10 units from its start; the next call passes 0.5 and
    // ends there.
    Utilities::DrawDirectedLine(Runtime, {1, 2, 3}, {0, 0, 2}, Engine::Color::Red());
    Utilities::DrawDirectedLine(Runtime, {0, 0, 0}, {1, 0, 0}, Engine::Color::Green(), 0.5f);
    std::vector<Engine::LineRenderer*> lines = PersistentScene().FindObjectsOfType<Engine::LineRenderer>();
    ASSERT_EQ(2u, lines.size());
    EXPECT_EQ((std::vector<Vector3>{{1, 2, 3}, {1, 2, 13}}), lines[0]->Positions());
    EXPECT_EQ((std::vector<Vector3>{{0, 0, 0}, {0.5f, 0, 0}}), lines[1]->Positions());
    EXPECT_EQ(Engine::Color::Red(), lines[0]->StartColor);
    EXPECT_EQ(Engine::Color::Red(), lines[0]->EndColor);
    EXPECT_TRUE(lines[0]->UseWorldSpace);

    Frame();
    EXPECT_TRUE(PersistentScene().FindObjectsOfType<Engine::LineRenderer>().empty());
}
