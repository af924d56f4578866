/*
 * Labels are built on a canvas and judged by what comes out of them: characters, line layout,
 * chosen font size, mesh indices and vertex colours. Markup is tested on RichTextParser alone
 * first, then through Text, where tags turn into styled characters, characters into positioned
 * lines, and lines into a mesh. Several tests change a setting and ask the same label again, so
 * they also depend on Text taking up the change at the next query. The font test needs no canvas
 * and loads real font files.
 */
#include "engine/ui/UiTestSupport.h"

#include "engine/core/Log.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiTexture.h"
#include "engine/ui/text/Font.h"
#include "engine/ui/text/RichTextParser.h"
#include "engine/ui/text/Text.h"

#include <string>

using namespace Engine;

namespace
{
class TextTest : public TestSupport::UiFixture
{
protected:
    Canvas* Root = &MakeCanvas();

    // The anchors coincide at the centre, so `size` is the label's real size whatever the canvas
    // measures, and with a centred pivot the label's own coordinates run from minus half to plus
    // half of it.
    Text& MakeText(const std::string& content, Vector2 size, float fontSize = 20.0f)
    {
        RectTransform& rect = MakeRect(*Root, "Label", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, size);
        auto* text = rect.GetGameObject().AddComponent<Text>();
        text->SetFontSize(fontSize);
        text->SetText(content);
        return *text;
    }

    static std::string Displayed(Text& text)
    {
        std::string out;
        for (const TextCharacterInfo& c : text.GetLayout().Characters)
            RichTextParser::AppendUtf8(out, c.Character);
        return out;
    }
};
} // namespace

TEST_F(TextTest, RichTextTagsStyleCharactersAndMalformedTagsStayLiteral)
{
    RichTextStyle base{Color(1, 1, 1, 0.5f), 20.0f, false, false};
    // The markup leaves six characters, a to f, at indices 0 to 5. Sizes nest: `50%` is taken of
    // the enclosing 40, giving e 20, where half of the base size would be 10. After both closing
    // tags f is back at the base 20.
    auto chars =
        RichTextParser::Parse("a<color=#FF000080>b<b>c</b></color><size=40>d<size=50%>e</size></size><i>f", true, base);
    ASSERT_EQ(chars.size(), 6u);
    EXPECT_FALSE(chars[0].Tinted);
    EXPECT_TRUE(chars[1].Tinted);
    EXPECT_NEAR(chars[1].Tint.r, 1.0f, 1e-6f);
    EXPECT_NEAR(chars[1].Tint.a, 128.0f / 255.0f, 1e-6f);
    EXPECT_TRUE(chars[2].Bold && chars[2].Tinted);
    EXPECT_FALSE(chars[3].Bold || chars[3].Tinted);
    EXPECT_EQ(chars[3].Size, 40.0f);
    EXPECT_EQ(chars[4].Size, 20.0f);
    EXPECT_EQ(chars[5].Size, 20.0f);
    EXPECT_TRUE(chars[5].Italic);
    // SourceIndex counts from zero in the string with its tags: f follows 73 characters, of which
    // only five are shown ones.
    EXPECT_EQ(chars[5].SourceIndex, 73);

    struct Case
    {
        const char* Source;
        const char* Shown;
    };
    const Case cases[] = {
        {"<color=red>x</color>", "<color=red>x"}, // only hex colours; the stray close is dropped
        {"<color=#GG0000>x", "<color=#GG0000>x"}, // not hex
        {"a < b > c", "a < b > c"},               // not a tag
        {"<size=>x", "<size=>x"},                 // no value
        {"<b=1>x", "<b=1>x"},                     // b takes none
        {"</i>plain", "plain"},                   // unmatched closing tags are swallowed
        {"<sprite=1>!", "\xEF\xBF\xBC!"},         // one placeholder character
        {"<sprite=x>", "<sprite=x>"},
        {"caf\xC3\xA9 \xFF", "caf\xC3\xA9 \xEF\xBF\xBD"}, // UTF-8 in, a broken byte shows as U+FFFD
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Source);
        std::string shown;
        for (const RichCharacter& ch : RichTextParser::Parse(c.Source, true, base))
            RichTextParser::AppendUtf8(shown, ch.Code);
        EXPECT_EQ(shown, c.Shown);
    }
    // With rich text off every tag is text.
    EXPECT_EQ(RichTextParser::Parse("<b>x</b>", false, base).size(), 8u);
}

