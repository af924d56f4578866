/*
 * Checks how the camera converts between world, viewport and screen space, what its frustum lets
 * through, how its projection can be replaced and how the main camera is found. The fixture gives
 * each test its own runtime, an 800 by 600 screen and one camera that is moved and turned. Tests
 * that compare against simple geometry first put that camera back at the origin. No frame is run;
 * the tests call the camera directly.
 */
#include "engine/render/components/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/math/Matrix.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/assets/RenderTexture.h"
#include "engine/runtime/Runtime.h"

#include <gtest/gtest.h>

using namespace Engine;

class CameraTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RenderWorld::Of(_runtime).SetScreenSize(800, 600);
        GameObject& go = _runtime.Scenes().PersistentScene().CreateGameObject("Camera");
        // With a pose off the origin and turned about two axes, a conversion that ignored position
        // or rotation would fail.
        go.GetTransform().SetPosition({1.0f, 2.0f, -10.0f});
        go.GetTransform().SetEulerAngles({10.0f, 20.0f, 0.0f});
        _camera = go.AddComponent<Camera>();
    }

    // The runtime is given the address of this clock. Members are built in order of declaration
    // and destroyed in reverse, so the clock must stay above the runtime to outlive it.
    ManualClock _clock;
    Runtime _runtime{RuntimeOptions{}, &_clock};
    Camera* _camera = nullptr;
};

TEST_F(CameraTest, WorldScreenAndViewportConversionsRoundTrip)
{
    for (bool orthographic : {false, true})
    {
        _camera->SetOrthographic(orthographic);
        for (const Vector3& world : {Vector3(0, 0, 0), Vector3(3, -1, 5), Vector3(-2, 4, 20)})
        {
            Vector3 screen = _camera->WorldToScreenPoint(world);
            // The screen point carries its depth in z, which is what makes the way back to a
            // single world point possible.
            Vector3 back = _camera->ScreenToWorldPoint(screen);
            EXPECT_NEAR(Distance(back, world), 0.0f, 1e-3f) << orthographic;
            Vector3 viewport = _camera->WorldToViewportPoint(world);
            EXPECT_NEAR(viewport.x * 800.0f, screen.x, 1e-2f);
            EXPECT_NEAR(viewport.z,
                        Dot(world - _camera->GetTransform().GetPosition(), _camera->GetTransform().Forward()), 1e-3f)
                << "z is the distance along the view direction";
            Ray ray = _camera->ScreenPointToRay(screen);
            // The cross product of two unit vectors has the sine of their angle as its length, so
            // zero means the ray and the line to the point are parallel.
            Vector3 toPoint = world - ray.origin;
            EXPECT_NEAR(Magnitude(Cross(Normalize(toPoint), ray.direction)), 0.0f, 1e-3f) << "the ray passes the point";
        }
    }
}

TEST_F(CameraTest, ScreenCentreLooksAlongForwardAndCornersMatchTheFieldOfView)
{
    _camera->GetTransform().SetRotation(Quaternions::Identity);
    _camera->GetTransform().SetPosition(Vector3(0.0f));
    Ray centre = _camera->ScreenPointToRay({400.0f, 300.0f, 0.0f});
    EXPECT_NEAR(Distance(centre.direction, Vectors::Forward), 0.0f, 1e-5f);
    EXPECT_NEAR(centre.origin.z, 0.3f, 1e-4f) << "rays start on the near plane";
    Vector3 top = _camera->ViewportToWorldPoint({0.5f, 1.0f, 10.0f});
    // The half angle is 30 degrees, so at depth 10 the view reaches 10 * tan(30) = 5.77 up and, at
    // 800 / 600, 7.70 to the right.
    EXPECT_NEAR(top.y, 10.0f * std::tan(30.0f * Mathf::Deg2Rad), 1e-3f);
    Vector3 right = _camera->ViewportToWorldPoint({1.0f, 0.5f, 10.0f});
    EXPECT_NEAR(right.x, top.y * 800.0f / 600.0f, 1e-3f);
    Vector3 upRight = _camera->WorldToScreenPoint({1.0f, 1.0f, 5.0f});
    EXPECT_GT(upRight.x, 400.0f);
    EXPECT_GT(upRight.y, 300.0f) << "screen y grows upwards";
}

TEST_F(CameraTest, FrustumPlanesSeeWhatIsInFront)
{
    _camera->GetTransform().SetRotation(Quaternions::Identity);
    _camera->GetTransform().SetPosition(Vector3(0.0f));
    _camera->SetFarClipPlane(100.0f);
    struct Case
    {
        Vector3 Center;
        bool Visible;
    };
    // At depth 10 the view is about 7.7 wide on each side, so x = 6.5 is inside and x = 50 far
    // outside. The boxes at z = -10 and z = 150 lie behind the camera and past the far plane.
    const Case cases[] = {{{0, 0, 10}, true},   {{0, 0, -10}, false},  {{0, 0, 150}, false},
                          {{50, 0, 10}, false}, {{0, 0, 99.5f}, true}, {{6.5f, 0, 10}, true}};
    for (const Case& c : cases)
        EXPECT_EQ(_camera->IsVisible(Bounds{c.Center, Vector3(1.0f)}), c.Visible) << c.Center.x << " " << c.Center.z;
}

TEST_F(CameraTest, RectsTargetsAndOverridesShapeTheView)
{
    _camera->SetRect({0.5f, 0.0f, 0.5f, 1.0f});
    EXPECT_EQ(_camera->PixelWidth(), 400);
    EXPECT_NEAR(_camera->Aspect(), 400.0f / 600.0f, 1e-6f);
    Vector3 left = _camera->ViewportToScreenPoint({0.0f, 0.0f, 1.0f});
    EXPECT_FLOAT_EQ(left.x, 400.0f);
    _camera->SetTargetTexture(std::make_shared<RenderTexture>(256, 128, 16));
    // With a target texture the rect applies to the texture instead of the screen: half of 256 is
    // 128 wide, and the full height is 128.
    EXPECT_EQ(_camera->PixelWidth(), 128);
    EXPECT_EQ(_camera->PixelHeight(), 128);

    Matrix4x4 custom = Orthographic(-1, 1, -1, 1, 0.1f, 10.0f);
    _camera->SetProjectionMatrix(custom);
    EXPECT_EQ(_camera->ProjectionMatrix(), custom);
    _camera->ResetProjectionMatrix();
    EXPECT_NE(_camera->ProjectionMatrix(), custom);
    // GL clip depth: the near plane maps to -1, the far plane to +1.
    Matrix4x4 gpu = _camera->GpuProjectionMatrix();
    // Points ahead of the camera have positive z here. Dividing by w is needed because the
    // projection is a perspective one again after the reset.
    Vector4 nearPoint = gpu * Vector4(0, 0, _camera->NearClipPlane(), 1);
    Vector4 farPoint = gpu * Vector4(0, 0, _camera->FarClipPlane(), 1);
    EXPECT_NEAR(nearPoint.z / nearPoint.w, -1.0f, 1e-4f);
    EXPECT_NEAR(farPoint.z / farPoint.w, 1.0f, 1e-3f);
}

TEST_F(CameraTest, MainCameraIsTheEnabledOneTaggedMainCamera)
{
    // Being the only camera is not enough; without the tag there is no main camera.
    EXPECT_EQ(Camera::Main(_runtime), nullptr);
    _camera->GetGameObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(_runtime), _camera);
    _camera->SetEnabled(false);
    EXPECT_EQ(Camera::Main(_runtime), nullptr);
}
