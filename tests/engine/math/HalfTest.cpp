// Half-precision packing of known values: exact values, rounding to nearest with ties to even,
// overflow to infinity, subnormals, NaN; and the way back.
#include "engine/math/Half.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using Engine::Half;

TEST(HalfTest, PacksKnownValues)
{
    struct Case
    {
        float value;
        uint16_t bits;
    };
    const Case cases[] = {
        {0.0f, 0x0000},
        {-0.0f, 0x8000},
        {1.0f, 0x3c00},
        {-2.0f, 0xc000},
        {0.5f, 0x3800},
        {65504.0f, 0x7bff}, // largest half
        {65519.0f, 0x7bff}, // still rounds down
        {65520.0f, 0x7c00}, // rounds up to infinity
        {1e6f, 0x7c00},
        {6.103515625e-05f, 0x0400},      // smallest normal
        {5.9604645e-08f, 0x0001},        // smallest subnormal
        {2.9802322e-08f, 0x0000},        // half of it: a tie, to even (zero)
        {8.940697e-08f, 0x0002},         // 1.5 subnormal steps: a tie, to even (2)
        {1.0f + 1.0f / 2048.0f, 0x3c00}, // tie between 1 and the next half: to even
        {1.0f + 3.0f / 2048.0f, 0x3c02}, // tie between 1+1/1024 and 1+2/1024: to even
        {1.0f + 1.5f / 2048.0f, 0x3c01}, // above the tie: up
        {0.333333f, 0x3555},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Half::FromFloat(c.value), c.bits) << c.value;
    EXPECT_EQ(Half::FromFloat(-std::numeric_limits<float>::infinity()), 0xfc00);
    const uint16_t nan = Half::FromFloat(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(nan & 0x7c00, 0x7c00);
    EXPECT_NE(nan & 0x03ff, 0);
}

TEST(HalfTest, UnpacksWhatItPacks)
{
    for (float v : {0.0f, 1.0f, -3.5f, 0.1f, 1024.25f, 6.1e-05f, 3e-07f, 65504.0f})
    {
        const float back = Half::ToFloat(Half::FromFloat(v));
        EXPECT_NEAR(back, v, std::abs(v) / 1024.0f + 6e-8f) << v;
        EXPECT_EQ(Half::FromFloat(back), Half::FromFloat(v)) << v;
    }
    EXPECT_TRUE(std::isinf(Half::ToFloat(0x7c00)));
    EXPECT_TRUE(std::isnan(Half::ToFloat(0x7e00)));
}