TEST_F(TextTest, WrapsAtWordsBreaksLongWordsAndAligns)
{
    Text& text = MakeText("one two three four five six seven\nabcdefghijklmnopqrstuvwxyz", {150, 400});
    const TextLayout& layout = text.GetLayout();
    ASSERT_GE(layout.Lines.size(), 5u);
    const Rect rect = text.GetRectTransform().GetRect();
    for (const TextLineInfo& line : layout.Lines)
    {
        EXPECT_LE(line.Width, rect.width + 0.01f);
        ASSERT_GT(line.CharacterCount, 0);
        // Left aligned: every line starts at the left edge.
        EXPECT_NEAR(layout.Characters[static_cast<size_t>(line.FirstCharacter)].Origin.x, rect.XMin(), 1e-3f);
    }
    // No word of the first sentence is split: its lines end after a space or at the line break.
    int lineBreak = 0;
    while (layout.Characters[static_cast<size_t>(lineBreak)].Character != U'\n')
        ++lineBreak;
    for (const TextLineInfo& line : layout.Lines)
    {
        // Lines past the break hold pieces of the alphabet, which is too long for one line and may
        // end on any letter.
        if (line.FirstCharacter > lineBreak)
            break;
        char32_t last = layout.Characters[static_cast<size_t>(line.FirstCharacter + line.CharacterCount - 1)].Character;
        EXPECT_TRUE(last == U' ' || last == U'\n');
    }
    // Baselines step down by whole lines.
    for (size_t i = 1; i < layout.Lines.size(); ++i)
        EXPECT_LT(layout.Lines[i].Baseline, layout.Lines[i - 1].Baseline);
    EXPECT_LE(layout.Lines.front().Baseline + layout.Lines.front().Ascender, rect.YMax() + 1e-3f);

    // The layout is asked for again after each setter, with no frame in between, so GetLayout must
    // itself take up the new setting.
    text.SetAlignment(TextAnchor::UpperRight);
    for (const TextLineInfo& line : text.GetLayout().Lines)
    {
        const TextCharacterInfo& first = text.GetLayout().Characters[static_cast<size_t>(line.FirstCharacter)];
        EXPECT_NEAR(first.Origin.x + line.Width, rect.XMax(), 1e-3f);
    }
    text.SetAlignment(TextAnchor::LowerCenter);
    const TextLineInfo& lastLine = text.GetLayout().Lines.back();
    // Descender is added, not subtracted: it is negative, reaching below the baseline with y
    // pointing up.
    EXPECT_NEAR(lastLine.Baseline + lastLine.Descender, rect.YMin(), 1e-3f);

    // Without wrapping everything before the line break is one line.
    text.SetHorizontalOverflow(HorizontalWrapMode::Overflow);
    EXPECT_EQ(text.GetLayout().Lines.size(), 2u);
    EXPECT_GT(text.GetLayout().Lines[0].Width, rect.width);
}

