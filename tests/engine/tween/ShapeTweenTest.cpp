/*
 * Checks tweens that move a position along a shape: punches, shakes, jumps and paths. Each test
 * starts a tween through the fixture's getter and setter, then Run advances the manager in equal
 * steps and samples the position after each one. The samples are compared with points worked out
 * by hand or with bounds that the whole movement must keep. A sample with index i is taken after i
 * + 1 steps, which matters when reading the expected values.
 */
#include "engine/tween/TweenManager.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Engine;

namespace
{

// Tweens reach the position through closures over the fixture, so a test can reset it between two
// tweens by plain assignment.
class ShapeTweenTest : public ::testing::Test
{
protected:
    std::function<Vector3()> Get()
    {
        return [this] { return position; };
    }
    std::function<void(Vector3)> Set()
    {
        return [this](Vector3 p) { position = p; };
    }
    // Steps `steps` times over `duration` and returns where the value was after each step.
    std::vector<Vector3> Run(float duration, int steps)
    {
        std::vector<Vector3> seen;
        for (int i = 0; i < steps; ++i)
        {
            tweens.Update(TweenUpdateType::Normal, duration / static_cast<float>(steps),
                          duration / static_cast<float>(steps));
            seen.push_back(position);
        }
        return seen;
    }

    TweenManager tweens;
    // Three different non-zero components, so mixing up axes or ignoring the start value would
    // show in the results.
    Vector3 position{1.0f, 2.0f, 3.0f};
};

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

} // namespace

TEST_F(ShapeTweenTest, PunchSwingsTowardsThePunchAndComesBack)
{
    const Vector3 start = position;
    tweens.Punch(Get(), Set(), Vector3(0.0f, 1.0f, 0.0f), 1.0f, 4, 0.0f);
    std::vector<Vector3> seen = Run(1.0f, 100);
    // Six steps in, 0.06 of the way through, the first swing must already point along the punch.
    EXPECT_GT(seen[5].y, start.y);
    for (const Vector3& p : seen)
    {
        EXPECT_GE(p.y, start.y - 1e-5f); // elasticity 0: never behind the start
        EXPECT_LE(p.y, start.y + 1.0f);
    }
    ExpectNear(seen.back(), start);
}

TEST_F(ShapeTweenTest, ElasticPunchSwingsBehindTheStart)
{
    const Vector3 start = position;
    tweens.Punch(Get(), Set(), Vector3(2.0f, 0.0f, 0.0f), 1.0f, 4, 1.0f);
    std::vector<Vector3> seen = Run(1.0f, 100);
    float lowest = start.x;
    for (const Vector3& p : seen)
        lowest = std::min(lowest, p.x);
    // The margin of 0.1 asks for a real swing past the start, more than rounding could cause.
    EXPECT_LT(lowest, start.x - 0.1f);
    ExpectNear(seen.back(), start);
}

TEST_F(ShapeTweenTest, ShakeIsRepeatableWithASeedAndEndsAtTheStart)
{
    const Vector3 start = position;
    const Vector3 strength(1.0f, 0.5f, 0.0f);
    tweens.Shake(Get(), Set(), 1.0f, strength, 10, 90.0f, true, 42u);
    std::vector<Vector3> first = Run(1.0f, 20);

    // The runs are compared for exact equality, so each must begin from the very same position;
    // ending near the start is not enough.
    position = start;
    tweens.Shake(Get(), Set(), 1.0f, strength, 10, 90.0f, true, 42u);
    std::vector<Vector3> again = Run(1.0f, 20);

    position = start;
    tweens.Shake(Get(), Set(), 1.0f, strength, 10, 90.0f, true, 7u);
    std::vector<Vector3> other = Run(1.0f, 20);

    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
    bool moved = false;
    for (const Vector3& p : first)
    {
        Vector3 offset = p - start;
        // Each axis is bounded by its own strength, so a strength of 0 must leave z unmoved.
        EXPECT_LE(std::abs(offset.x), strength.x + 1e-5f);
        EXPECT_LE(std::abs(offset.y), strength.y + 1e-5f);
        EXPECT_FLOAT_EQ(offset.z, 0.0f);
        moved = moved || Magnitude(offset) > 0.05f;
    }
    // Without this, a shake that never moved would meet all the bounds above.
    EXPECT_TRUE(moved);
    ExpectNear(first.back(), start);
}

TEST_F(ShapeTweenTest, JumpHopsOnTheWayToTheEnd)
{
    position = Vector3(0.0f);
    tweens.Jump(Get(), Set(), Vector3(4.0f, 1.0f, 0.0f), 2.0f, 2, 1.0f);
    // Eight steps over two hops give four samples a hop: index 1 is the top of the first hop,
    // index 3 its landing.
    std::vector<Vector3> seen = Run(1.0f, 8);
    // Top of the first hop at a quarter: on the straight line (x 1, y 0.25) plus the full jump power.
    ExpectNear(seen[1], Vector3(1.0f, 2.25f, 0.0f));
    // Between the hops it touches the line.
    ExpectNear(seen[3], Vector3(2.0f, 0.5f, 0.0f));
    ExpectNear(seen.back(), Vector3(4.0f, 1.0f, 0.0f));
}

TEST_F(ShapeTweenTest, LinearPathMovesAtConstantSpeed)
{
    position = Vector3(0.0f);
    tweens.Path(Get(), Set(), {Vector3(1.0f, 0.0f, 0.0f), Vector3(1.0f, 3.0f, 0.0f)}, 1.0f).SetEase(Ease::Linear);
    // The path is 1 + 3 = 4 units long, so each of the four steps covers one unit. Sharing the
    // time equally between the two segments would instead put the first sample at x 0.5.
    std::vector<Vector3> seen = Run(1.0f, 4);
    ExpectNear(seen[0], Vector3(1.0f, 0.0f, 0.0f));
    ExpectNear(seen[1], Vector3(1.0f, 1.0f, 0.0f));
    ExpectNear(seen[3], Vector3(1.0f, 3.0f, 0.0f));
}

TEST_F(ShapeTweenTest, CatmullRomPathPassesThroughItsWaypoints)
{
    position = Vector3(0.0f);
    const Vector3 middle(1.0f, 1.0f, 1.0f);
    const Vector3 end(2.0f, 0.0f, 2.0f);
    tweens.Path(Get(), Set(), {middle, end}, 1.0f, PathType::CatmullRom, 10).SetEase(Ease::Linear);
    // The straight distances between the points add up to about 3.46, so 400 samples lie roughly
    // 0.009 apart and one is bound to fall within 0.01 of a waypoint that the curve passes
    // through.
    std::vector<Vector3> seen = Run(1.0f, 400);
    float closest = 1e9f;
    for (const Vector3& p : seen)
        closest = std::min(closest, Distance(p, middle));
    EXPECT_LT(closest, 0.01f);
    ExpectNear(seen.back(), end);
}

TEST_F(ShapeTweenTest, RelativePathIsOffsetFromTheStart)
{
    tweens.Path(Get(), Set(), {Vector3(0.0f, 1.0f, 0.0f)}, 1.0f).SetRelative();
    Run(1.0f, 2);
    // The start (1, 2, 3) plus the waypoint (0, 1, 0); read as an absolute point, the path would
    // end at (0, 1, 0).
    ExpectNear(position, Vector3(1.0f, 3.0f, 3.0f));
}
