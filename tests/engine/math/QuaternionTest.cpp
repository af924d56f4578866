#include "engine/math/Quaternion.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace
{
void ExpectNear(const Vector3& expected, const Vector3& actual, float tolerance)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

class QuaternionTest : public ::testing::Test
{
};
} // namespace

TEST_F(QuaternionTest, EulerAnglesReadBackInZeroTo360)
{
    struct Case
    {
        Vector3 in;
        Vector3 readBack;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{30, 0, 0}, {30, 0, 0}},
        {{0, 45, 0}, {0, 45, 0}},
        {{0, 0, 60}, {0, 0, 60}},
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, -20, -30}, {350, 340, 330}},
        {{45, 270, 300}, {45, 270, 300}},
        {{0, 360, 0}, {0, 0, 0}},
        {{0, 725, 0}, {0, 5, 0}},
        // Past the pole X folds back and Y, Z turn half way round.
        {{120, 0, 0}, {60, 180, 180}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "in " << c.in.x << "," << c.in.y << "," << c.in.z);
        Vector3 out = EulerAngles(Euler(c.in));
        for (int axis = 0; axis < 3; ++axis)
        {
            EXPECT_GE(out[axis], 0.0f);
            EXPECT_LT(out[axis], 360.0f);
        }
        // 359.99 and 0 are the same angle; compare on the circle.
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(0.0f, Mathf::DeltaAngle(c.readBack[axis], out[axis]), 0.01f) << "axis " << axis;
    }
}

TEST_F(QuaternionTest, EulerAppliesZThenXThenY)
{
    // Z first turns +X to +Y; X then tips +Y to +Z; Y then turns +Z to +X.
    ExpectNear(Vectors::Right, Euler(90, 90, 90) * Vectors::Right, 1e-5f);
    // Yaw 90 faces +X; pitch 90 faces down; roll 90 turns +X up.
    ExpectNear(Vectors::Right, Euler(0, 90, 0) * Vectors::Forward, 1e-5f);
    ExpectNear(Vectors::Down, Euler(90, 0, 0) * Vectors::Forward, 1e-5f);
    ExpectNear(Vectors::Up, Euler(0, 0, 90) * Vectors::Right, 1e-5f);
}

TEST_F(QuaternionTest, GimbalLockRoundTripsToTheSameRotation)
{
    for (float y : {0.0f, 40.0f, 200.0f})
    {
        Quaternion q = Euler(90, y, 25);
        Vector3 e = EulerAngles(q);
        EXPECT_NEAR(90.0f, e.x, 0.05f);
        EXPECT_LT(Angle(q, Euler(e)), 0.1f);
    }
}

TEST_F(QuaternionTest, LookRotationPointsForwardAndKeepsUpClose)
{
    struct Case
    {
        Vector3 forward;
        Vector3 up;
    };
    const Case cases[] = {
        {{0, 0, 1}, {0, 1, 0}}, {{1, 0, 0}, {0, 1, 0}}, {{0, 0, -3}, {0, 1, 0}},
        {{1, 1, 1}, {0, 1, 0}}, {{0, 0, 1}, {1, 0, 0}},
    };
    for (const Case& c : cases)
    {
        Quaternion q = LookRotation(c.forward, c.up);
        ExpectNear(Normalize(c.forward), q * Vectors::Forward, 1e-5f);
        Vector3 up = q * Vectors::Up;
        EXPECT_NEAR(0.0f, Dot(up, Normalize(c.forward)), 1e-5f);
        // The rotated up is the requested up with its forward part removed.
        ExpectNear(Normalize(ProjectOnPlane(c.up, Normalize(c.forward))), up, 1e-5f);
    }
}

TEST_F(QuaternionTest, LookRotationOfZeroIsIdentityAndParallelUpStillLooks)
{
    EXPECT_EQ(Quaternions::Identity, LookRotation(Vectors::Zero));
    ExpectNear(Vectors::Up, LookRotation(Vectors::Up, Vectors::Up) * Vectors::Forward, 1e-5f);
}