TEST_F(TextTest, AutoSizePicksTheLargestSizeThatFits)
{
    Text& text = MakeText("Quest complete!", {200, 60});
    text.SetResizeTextForBestFit(true);
    text.SetResizeTextSizes(10, 72);
    float chosen = text.FontSizeUsed();
    // Strictly inside 10 to 72, so the size came from the fit and not from either bound.
    EXPECT_GT(chosen, 10.0f);
    EXPECT_LT(chosen, 72.0f);
    const TextLayout& layout = text.GetLayout();
    EXPECT_LE(layout.Extent.x, 200.0f + 0.01f);
    EXPECT_LE(layout.Extent.y, 60.0f + 0.01f);
    // One size up no longer fits.
    text.SetResizeTextForBestFit(false);
    // With best fit off this size is used as given. Failing at one more, in width or height, puts
    // the choice within one unit of the largest size that fits.
    text.SetFontSize(chosen + 1.0f);
    const TextLayout& bigger = text.GetLayout();
    EXPECT_TRUE(bigger.Extent.x > 200.0f || bigger.Extent.y > 60.0f);

    // A box nothing fits in falls back to the minimum.
    text.SetResizeTextForBestFit(true);
    text.GetRectTransform().SetSizeDelta({5, 5});
    // The range set earlier still applies, so 10 is used even though the text overflows a 5 by 5
    // box.
    EXPECT_EQ(text.FontSizeUsed(), 10.0f);
}

TEST_F(TextTest, TypewriterRevealDrawsOnlyTheFirstCharactersAndKeepsTheLayout)
{
    Text& text = MakeText("<color=#00FF00>Hi</color> you", {300, 50});
    EXPECT_EQ(Displayed(text), "Hi you");
    EXPECT_EQ(text.CharacterCount(), 6);
    EXPECT_EQ(text.CharacterAt(2).Character, U' ');
    EXPECT_FALSE(text.CharacterAt(2).IsVisible);
    EXPECT_EQ(text.CharacterAt(3).Character, U'y');
    {
        LogCapture capture;
        // Six characters have indices 0 to 5, so 6 is the first one past the end: it yields a zero
        // character and a log entry. The capture must exist before the call to record it.
        EXPECT_EQ(text.CharacterAt(6).Character, U'\0');
        EXPECT_TRUE(capture.Contains("[Text] Character 6"));
    }

    Ui.ForceUpdateCanvases();
    Vector2 youOrigin = text.CharacterAt(3).Origin;
    // One quad of six indices for each visible character: the space counts as a character but
    // draws nothing, so `Hi you` gives 5 quads.
    EXPECT_EQ(text.UpdateMesh(1.0f).IndexCount(), 5 * 6);
    // The limit counts the space too: three characters are H, i and the space, hence two quads.
    text.SetMaxVisibleCharacters(3);
    EXPECT_EQ(text.UpdateMesh(1.0f).IndexCount(), 2 * 6);
    EXPECT_EQ(text.CharacterAt(3).Origin, youOrigin);
    // The tagged characters are green, the rest take the label's colour.
    text.SetMaxVisibleCharacters(-1);
    text.SetColor(Color(1, 0, 0, 1));
    const UiMesh& mesh = text.UpdateMesh(1.0f);
    EXPECT_EQ(mesh.Vertices().front().Tint, (Color32{0, 255, 0, 255}));
    EXPECT_EQ(mesh.Vertices().back().Tint, (Color32{255, 0, 0, 255}));
}

TEST_F(TextTest, InlineSpritesDrawWithTheirOwnTexture)
{
    Text& text = MakeText("<sprite=0> x <sprite=5>", {300, 50});
    auto texture = std::make_shared<UiTexture>(8, 8);
    text.SetSprites({std::make_shared<Sprite>(texture)});
    Ui.ForceUpdateCanvases();
    // Sections follow the text: the sprite's quad first, then the x from the main texture. The
    // spaces add no indices.
    std::vector<UiMesh::Section> sections = text.UpdateMesh(1.0f).Sections();
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_FALSE(sections[0].UseMainTexture);
    EXPECT_EQ(sections[0].Texture, texture);
    EXPECT_EQ(sections[0].IndexCount, 6u);
    // The missing sprite 5 keeps its place but draws nothing.
    EXPECT_EQ(text.CharacterCount(), 5);
    EXPECT_GT(text.CharacterAt(4).Advance, 0.0f);
    EXPECT_TRUE(sections[1].UseMainTexture);
    EXPECT_EQ(sections[1].IndexCount, 6u);
}

