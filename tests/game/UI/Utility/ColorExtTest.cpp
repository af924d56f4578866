/*
 * Pins down how float colours become hex text, with and without alpha, and how two colours are
 * averaged or one has its alpha replaced.
 */
#include "UI/Utility/ColorExt.h"

#include <gtest/gtest.h>

using _Sources::Scripts::UI::Utility::ColorExt;
using Engine::Color;

TEST(ColorExtTest, HexTextsAndAverages)
{
    struct Case
    {
        Color Value;
        const char* Hex;
        const char* HexAlpha;
    };
    // Each channel is scaled by 255 and rounded: 0.5 gives 127.5, so 80, and 0.002 gives 0.51, so
    // 01.
    const Case cases[] = {
        {{1, 0, 0, 1}, "FF0000", "FF0000FF"},
        {{0.5f, 0.25f, 1.5f, 0}, "8040FF", "8040FF00"}, // rounded, clamped
        {{-1, 0.999f, 0.002f, 0.5f}, "00FF01", "00FF0180"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(ColorExt::ToHex(c.Value), c.Hex);
        EXPECT_EQ(ColorExt::ToHexAlpha(c.Value), c.HexAlpha);
    }
    EXPECT_EQ(ColorExt::Average(Color::Black(), Color::White()), Color(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(ColorExt::SetA(Color::Red(), 0.25f), Color(1, 0, 0, 0.25f));
}
