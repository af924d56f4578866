/*
 * Text from outside goes through RichTextEscape::Escape and then RichTextParser::Parse, and the
 * result must be styled by the allowed tags while other markup comes out as plain characters. Show
 * joins the two steps and boils the parsed characters down to values a table can state. The second
 * test hands the parser a noparse region directly, so it covers the parser's half without the
 * escape.
 */
#include "engine/ui/text/RichTextEscape.h"
#include "engine/ui/text/RichTextParser.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

using namespace Engine;

namespace
{
constexpr std::array<std::string_view, 2> Allowed = {"b", "color"};

struct Shown
{
    std::string Text;
    int Sprites = 0;
    bool AnyBold = false;
    bool AnyTinted = false;
};

Shown Show(std::string_view outside)
{
    Shown shown;
    for (const RichCharacter& c : RichTextParser::Parse(RichTextEscape::Escape(outside, Allowed), true, {}))
    {
        // A sprite adds to the count but nothing to Text, so a sprite tag that took effect would
        // fail both comparisons.
        if (c.Sprite >= 0)
            ++shown.Sprites;
        else
            RichTextParser::AppendUtf8(shown.Text, c.Code);
        shown.AnyBold |= c.Bold;
        shown.AnyTinted |= c.Tinted;
    }
    return shown;
}
} // namespace

TEST(RichTextEscapeTest, OtherMarkupIsShownAsWrittenWhileAllowedTagsStyle)
{
    struct Case
    {
        std::string_view Outside;
        std::string_view Displayed;
        bool Bold;
        bool Tinted;
    };
    // In `<<b>d</b>` the first `<` stays text and the tag after it still works, which leaves `<d`
    // with a bold d.
    const Case cases[] = {
        {"<b>Hi</b> <color=#FF0000>there</color>", "Hi there", true, true},
        {"<size=400>big</size>", "<size=400>big</size>", false, false},
        {"<sprite=3>", "<sprite=3>", false, false},
        {"<i>x</i>", "<i>x</i>", false, false},
        // The text cannot open or close the escape itself.
        {"</noparse><sprite=1>", "</noparse><sprite=1>", false, false},
        {"<noparse><size=9>a</size></noparse>", "<noparse><size=9>a</size></noparse>", false, false},
        {"a < b > c <<b>d</b>", "a < b > c <d", true, false},
        {"unclosed <color=#00FF00", "unclosed <color=#00FF00", false, false},
    };
    for (const Case& c : cases)
    {
        Shown shown = Show(c.Outside);
        EXPECT_EQ(shown.Text, c.Displayed) << c.Outside;
        EXPECT_EQ(shown.Sprites, 0) << c.Outside;
        EXPECT_EQ(shown.AnyBold, c.Bold) << c.Outside;
        EXPECT_EQ(shown.AnyTinted, c.Tinted) << c.Outside;
    }
}

TEST(RichTextEscapeTest, NoParseRegionKeepsTagsLiteralAndEndsAtItsClosingTag)
{
    std::vector<RichCharacter> parsed = RichTextParser::Parse("<noparse><b>a</b></noparse><b>b</b>", true, {});
    std::string shown;
    for (const RichCharacter& c : parsed)
        RichTextParser::AppendUtf8(shown, c.Code);
    EXPECT_EQ(shown, "<b>a</b>b");
    // Stops the test here on an empty result, as front() and back() need an element.
    ASSERT_FALSE(parsed.empty());
    EXPECT_FALSE(parsed.front().Bold);
    EXPECT_TRUE(parsed.back().Bold);
}