TEST_F(TextTest, PreferredSizeMatchesTheLaidOutText)
{
    Text& text = MakeText("Settings", {10, 10});
    // The box is only 10 wide, so a result above 40 shows that the preferred width is not held to
    // the box.
    float width = text.PreferredWidth();
    EXPECT_GT(width, 40.0f);
    text.SetHorizontalOverflow(HorizontalWrapMode::Overflow);
    EXPECT_NEAR(text.GetLayout().Extent.x, width, 1e-3f);
    // Bold is wider.
    text.SetFontStyle(FontStyle::Bold);
    EXPECT_GT(text.PreferredWidth(), width);
}

// The game's fonts draw the scripts DejaVu lacks (Chinese, Japanese, Korean) from their fallback face, in every
// style, and a fallback that cannot be read leaves the font working with boxes for those characters.
TEST(FontFallbackTest, CharactersTheFacesLackComeFromTheFallbackFace)
{
    // DejaVu Sans has no glyph for this character, so finding it proves the fallback was used.
    const char32_t han = U'\u4E2D';
    std::string error;
    auto withFallback = Font::FromJson(nlohmann::json::parse(R"({"regular": "DejaVuSans.ttf",
        "fallbackDirectory": "/usr/share/fonts/truetype/droid", "fallback": "DroidSansFallbackFull.ttf"})"),
                                       error);
    ASSERT_NE(withFallback, nullptr) << error;
    EXPECT_TRUE(withFallback->HasCharacter(han));
    GlyphMetrics regular = withFallback->GetGlyph(han, 24, false, false);
    GlyphMetrics bold = withFallback->GetGlyph(han, 24, true, false);
    EXPECT_TRUE(regular.Found);
    EXPECT_GT(regular.Width, 8);
    EXPECT_TRUE(bold.Found);
    EXPECT_GT(bold.Advance, regular.Advance); // emboldened, as the face has no bold of its own
    EXPECT_TRUE(withFallback->GetGlyph(U'A', 24, false, false).Found);

    auto plain = Font::FromJson(nlohmann::json::parse(R"({"regular": "DejaVuSans.ttf"})"), error);
    ASSERT_NE(plain, nullptr) << error;
    EXPECT_FALSE(plain->HasCharacter(han));
    EXPECT_FALSE(plain->GetGlyph(han, 24, false, false).Found);

    // Created before loading, because the complaint about the fallback is logged inside FromJson.
    // The missing file costs only its glyphs: a font still comes back.
    LogCapture capture;
    auto unreadable = Font::FromJson(
        nlohmann::json::parse(R"({"regular": "DejaVuSans.ttf", "fallback": "NoSuchFallback.ttf"})"), error);
    ASSERT_NE(unreadable, nullptr);
    EXPECT_TRUE(capture.Contains("NoSuchFallback.ttf' is missing or not a font"));
    EXPECT_FALSE(unreadable->GetGlyph(han, 24, false, false).Found);
    EXPECT_TRUE(unreadable->GetGlyph(U'A', 24, false, false).Found);

    const std::pair<const char*, const char*> refused[] = {
        {R"({"regular": "DejaVuSans.ttf", "fallback": "../../../etc/passwd"})", "plain font file name"},
        {R"({"regular": "DejaVuSans.ttf", "fallback": "x.ttf", "fallbackDirectory": "/etc"})",
         "under /usr/share/fonts"},
    };
    // These are refused outright, with null and a reason in `error`, unlike the missing file
    // above: one fallback name carries a path, the other comes with a directory outside the font
    // folder.
    for (const auto& [data, reason] : refused)
    {
        SCOPED_TRACE(data);
        EXPECT_EQ(Font::FromJson(nlohmann::json::parse(data), error), nullptr);
        EXPECT_NE(error.find(reason), std::string::npos) << error;
    }
}
