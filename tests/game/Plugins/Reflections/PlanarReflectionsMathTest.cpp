/*
 * Checks the matrices that draw a mirror image: the reflection across a plane, the plane in camera
 * space, and the projection whose near plane lies on the mirror. The first and last tests take one
 * function each with numbers that can be worked out by hand. The middle one sends world points
 * through the whole chain, using the fixture's camera, and looks at the depth that comes out.
 */
#include "Plugins/Reflections/PlanarReflectionsCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/components/Camera.h"

#include "support/RuntimeFixture.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace
{

class PlanarReflectionsMathTest : public TestSupport::RuntimeFixture
{
protected:
    PlanarReflectionsMathTest()
    {
        GameObject& eye = PersistentScene().CreateGameObject("Eye");
        eye.GetTransform().SetPosition({0.0f, 5.0f, -10.0f});
        // Looks from (0, 5, -10) straight at the origin, down onto the water.
        eye.GetTransform().SetForward(glm::normalize(Vector3(0.0f, -5.0f, 10.0f)));
        View = eye.AddComponent<Camera>();
    }
    // Clears the scene while the base fixture still exists, since base destructors run after this
    // one.
    ~PlanarReflectionsMathTest() override { PersistentScene().DestroyAll(); }

    // Clip-space depth over w of a world point seen by the mirrored view with the oblique near plane on the
    // water at `height`; below 0 is cut away.
    float MirroredDepth(const Vector3& world, float height, float clipOffset = 0.0f)
    {
        const Vector3 normal(0.0f, 1.0f, 0.0f);
        const Vector3 point(0.0f, height, 0.0f);
        // The plane is a normal and a distance term: height 0.84 without an offset gives -0.84. A
        // positive offset raises the plane.
        const Matrix4x4 mirror =
            PlanarReflectionsCamera::CalculateReflectionMatrix({normal, -glm::dot(normal, point) - clipOffset});
        // Read from right to left: the point is mirrored first and then seen by the camera.
        const Matrix4x4 view = View->WorldToCameraMatrix() * mirror;
        // Must use the same mirrored view as the point below, or plane and point would be in
        // different spaces.
        const Vector4 plane = PlanarReflectionsCamera::CameraSpacePlane(view, point, normal, 1.0f, clipOffset);
        const Vector4 clip = View->CalculateObliqueMatrix(plane) * view * Vector4(world, 1.0f);
        return clip.z / clip.w;
    }

    Camera* View = nullptr;
};

} // namespace

TEST_F(PlanarReflectionsMathTest, TheReflectionMatrixMirrorsAcrossThePlaneAndTurnsTheWindingOver)
{
    const Matrix4x4 mirror = PlanarReflectionsCamera::CalculateReflectionMatrix({0.0f, 1.0f, 0.0f, -0.84f});
    // The height becomes 2 * 0.84 - 2.84 = -1.16; x and z lie along the plane and stay.
    const Vector4 mirrored = mirror * Vector4(1.0f, 2.84f, 3.0f, 1.0f);
    EXPECT_NEAR(mirrored.x, 1.0f, 1e-5f);
    EXPECT_NEAR(mirrored.y, -1.16f, 1e-5f);
    EXPECT_NEAR(mirrored.z, 3.0f, 1e-5f);
    // A determinant of -1 keeps sizes but swaps handedness, which is why triangles turn their
    // winding over.
    EXPECT_NEAR(glm::determinant(mirror), -1.0f, 1e-5f);
    // A tilted plane: the mirror of its own normal is its opposite.
    const Vector3 n = glm::normalize(Vector3(0.0f, 1.0f, 1.0f));
    const Vector4 flipped = PlanarReflectionsCamera::CalculateReflectionMatrix({n, 0.0f}) * Vector4(n, 0.0f);
    EXPECT_NEAR(glm::dot(Vector3(flipped), n), -1.0f, 1e-5f);
}

TEST_F(PlanarReflectionsMathTest, TheObliqueNearPlaneCutsAwayWhatLiesBelowTheMirror)
{
    struct Case
    {
        Vector3 world;
        bool kept;
    };
    // Heights 0.9 and 0.5 lie on either side of the water at 0.84, at different distances from the
    // camera.
    const Case cases[] = {
        {{0.0f, 2.0f, 0.0f}, true},   {{3.0f, 0.9f, 4.0f}, true},   {{0.0f, 0.5f, 0.0f}, false},
        {{-2.0f, 0.0f, 6.0f}, false}, {{0.0f, 30.0f, 40.0f}, true},
    };
    for (const Case& c : cases)
    {
        const float depth = MirroredDepth(c.world, 0.84f);
        if (c.kept)
        {
            EXPECT_GE(depth, 0.0f) << c.world.x << ", " << c.world.y << ", " << c.world.z;
            EXPECT_LE(depth, 1.0f) << c.world.x << ", " << c.world.y << ", " << c.world.z;
        }
        else
            EXPECT_LT(depth, 0.0f) << c.world.x << ", " << c.world.y << ", " << c.world.z;
    }
    // On the plane itself the depth is 0: the near plane lies on the mirror.
    EXPECT_NEAR(MirroredDepth({1.0f, 0.84f, 2.0f}, 0.84f), 0.0f, 1e-4f);
}

TEST_F(PlanarReflectionsMathTest, TheCameraSpacePlaneIsPushedAlongItsNormalAndDegenerateNormalsGiveZero)
{
    // With an identity view, camera space is world space, so the plane can be read directly.
    const Matrix4x4 identity(1.0f);
    const Vector4 plane =
        PlanarReflectionsCamera::CameraSpacePlane(identity, {0.0f, 1.0f, 0.0f}, {0.0f, 2.0f, 0.0f}, 1.0f, 0.5f);
    // The offset multiplies the normal as passed, before it is normalised: 1 + 2 * 0.5 = 2, hence
    // -2. A unit normal would give -1.5.
    EXPECT_EQ(plane, Vector4(0.0f, 1.0f, 0.0f, -2.0f));
    const Vector4 flat =
        PlanarReflectionsCamera::CameraSpacePlane(identity, {0.0f, 1.0f, 0.0f}, {0.0f, 1e-6f, 0.0f}, 1.0f, 0.0f);
    // A normal this short has no usable direction and yields a zero plane, not one scaled up from
    // rounding noise.
    EXPECT_EQ(flat, Vector4(0.0f, 0.0f, 0.0f, 0.0f));
}
