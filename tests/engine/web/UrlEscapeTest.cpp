/*
 * Checks that percent-encoding leaves only letters, digits and -._~ alone, and works byte by byte,
 * so a two-byte UTF-8 character becomes two escapes.
 */
#include "engine/web/UrlEscape.h"

#include <gtest/gtest.h>

namespace
{

TEST(UrlEscapeTest, OnlyUnreservedCharactersStayAsTheyAre)
{
    const std::pair<std::string, std::string> cases[] = {
        {"abcXYZ019-._~", "abcXYZ019-._~"},     {"a b", "a%20b"},       {"1&device_id=evil", "1%26device_id%3Devil"},
        {"../../x?y#z", "..%2F..%2Fx%3Fy%23z"}, {"\xC3\xA9", "%C3%A9"}, {"", ""},
    };
    for (const auto& [text, escaped] : cases)
        EXPECT_EQ(Engine::UrlEscape::Component(text), escaped) << text;
}

} // namespace
