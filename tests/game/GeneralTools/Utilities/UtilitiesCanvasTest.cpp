/*
 * Checks where a world object lands when it is mapped onto the plane of a canvas that has a world
 * camera. The perspective test rebuilds the expected point from plain geometry, a ray from the eye
 * through the object, and then confirms through the camera that object and result share a pixel.
 * The orthographic test uses parallel rays, and the last test covers canvases that have no camera
 * to map through. Objects are given by world position under a displaced parent, so a mix-up with
 * local positions shows.
 */
#include "GeneralTools/Utilities/UtilitiesCanvas.h"

#include "support/RuntimeFixture.h"

#include "engine/core/Log.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/components/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

using Engine::Camera;
using Engine::Canvas;
using Engine::CanvasRenderMode;
using Engine::Vector3;
namespace Utilities = VLM::Utilities;

namespace
{
class UtilitiesCanvasTest : public TestSupport::RuntimeFixture
{
protected:
    Camera& MakeCamera(const Vector3& position, const Engine::Quaternion& rotation)
    {
        Engine::GameObject& go = PersistentScene().CreateGameObject("Eye");
        auto* camera = go.AddComponent<Camera>();
        camera->SetFieldOfView(60.0f);
        // The expected positions in the tests contain this 0.3 as a literal, so the two must
        // change together.
        camera->SetNearClipPlane(0.3f);
        camera->SetFarClipPlane(500.0f);
        go.GetTransform().SetPosition(position);
        go.GetTransform().SetRotation(rotation);
        return *camera;
    }

    Canvas& MakeCanvas(CanvasRenderMode mode, Camera* camera, float planeDistance)
    {
        Engine::GameObject& go = PersistentScene().CreateGameObject("Hud");
        go.AddComponent<Engine::RectTransform>();
        auto* canvas = go.AddComponent<Canvas>();
        canvas->SetRenderMode(mode);
        // May be null, which gives a canvas without a world camera.
        canvas->SetWorldCamera(camera);
        canvas->SetPlaneDistance(planeDistance);
        return *canvas;
    }

    // The object sits under a moved parent, so only its world position gives the right answer.
    Engine::Transform& MakeObject(const Vector3& worldPosition)
    {
        Engine::GameObject& parent = PersistentScene().CreateGameObject("Holder");
        parent.GetTransform().SetPosition({40.0f, -7.0f, 3.0f});
        Engine::GameObject& child = PersistentScene().CreateGameObject("Target", &parent.GetTransform());
        // Set after parenting and in world space: for a target of (3, 4, 5) the local position
        // becomes (-37, 11, 2).
        child.GetTransform().SetPosition(worldPosition);
        return child.GetTransform();
    }
};

// The tolerance applies to each axis separately; 0 demands exact equality.
void ExpectNearOnCanvas(const Vector3& expected, const Vector3& actual, float tolerance)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}
} // namespace

