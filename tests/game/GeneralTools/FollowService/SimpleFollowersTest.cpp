/*
 * Checks four small followers that move their own transform without a shared service. Each test
 * builds plain transforms, adds one component, sets its fields and then runs frames, or calls the
 * tick directly where the frame time has to stay fixed. The first frame matters in several tests,
 * because the start step takes over or resets values that were configured before it.
 */
#include "support/RuntimeFixture.h"

#include "GeneralTools/FollowService/FollowCamera.h"
#include "GeneralTools/FollowService/FollowTriggers.h"
#include "GeneralTools/FollowService/SmoothFollower.h"
#include "GeneralTools/FollowService/TransformLerper.h"

#include "engine/core/GameObject.h"

using namespace Engine;

namespace
{
class SimpleFollowersTest : public TestSupport::RuntimeFixture
{
protected:
    Transform& At(const Vector3& position, const Quaternion& rotation = Quaternions::Identity)
    {
        Transform& t = PersistentScene().CreateGameObject("Point").GetTransform();
        t.SetPositionAndRotation(position, rotation);
        return t;
    }
    // The component is announced before the caller has set any field. The fields are therefore
    // filled in afterwards, ahead of the first frame.
    template <typename T> T& Add(Transform& on)
    {
        T* component = on.GetGameObject().AddComponent<T>();
        Runtime.Behaviours().OnComponentAdded(*component);
        return *component;
    }
};
} // namespace

TEST_F(SimpleFollowersTest, SmoothFollowerRaisesItsSpeedGraduallyAndLowersItAtOnce)
{
    Transform& target = At({10, 0, 0}, AngleAxis(90, Vectors::Up));
    Transform& self = At({0, 0, 0});
    auto& follower = Add<SmoothFollower>(self);
    follower.Target = &target;
    follower.speed = 2.0f;
    Frame(0.0f); // Start takes the configured speed
    // Raising the speed from 2 to 10 takes effect gradually: after 0.1 s the current speed is 4.5.
    // Both position and rotation use that current speed, so 45 % of 90 degrees gives 40.5.
    follower.speed = 10.0f;
    Frame(0.1f);
    EXPECT_NEAR(follower.CurrentSpeed(), 4.5f, 1e-5f);
    EXPECT_NEAR(self.GetPosition().x, 4.5f, 1e-4f) << "45 % of the way: t = 0.1 * 4.5";
    EXPECT_NEAR(Angle(self.GetRotation(), Quaternions::Identity), 90.0f * 0.45f, 0.05f);

    follower.speed = 1.0f;
    Frame(0.1f);
    EXPECT_EQ(follower.CurrentSpeed(), 1.0f);

    // Without a target the follower holds its place and does not fall back to the origin.
    follower.Target = nullptr;
    const Vector3 before = self.GetPosition();
    Frame(0.1f);
    EXPECT_EQ(self.GetPosition(), before);
}

TEST_F(SimpleFollowersTest, TransformLerperEasesFactorChangesButTakesZeroAndOneAtOnce)
{
    Transform& initial = At({0, 0, 0});
    Transform& target = At({10, 0, 0}, AngleAxis(90, Vectors::Up));
    Transform& self = At({0, 0, 0});
    auto& lerper = Add<TransformLerper>(self);
    lerper.InitialTransform = &initial;
    lerper.TargetTransform = &target;
    lerper.IsFollowPosition = true;
    lerper.IsFollowRotation = true;
    lerper.PositionLerpFactor = 0.2f;
    lerper.RotationLerpFactor = 0.2f;
    Frame(0.1f);
    lerper.PositionLerpFactor = 0.8f;
    // The current factor climbs by 0.2 per tick of 0.1 s, from 0.2 up to 0.8. The repeated last
    // entry checks that it stops there and does not overshoot.
    const float expected[] = {0.4f, 0.6f, 0.8f, 0.8f};
    for (float factor : expected)
    {
        lerper.Tick(); // the frame time is still the last frame's 0.1 s
        EXPECT_NEAR(lerper.CurrentPositionLerpFactor(), factor, 1e-5f);
        EXPECT_NEAR(self.GetPosition().x, 10.0f * factor, 1e-4f);
    }
    // The rotation factor was left at 0.2 and eases on its own: 0.2 of 90 degrees is 18.
    EXPECT_NEAR(Angle(self.GetRotation(), Quaternions::Identity), 18.0f, 0.05f);

    lerper.PositionLerpFactor = 1.0f;
    lerper.RotationLerpFactor = 0.0f;
    lerper.Tick();
    EXPECT_EQ(self.GetPosition().x, 10.0f) << "exactly 1 puts it on the target at once";
    EXPECT_NEAR(Angle(self.GetRotation(), Quaternions::Identity), 0.0f, 0.05f);
}

TEST_F(SimpleFollowersTest, FollowCameraCopiesItsTargetOrClosesTheSmoothedFraction)
{
    Transform& target = At({3, 4, 5}, AngleAxis(30, Vectors::Right));
    Transform& self = At({0, 0, 0});
    auto& camera = Add<FollowCamera>(self);
    camera.CameraTarget = &target;
    camera.SmoothFactor = 0.25f;
    Frame();
    EXPECT_EQ(camera.SmoothFactor, 1.0f) << "start resets the factor";
    EXPECT_EQ(self.GetPosition(), Vector3(3, 4, 5));
    // Set after the start, the factor now holds: from 3 towards 5 at 0.5 gives 4.
    camera.SmoothFactor = 0.5f;
    target.SetPosition({5, 4, 5});
    Frame();
    EXPECT_NEAR(self.GetPosition().x, 4.0f, 1e-5f);
    EXPECT_NEAR(Angle(self.GetRotation(), target.GetRotation()), 0.0f, 0.05f);
}

TEST_F(SimpleFollowersTest, FollowTriggersTakesPlaceAndHeadingFromOneTransformAndHeightFromAnother)
{
    Transform& xz = At({1, 5, 2}, Euler(20, 70, 0));
    Transform& y = At({7, 3, 9});
    // Every source has values of its own, so a mix-up shows. The result takes x and z from the
    // first target, y from the second and the yaw of 70 from the first, while the pitch of 10 and
    // the roll of 15 remain its own.
    Transform& self = At({0, 0, 0}, Euler(10, 0, 15));
    auto& triggers = Add<FollowTriggers>(self);
    triggers.SetTargets(&xz, &y);
    Frame();
    EXPECT_EQ(self.GetPosition(), Vector3(1, 3, 2));
    const Vector3 angles = self.GetEulerAngles();
    EXPECT_NEAR(angles.x, 10.0f, 1e-2f);
    EXPECT_NEAR(angles.y, 70.0f, 1e-2f);
    EXPECT_NEAR(angles.z, 15.0f, 1e-2f);
}
