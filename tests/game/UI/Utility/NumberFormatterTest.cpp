/*
 * Checks the short text made from an integer: suffix, rounding to one decimal, sign, and the
 * decimal separator taken from the global locale at call time.
 */
#include "UI/Utility/NumberFormatter.h"

#include <gtest/gtest.h>

#include <limits>
#include <locale>
#include <string>

TEST(NumberFormatterTest, ShortFormsRoundOnTheSinglePrecisionQuotient)
{
    struct Case
    {
        int32_t value;
        const char* text;
    };
    // The suffix is settled before rounding, so 999950 becomes 1000k and not 1M. The last case is
    // the one value whose negation does not fit in int32_t.
    for (const Case& c :
         {Case{0, "0"}, Case{999, "999"}, Case{-999, "-999"}, Case{1000, "1k"}, Case{-1000, "-1k"}, Case{1050, "1.1k"},
          Case{1949, "1.9k"}, Case{1950, "2k"}, Case{12345, "12.3k"}, Case{-1500, "-1.5k"}, Case{999949, "999.9k"},
          Case{999950, "1000k"}, Case{999999, "1000k"}, Case{1000000, "1M"}, Case{2500000, "2.5M"}, Case{5000000, "5M"},
          Case{std::numeric_limits<int32_t>::max(), "2.1B"}, Case{std::numeric_limits<int32_t>::min(), "-2.1B"}})
    {
        EXPECT_EQ(NumberFormatter::ToPostfix(c.value), c.text) << c.value;
    }
}

namespace
{
struct CommaDecimals : std::numpunct<char>
{
    char do_decimal_point() const override { return ','; }
};
} // namespace

TEST(NumberFormatterTest, TheDecimalSeparatorFollowsTheCurrentLocale)
{
    // The new locale owns the facet, so nothing deletes it here. The old locale goes back before
    // the checks, so a failed one cannot leave commas behind.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
    const std::string decimal = NumberFormatter::ToPostfix(12345);
    const std::string whole = NumberFormatter::ToPostfix(5000000);
    std::locale::global(previous);
    EXPECT_EQ(decimal, "12,3k");
    EXPECT_EQ(whole, "5M");
    EXPECT_EQ(NumberFormatter::ToPostfix(12345), "12.3k");
}