TEST_F(UtilitiesCanvasTest, PerspectiveCanvasCameraPutsTheObjectOnItsSightLineAtThePlaneDistance)
{
    const Vector3 eye(2.0f, 1.0f, -10.0f);
    Camera& camera = MakeCamera(eye, Engine::Euler(10.0f, 30.0f, 0.0f));
    // Read after the camera has its rotation, because the case offsets below are built from it.
    const Vector3 forward = camera.GetTransform().Forward();
    struct Resolution
    {
        int width;
        int height;
        Engine::Rect viewport;
    };
    const Resolution resolutions[] = {
        {800, 600, {0.0f, 0.0f, 1.0f, 1.0f}},
        {1920, 1080, {0.5f, 0.25f, 0.5f, 0.5f}}, // a camera drawing into part of the screen
    };
    struct Case
    {
        CanvasRenderMode mode;
        float planeDistance;
        Vector3 offset; // from the eye
    };
    const Case cases[] = {
        {CanvasRenderMode::ScreenSpaceCamera, 5.0f, forward * 12.0f}, // straight ahead
        {CanvasRenderMode::ScreenSpaceCamera, 5.0f, forward * 12.0f + Vector3(2, 1, 0)},
        {CanvasRenderMode::ScreenSpaceCamera, 20.0f, Vector3(-30, 8, 25)}, // off screen
        {CanvasRenderMode::ScreenSpaceCamera, 5.0f, forward * -12.0f},     // behind
        {CanvasRenderMode::ScreenSpaceCamera, 5.0f, forward * -6.0f + Vector3(3, -2, 0)},
        // An overlay that was given a camera still maps through it.
        {CanvasRenderMode::ScreenSpaceOverlay, 8.0f, forward * 9.0f + Vector3(-1, 2, 1)},
    };
    for (const Resolution& resolution : resolutions)
    {
        // The expected point uses neither the resolution nor the viewport rect, so both rounds
        // must place the object at the same world position.
        Engine::RenderWorld::Of(Runtime).SetScreenSize(resolution.width, resolution.height);
        camera.SetRect(resolution.viewport);
        for (const Case& c : cases)
        {
            SCOPED_TRACE(::testing::Message() << resolution.width << "x" << resolution.height << " offset "
                                              << ::testing::PrintToString(c.offset));
            Canvas& canvas = MakeCanvas(c.mode, &camera, c.planeDistance);
            Engine::Transform& object = MakeObject(eye + c.offset);

            Vector3 placed = Utilities::TransformToCanvasSpace(object, canvas);

            // A point behind the eye projects like its mirror image through the eye.
            float depth = Engine::Dot(c.offset, forward);
            // Flipped for objects behind the eye, so the sight line always leads forward. The
            // offset forward * -12 becomes plain forward, and with a plane distance of 5 the
            // result lies 5.3 in front of the eye.
            Vector3 sight = Engine::Normalize(depth >= 0.0f ? c.offset : c.offset * -1.0f);
            // Dividing by the cosine turns the near plane's depth into a length along the slanted
            // ray: 0.3 straight ahead, 0.6 at 60 degrees off axis.
            float nearDistance = 0.3f / Engine::Dot(sight, forward); // the ray starts on the near plane
            // The plane distance is measured along the sight line and not along forward, so an
            // off-axis result has a smaller depth than a central one.
            ExpectNearOnCanvas(eye + sight * (nearDistance + c.planeDistance), placed, 2e-3f);
            // So it shows at the same pixel as the object itself.
            Vector3 objectPixel = camera.WorldToScreenPoint(object.GetPosition());
            Vector3 placedPixel = camera.WorldToScreenPoint(placed);
            EXPECT_NEAR(objectPixel.x, placedPixel.x, 0.05f);
            EXPECT_NEAR(objectPixel.y, placedPixel.y, 0.05f);
            // A matching pixel alone would also hold for a point behind the camera; positive depth
            // shows that the result is in front.
            EXPECT_GT(placedPixel.z, 0.0f);
        }
    }
}

TEST_F(UtilitiesCanvasTest, OrthographicCanvasCameraKeepsTheSideOffsetAndStandsBeyondTheNearPlane)
{
    Engine::RenderWorld::Of(Runtime).SetScreenSize(640, 480);
    Camera& camera = MakeCamera({0.0f, 0.0f, -10.0f}, Engine::Quaternions::Identity);
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(4.0f);
    Canvas& canvas = MakeCanvas(CanvasRenderMode::ScreenSpaceCamera, &camera, 6.0f);
    // One point lies 40 ahead of the camera, the other 30 behind it. Both must give the same
    // result, as depth has no influence under parallel rays.
    for (Vector3 point : {Vector3(1.5f, -2.0f, 30.0f), Vector3(1.5f, -2.0f, -40.0f)})
    {
        SCOPED_TRACE(::testing::PrintToString(point));
        // Side offsets stay as they are, and z is camera position plus near plane plus plane
        // distance: -10 + 0.3 + 6 = -3.7.
        ExpectNearOnCanvas({1.5f, -2.0f, -10.0f + 0.3f + 6.0f},
                           Utilities::TransformToCanvasSpace(MakeObject(point), canvas), 1e-3f);
    }
}

TEST_F(UtilitiesCanvasTest, CanvasWithoutWorldCameraLogsAndGivesZero)
{
    Engine::RenderWorld::Of(Runtime).SetScreenSize(800, 600);
    Canvas& overlay = MakeCanvas(CanvasRenderMode::ScreenSpaceOverlay, nullptr, 100.0f);
    Canvas& cameraless = MakeCanvas(CanvasRenderMode::ScreenSpaceCamera, nullptr, 100.0f);
    Engine::Transform& object = MakeObject({3.0f, 4.0f, 5.0f});
    // The missing camera decides the outcome, not the render mode, so both modes must behave
    // alike.
    for (Canvas* canvas : {&overlay, &cameraless})
    {
        // A fresh capture for each canvas, so the message of the first cannot satisfy the check
        // for the second.
        Engine::LogCapture log;
        ExpectNearOnCanvas(Vector3(0.0f), Utilities::TransformToCanvasSpace(object, *canvas), 0.0f);
        EXPECT_TRUE(log.Contains("[Utilities] TransformToCanvasSpace needs a canvas with a world camera"));
    }
}
