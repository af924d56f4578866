/*
 * Checks lower-casing of UTF-8 text through a table of byte strings, including letters whose lower
 * case has another length and bytes that must pass through unchanged.
 */
#include "engine/core/string/InvariantCase.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

TEST(InvariantCase, LowersLatinGreekAndCyrillicCapitalsAndKeepsEverythingElse)
{
    struct Case
    {
        const char* In;
        const char* Out;
    };
    for (const Case& c : std::vector<Case>{{"ISTANBUL", "istanbul"},
                                           {"\xC4\xB0", "i"},                                        // dotted capital I
                                           {"\xC3\x84\xC3\x96\xC3\x9C", "\xC3\xA4\xC3\xB6\xC3\xBC"}, // ÄÖÜ
                                           {"\xC3\x97", "\xC3\x97"},                                 // × is no letter
                                           {"\xC5\xB8", "\xC3\xBF"},                                 // Ÿ
                                           {"\xCE\xA9", "\xCF\x89"},                                 // Ω
                                           {"\xD0\x96\xD0\x81", "\xD0\xB6\xD1\x91"},                 // ЖЁ
                                           {"\xE2\x82\xAC x", "\xE2\x82\xAC x"},                     // € kept
                                           {"\xFF\xC3", "\xFF\xC3"}})                                // not UTF-8: kept
        EXPECT_EQ(Engine::InvariantCase::ToLower(c.In), c.Out) << c.In;
}

} // namespace
