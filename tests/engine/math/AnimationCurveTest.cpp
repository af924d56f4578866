/*
 * Checks that curves evaluate to hand-computed values between, at and beyond their keys, and that
 * the key list stays ordered as it is edited. Expected numbers come from cubic Hermite
 * interpolation between neighbouring keys, with infinite tangents giving steps and weighted
 * handles giving Bezier-like bends. Most cases sit in tables whose loop labels a failure with the
 * case that caused it. The wrap tests share one helper curve, while the others build their own
 * keys.
 */
#include "engine/math/AnimationCurve.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Engine;

namespace
{
class AnimationCurveTest : public ::testing::Test
{
protected:
    // The ramp runs from (0, 0) to (2, 2), so its value equals its time, and a wrapped result
    // reads directly as the time the wrap mode mapped to.
    static AnimationCurve Wrapped(CurveWrapMode pre, CurveWrapMode post)
    {
        AnimationCurve curve = AnimationCurve::Linear(0, 0, 2, 2);
        curve.SetPreWrapMode(pre);
        curve.SetPostWrapMode(post);
        return curve;
    }
};
} // namespace

TEST_F(AnimationCurveTest, EvaluatesTheUsualShapes)
{
    struct Case
    {
        const char* name;
        AnimationCurve curve;
        float time;
        float value;
    };
    // An infinite tangent on the facing sides of two keys marks a step: the left value holds up
    // to, but not including, the right key's time.
    const float inf = std::numeric_limits<float>::infinity();
    // Tangents are slopes per unit of time and must be scaled by the key interval. With slopes 1
    // and -1 at zero-valued keys, the midpoint is 0.125 + 0.125 = 0.25 over an interval of 1, and
    // twice that, 0.5, over an interval of 2.
    const Case cases[] = {
        {"linear start", AnimationCurve::Linear(0, 0, 1, 10), 0.0f, 0.0f},
        {"linear quarter", AnimationCurve::Linear(0, 0, 1, 10), 0.25f, 2.5f},
        {"linear end", AnimationCurve::Linear(0, 0, 1, 10), 1.0f, 10.0f},
        {"linear clamped before", AnimationCurve::Linear(0, 0, 1, 10), -1.0f, 0.0f},
        {"linear clamped after", AnimationCurve::Linear(0, 0, 1, 10), 3.0f, 10.0f},
        {"linear offset span", AnimationCurve::Linear(2, 1, 4, -1), 3.0f, 0.0f},
        {"ease half", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.5f, 0.5f},
        {"ease quarter is smoothstep", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.25f, 0.15625f},
        {"constant", AnimationCurve::Constant(0, 1, 3), 0.7f, 3.0f},
        {"hermite tangents", AnimationCurve({Keyframe(0, 0, 0, 1), Keyframe(1, 0, -1, 0)}), 0.5f, 0.25f},
        {"hermite scaled by interval", AnimationCurve({Keyframe(0, 0, 0, 1), Keyframe(2, 0, -1, 0)}), 1.0f, 0.5f},
        {"step holds the left value", AnimationCurve({Keyframe(0, 0, 0, inf), Keyframe(1, 1, inf, 0)}), 0.99f, 0.0f},
        {"step reaches the right key", AnimationCurve({Keyframe(0, 0, 0, inf), Keyframe(1, 1, inf, 0)}), 1.0f, 1.0f},
        {"three keys middle segment",
         AnimationCurve({Keyframe(0, 0, 1, 1), Keyframe(1, 1, 1, 1), Keyframe(2, 2, 1, 1)}), 1.5f, 1.5f},
        {"single key", AnimationCurve({Keyframe(5, 7)}), -100.0f, 7.0f},
        {"no keys", AnimationCurve(), 1.0f, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.value, c.curve.Evaluate(c.time), 1e-5f) << c.name;
}

TEST_F(AnimationCurveTest, WrapModesRepeatTheKeySpan)
{
    struct Case
    {
        CurveWrapMode mode;
        float time;
        float value;
    };
    // The span is 2 long. Loop takes 5.5 to 5.5 - 4 = 1.5 and -0.5 to 1.5; PingPong has a period
    // of 4, so 2.5 runs back to 4 - 2.5 = 1.5 and -0.5 mirrors to 0.5.
    const Case cases[] = {
        {CurveWrapMode::Loop, 3.0f, 1.0f},      {CurveWrapMode::Loop, 5.5f, 1.5f},
        {CurveWrapMode::Loop, -0.5f, 1.5f},     {CurveWrapMode::PingPong, 2.5f, 1.5f},
        {CurveWrapMode::PingPong, 3.0f, 1.0f},  {CurveWrapMode::PingPong, 5.0f, 1.0f},
        {CurveWrapMode::PingPong, -0.5f, 0.5f}, {CurveWrapMode::Clamp, 7.0f, 2.0f},
        {CurveWrapMode::Clamp, -7.0f, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.value, Wrapped(c.mode, c.mode).Evaluate(c.time), 1e-5f)
            << static_cast<int>(c.mode) << " at " << c.time;
    // Each end has its own mode.
    AnimationCurve mixed = Wrapped(CurveWrapMode::Clamp, CurveWrapMode::Loop);
    EXPECT_NEAR(0.0f, mixed.Evaluate(-0.5f), 1e-5f);
    EXPECT_NEAR(0.5f, mixed.Evaluate(2.5f), 1e-5f);
}

TEST_F(AnimationCurveTest, WeightedHandlesAtAThirdMatchTheHermiteCurve)
{
    Keyframe a(0, 0, 0, 3);
    Keyframe b(1, 1, -2, 0);
    AnimationCurve plain({a, b});
    // Only the modes change; the weights stay as the constructor left them. With both handles a
    // third of the interval long, time is linear in the Bezier parameter, so the curve equals the
    // plain Hermite one.
    a.weightedMode = WeightedMode::Out;
    b.weightedMode = WeightedMode::In;
    AnimationCurve weighted({a, b});
    for (float t : {0.1f, 0.3f, 0.5f, 0.8f})
        EXPECT_NEAR(plain.Evaluate(t), weighted.Evaluate(t), 1e-4f) << t;
}

TEST_F(AnimationCurveTest, WeightedHandlesBendTheCurveAsAuthored)
{
    // A steep fall from 1 that levels out near 0.05: a short out handle and a long in handle.
    Keyframe first(0, 1, -23.125345f, -23.125345f);
    first.weightedMode = WeightedMode::Out;
    first.inWeight = 0.0f;
    // The handle ends at time 0.045 and value 1 - 23.125 * 0.0448, about -0.037, which pulls the
    // curve down almost at once.
    first.outWeight = 0.044847243f;
    Keyframe second(1, 0.05238037f, -0.033742767f, 0.021230679f);
    second.weightedMode = WeightedMode::In;
    second.inWeight = 0.5950712f;
    second.outWeight = 0.0f;
    AnimationCurve curve({first, second});
    EXPECT_NEAR(1.0f, curve.Evaluate(-1.0f), 1e-6f);
    EXPECT_NEAR(0.39477f, curve.Evaluate(0.1f), 1e-4f);
    EXPECT_NEAR(0.07421f, curve.Evaluate(0.5f), 1e-4f);
    EXPECT_NEAR(0.05480f, curve.Evaluate(0.9f), 1e-4f);
    EXPECT_NEAR(0.05238037f, curve.Evaluate(2.0f), 1e-6f);
}

TEST_F(AnimationCurveTest, KeysStaySortedAndLastKeyTimeFollowsThem)
{
    AnimationCurve curve({Keyframe(2, 0), Keyframe(0, 1)});
    EXPECT_EQ(0.0f, curve[0].time);
    EXPECT_EQ(2.0f, curve.LastKeyTime());
    EXPECT_EQ(1, curve.AddKey(1, 5));
    // A second key at an occupied time is refused with -1 and not stored, which is why the next
    // key lands at index 3 and not 4.
    EXPECT_EQ(-1, curve.AddKey(1, 6));
    EXPECT_EQ(3, curve.AddKey(4, 0));
    EXPECT_EQ(4.0f, curve.LastKeyTime());
    curve.RemoveKey(3);
    // An index out of range leaves the keys alone, so only the removal before it counts.
    curve.RemoveKey(17);
    EXPECT_EQ(3, curve.Length());
    EXPECT_EQ(0.0f, AnimationCurve().LastKeyTime());
}
