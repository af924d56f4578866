/*
 * Checks colour and alpha lookup in a gradient whose colour keys and alpha keys sit at different
 * times, so each track has to be searched on its own.
 */
#include "engine/math/Gradient.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace
{
class GradientTest : public ::testing::Test
{
protected:
    // Red at 0.2, blue at 0.6; alpha 0 at 0 rising to 1 at 1.
    Gradient Make(GradientMode mode)
    {
        Gradient g;
        // The colour keys go in out of time order; the expected values hold only if they are
        // sorted.
        g.SetKeys({{Color::Blue(), 0.6f}, {Color::Red(), 0.2f}}, {{0.0f, 0.0f}, {1.0f, 1.0f}});
        g.SetMode(mode);
        return g;
    }
};

void ExpectColor(const Color& expected, const Color& actual)
{
    EXPECT_NEAR(expected.r, actual.r, 1e-5f);
    EXPECT_NEAR(expected.g, actual.g, 1e-5f);
    EXPECT_NEAR(expected.b, actual.b, 1e-5f);
    EXPECT_NEAR(expected.a, actual.a, 1e-5f);
}
} // namespace

TEST_F(GradientTest, BlendMixesNeighbouringKeysAndHoldsTheEnds)
{
    Gradient g = Make(GradientMode::Blend);
    ExpectColor({1, 0, 0, 0}, g.Evaluate(0.0f));
    ExpectColor({1, 0, 0, 0.2f}, g.Evaluate(0.2f));
    // Time 0.4 is halfway from red at 0.2 to blue at 0.6, while alpha follows its own keys to 0.4.
    ExpectColor({0.5f, 0, 0.5f, 0.4f}, g.Evaluate(0.4f));
    ExpectColor({0, 0, 1, 0.8f}, g.Evaluate(0.8f));
    ExpectColor({0, 0, 1, 1}, g.Evaluate(1.5f));
}

TEST_F(GradientTest, FixedTakesTheNextKeysValue)
{
    Gradient g = Make(GradientMode::Fixed);
    ExpectColor({1, 0, 0, 0}, g.Evaluate(0.0f));
    // The next alpha key is the one at 1, so alpha jumps to 1 just after time 0.
    ExpectColor({1, 0, 0, 1}, g.Evaluate(0.1f));
    ExpectColor({1, 0, 0, 1}, g.Evaluate(0.2f));
    ExpectColor({0, 0, 1, 1}, g.Evaluate(0.21f));
    ExpectColor({0, 0, 1, 1}, g.Evaluate(0.9f));
}

TEST_F(GradientTest, DefaultIsOpaqueWhite)
{
    ExpectColor(Color::White(), Gradient().Evaluate(0.3f));
}
