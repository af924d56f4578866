#include "GeneralTools/Utilities/UtilitiesRotations.h"

#include <gtest/gtest.h>

#include <limits>

using Engine::Quaternion;
using Engine::Vector2;
using Engine::Vector3;
namespace Utilities = VLM::Utilities;

namespace
{
class UtilitiesRotationsTest : public ::testing::Test
{
protected:
    static Vector3 Yawed(float degrees, float length = 1.0f)
    {
        return Engine::Euler(0, degrees, 0) * Vector3(0, 0, length);
    }
};

void ExpectDirectionNear(const Vector3& expected, const Vector3& actual, float tolerance = 1e-5f)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}
} // namespace

TEST_F(UtilitiesRotationsTest, ClampDirectionTurnsTheReferenceToTheNearestLimit)
{
    Vector3 reference(0, 0, 2);
    // 45 degrees away with a 30 degree maximum: 30 degrees toward the direction, reference length.
    ExpectDirectionNear(Yawed(30, 2), Utilities::ClampDirection(Yawed(45, 5), reference, Vector2(0, 30)));
    // Inside the band: the direction itself, with its own length.
    EXPECT_EQ(Yawed(20, 5), Utilities::ClampDirection(Yawed(20, 5), reference, Vector2(0, 30)));
    // Below the minimum: pushed out to it.
    ExpectDirectionNear(Yawed(-10, 2), Utilities::ClampDirection(Yawed(-4, 1), reference, Vector2(10, 30)));
}

TEST_F(UtilitiesRotationsTest, ClampDirectionDegenerateInputs)
{
    Vector3 reference(0, 0, 2);
    EXPECT_EQ(Vector3(0), Utilities::ClampDirection(Vector3(0), reference, Vector2(0, 30)));
    // Zero direction with a minimum above 0: no rotation axis, so the reference comes back.
    EXPECT_EQ(reference, Utilities::ClampDirection(Vector3(0), reference, Vector2(5, 30)));
    // Exactly opposite: the axis is zero again.
    EXPECT_EQ(reference, Utilities::ClampDirection(Vector3(0, 0, -1), reference, Vector2(0, 90)));
}

TEST_F(UtilitiesRotationsTest, ClampDirectionWithAxisLimits)
{
    Vector3 forward(0, 0, 2);
    // All limits 0: the normalised reference.
    ExpectDirectionNear({0, 0, 1}, Utilities::ClampDirection({1, 1, 0.2f}, forward, Vector2(0), Vector2(0)));
    // Straight right, 30 degrees allowed horizontally.
    ExpectDirectionNear({0.5f, 0, 0.8660254f},
                        Utilities::ClampDirection({1, 0, 0}, forward, Vector2(-30, 30), Vector2(-90, 90)));
    // A vertical reference takes its right axis from +X: right = (0,0,1), up = (1,0,0).
    ExpectDirectionNear({0, 0.70710678f, 0.70710678f},
                        Utilities::ClampDirection({0, 0, 1}, {0, 1, 0}, Vector2(-45, 45), Vector2(-45, 45)));
}

TEST_F(UtilitiesRotationsTest, WithZeroAxisRemovesChosenEulerAxes)
{
    Quaternion q = Engine::Euler(20, 50, 30);
    EXPECT_LT(Engine::Angle(Engine::Euler(20, 0, 30), Utilities::WithZeroAxis(q, {1, 0, 1})), 0.01f);
    EXPECT_LT(Engine::Angle(q, Utilities::WithZeroAxis(q, {1, 1, 1})), 0.01f);
    EXPECT_LT(Engine::Angle(Engine::Quaternions::Identity, Utilities::WithZeroAxis(q, {0, 0, 0})), 0.01f);
}

TEST_F(UtilitiesRotationsTest, ClampRotationKeepsAUnitQuaternion)
{
    using Axis = Utilities::QuaternionAxis;
    // Clamping x of a 90 degree pitch to identity's x = 0 leaves only w: the identity.
    Quaternion flattened = Utilities::ClampRotation(Engine::Euler(90, 0, 0), 0, 0, Axis::x);
    EXPECT_LT(Engine::Angle(Engine::Quaternions::Identity, flattened), 0.01f);

    Quaternion yawed = Engine::Euler(0, 90, 0);
    Quaternion clamped = Utilities::ClampRotation(yawed, 0, 30, Axis::y);
    EXPECT_NEAR(1.0f, glm::length(clamped), 1e-5f);
    EXPECT_GT(Engine::Angle(yawed, clamped), 1.0f);

    // Within the band the rotation is untouched.
    Quaternion small = Engine::Euler(0, 10, 0);
    ASSERT_GT(std::fabs(Engine::Euler(60, 60, 60).y), std::fabs(small.y));
    EXPECT_LT(Engine::Angle(small, Utilities::ClampRotation(small, 0, 60, Axis::y)), 0.01f);
    EXPECT_EQ(small, Utilities::ClampRotation(small, 0, 60, static_cast<Axis>(7)));
}

TEST_F(UtilitiesRotationsTest, LerpJointDrivesBlendsSpringAndDamperOnly)
{
    constexpr float largest = std::numeric_limits<float>::max();
    Engine::JointDrive a{100.0f, 10.0f, 50.0f, true};
    Engine::JointDrive b{300.0f, 30.0f, 70.0f, true};
    struct Case
    {
        Engine::JointDrive from, to;
        float t;
        float spring, damper;
    };
    const Case cases[] = {
        {a, b, 0.25f, 150.0f, 15.0f},
        {a, b, 0.0f, 100.0f, 10.0f},
        {a, b, 1.0f, 300.0f, 30.0f},
        {a, b, -2.0f, 100.0f, 10.0f}, // t clamped
        {a, b, 7.0f, 300.0f, 30.0f},
        {b, a, 0.5f, 200.0f, 20.0f},
        // Infinite inputs come back as the largest finite value.
        {Engine::JointDrive{0.0f, 0.0f}, Engine::JointDrive{std::numeric_limits<float>::infinity(), -largest}, 1.0f,
         largest, -largest},
    };
    for (const Case& c : cases)
    {
        Engine::JointDrive drive = Utilities::LerpJointDrives(c.from, c.to, c.t);
        EXPECT_FLOAT_EQ(c.spring, drive.positionSpring) << c.t;
        EXPECT_FLOAT_EQ(c.damper, drive.positionDamper) << c.t;
        // The cap and the acceleration mode never come from the inputs.
        EXPECT_EQ(largest, drive.maximumForce);
        EXPECT_FALSE(drive.useAcceleration);
    }
}
