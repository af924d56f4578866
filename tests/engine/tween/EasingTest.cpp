/*
 * Checks Easing::Evaluate against properties that every listed curve shares and against values
 * worked out by hand. Loops over one list of eases cover the end points and the clamping outside
 * [0, 1], while a table of single points tells the curves apart. A last test passes the optional
 * overshoot argument, which the other tests leave at its default.
 */
#include "engine/tween/Easing.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Engine;

namespace
{

struct EaseCase
{
    Ease ease;
    float t;
    float expected;
};

// The loops below reach only what is listed here, so a new ease has to be added by hand to be
// covered.
constexpr Ease AllEases[] = {
    Ease::Linear,      Ease::InSine,    Ease::OutSine,    Ease::InOutSine,    Ease::InQuad,   Ease::OutQuad,
    Ease::InOutQuad,   Ease::InCubic,   Ease::OutCubic,   Ease::InOutCubic,   Ease::InQuart,  Ease::OutQuart,
    Ease::InOutQuart,  Ease::InQuint,   Ease::OutQuint,   Ease::InOutQuint,   Ease::InExpo,   Ease::OutExpo,
    Ease::InOutExpo,   Ease::InCirc,    Ease::OutCirc,    Ease::InOutCirc,    Ease::InBack,   Ease::OutBack,
    Ease::InOutBack,   Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, Ease::InBounce, Ease::OutBounce,
    Ease::InOutBounce,
};

} // namespace

TEST(EasingTest, EveryEaseStartsAtZeroAndEndsAtOne)
{
    for (Ease ease : AllEases)
    {
        EXPECT_NEAR(Easing::Evaluate(ease, 0.0f), 0.0f, 1e-5f) << static_cast<int>(ease);
        EXPECT_NEAR(Easing::Evaluate(ease, 1.0f), 1.0f, 1e-5f) << static_cast<int>(ease);
    }
}

TEST(EasingTest, MidpointsMatchTheCurves)
{
    // InOut curves are sampled at 0.25 or 0.75, because at 0.5 their symmetry gives 0.5 whatever
    // the curve. InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125, and at 0.75 it mirrors to 0.875. In
    // and Out partners add up to 1 at 0.5, as with bounce: 0.234375 + 0.765625.
    const EaseCase cases[] = {
        {Ease::Linear, 0.5f, 0.5f},
        {Ease::InSine, 0.5f, 1.0f - std::cos(0.25f * 3.14159265f)},
        {Ease::OutSine, 0.5f, std::sin(0.25f * 3.14159265f)},
        {Ease::InOutSine, 0.25f, 0.5f * (1.0f - std::cos(0.25f * 3.14159265f))},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuint, 0.5f, 1.0f - 0.03125f},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InCirc, 0.5f, 1.0f - std::sqrt(0.75f)},
        {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::OutElastic, 0.5f, 1.015625f},
        {Ease::InElastic, 0.5f, -0.015625f},
    };
    for (const EaseCase& c : cases)
        EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, 1e-4f) << static_cast<int>(c.ease) << " at " << c.t;
}

// Tweens overshoot their normalised time by up to a frame, and Expo, Back and Elastic run away outside
// [0, 1]; each curve must hold its end values there.
TEST(EasingTest, TimeOutsideZeroToOneIsClampedForEveryEase)
{
    for (Ease ease : AllEases)
    {
        // The reference is the curve's own value at 0, not a literal 0, since the end point test
        // allows a difference of 1e-5 there.
        for (float before : {-0.001f, -1.0f, -50.0f})
            EXPECT_FLOAT_EQ(Easing::Evaluate(ease, before), Easing::Evaluate(ease, 0.0f)) << static_cast<int>(ease);
        for (float after : {1.001f, 2.0f, 50.0f})
            EXPECT_FLOAT_EQ(Easing::Evaluate(ease, after), Easing::Evaluate(ease, 1.0f)) << static_cast<int>(ease);
    }
}

TEST(EasingTest, BackOvershootParameterChangesTheCurve)
{
    // No overshoot turns OutBack into a plain cubic out.
    EXPECT_NEAR(Easing::Evaluate(Ease::OutBack, 0.5f, 0.0f, 0.0f), 0.875f, 1e-5f);
    // At 0.7 an overshoot of 3 gives 1 - 4 * 0.027 + 3 * 0.09 = 1.162, against about 1.080 for the
    // default.
    EXPECT_GT(Easing::Evaluate(Ease::OutBack, 0.7f, 3.0f, 0.0f), Easing::Evaluate(Ease::OutBack, 0.7f));
}
