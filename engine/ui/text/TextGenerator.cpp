/*
 * Turns text into positioned characters and lines, then into textured quads. Layout does the work
 * in stages: parse the tags, fetch a glyph and advance for each character, break into lines, stack
 * the baselines downwards from 0, and finally shift everything into the rectangle. Generate wraps
 * it with the auto size search and a repeat when the font atlas was wiped midway, and
 * PreferredSize runs it only for its extent. BuildMesh needs a layout whose atlas generation is
 * still current, since glyphs carry atlas coordinates. Metrics come from the font in pixels and
 * are divided by the scale to give UI units.
 */
#include "engine/ui/text/TextGenerator.h"

#include "engine/ui/Sprite.h"
#include "engine/ui/UiMesh.h"
#include "engine/ui/UiTexture.h"
#include "engine/ui/text/RichTextParser.h"

#include <algorithm>
#include <cmath>

namespace Engine
{

namespace
{
// Tolerance in UI units, so rounding in summed advances doesn't wrap, reject or truncate text that
// fits exactly.
constexpr float kFitSlack = 0.001f;

// Decides three things in Layout: where a line may break, what counts as trailing space in a
// line's width, and which characters draw nothing.
bool IsSpace(char32_t c)
{
    return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == U'\u00A0' || c == U'\u3000';
}

// Rounds to whole pixels and never goes below 1: size 14 at scale 1.5 gives 21, and size 0.2 at
// scale 1 gives 1.
int PixelSize(float size, float scale)
{
    return std::max(1, static_cast<int>(std::lround(size * scale)));
}
} // namespace

// Characters keep their index from the parser throughout, so Characters[i] is the i-th displayed
// character, white space and line breaks included. Without a font the result has no characters or
// lines.
TextLayout TextGenerator::Layout(std::string_view text, const TextSettings& settings, float fontSize, const Rect& rect,
                                 bool wrap)
{
    TextLayout layout;
    layout.FontSize = fontSize;
    Font* font = settings.TextFont;
    if (font == nullptr)
        return layout;
    const float scale = settings.Scale > 0.0f ? settings.Scale : 1.0f;
    RichTextStyle base{settings.Tint, fontSize, settings.Bold, settings.Italic};
    std::vector<RichCharacter> rich = RichTextParser::Parse(text, settings.RichText, base);

    // Advances and glyphs.
    auto& chars = layout.Characters;
    chars.resize(rich.size());
    for (size_t i = 0; i < rich.size(); ++i)
    {
        const RichCharacter& r = rich[i];
        TextCharacterInfo& c = chars[i];
        c.Character = r.Code;
        c.Sprite = r.Sprite;
        c.SourceIndex = r.SourceIndex;
        c.Tint = r.Tint;
        c.Tinted = r.Tinted;
        c.Size = r.Size;
        int px = PixelSize(r.Size, scale);
        if (r.Sprite >= 0)
        {
            // A sprite stands on the baseline and is as tall as the ascender at its text size; its
            // width follows the sprite's aspect ratio. A missing sprite or one of zero height
            // takes a square.
            float height = font->GetLineMetrics(px).Ascender / scale;
            float aspect = 1.0f;
            if (r.Sprite < static_cast<int>(settings.Sprites.size()) && settings.Sprites[static_cast<size_t>(r.Sprite)])
            {
                const Rect& spriteRect = settings.Sprites[static_cast<size_t>(r.Sprite)]->GetRect();
                if (spriteRect.height > 0.0f)
                    aspect = spriteRect.width / spriteRect.height;
            }
            c.Advance = height * aspect;
            c.Min = Vector2(0.0f, 0.0f);
            c.Max = Vector2(c.Advance, height);
            c.IsVisible = true;
        }
        else if (r.Code == U'\n' || r.Code == U'\r')
            c.Advance = 0.0f;
        else
        {
            // A tab is measured as a space and advances four times as far.
            char32_t code = r.Code == U'\t' ? U' ' : r.Code;
            c.Glyph = font->GetGlyph(code, px, r.Bold, r.Italic);
            c.Advance = c.Glyph.Advance / scale * (r.Code == U'\t' ? 4.0f : 1.0f);
            c.IsVisible = !IsSpace(r.Code) && c.Glyph.Width > 0;
            // Corners are relative to the pen position, y up. With scale 1, BearingY 10 and Height
            // 13, the quad runs from -3, below the baseline, to 10.
            c.Min = Vector2(c.Glyph.BearingX, c.Glyph.BearingY - static_cast<float>(c.Glyph.Height)) / scale;
            c.Max = c.Min + Vector2(static_cast<float>(c.Glyph.Width), static_cast<float>(c.Glyph.Height)) / scale;
        }
    }

    // Line breaks.
    const float width = rect.width;
    const int n = static_cast<int>(chars.size());
    std::vector<std::pair<int, int>> ranges;
    int lineStart = 0;
    while (lineStart < n)
    {
        float x = 0.0f;
        int lastSpace = -1;
        int lineEnd = n;
        for (int j = lineStart; j < n; ++j)
        {
            const TextCharacterInfo& c = chars[static_cast<size_t>(j)];
            if (c.Character == U'\n')
            {
                // The line break belongs to the line it ends, so the ranges cover every character
                // without gaps.
                lineEnd = j + 1;
                break;
            }
            bool space = c.Sprite < 0 && IsSpace(c.Character);
            // White space never triggers a wrap; it may hang past the edge. Requiring j >
            // lineStart leaves at least one character on each line, so the outer loop always
            // advances even in a rectangle of zero width.
            if (wrap && j > lineStart && !space && x + c.Advance > width + kFitSlack)
            {
                // Breaks after the last space, or before this character when the line has none.
                // With width 50 and advances of 10, "hello world" overflows at the w (60 + 10),
                // the last space is at 5, and the next line starts at 6.
                lineEnd = lastSpace >= lineStart ? lastSpace + 1 : j;
                break;
            }
            if (space)
                lastSpace = j;
            x += c.Advance;
        }
        ranges.emplace_back(lineStart, lineEnd);
        lineStart = lineEnd;
    }
    // Empty text and text ending in a line break get one more, empty line, so they still have its
    // height.
    if (n == 0 || chars.back().Character == U'\n')
        ranges.emplace_back(n, n);

    // Line metrics and pen positions (baselines relative to the block's top at 0).
    FontLineMetrics baseMetrics = font->GetLineMetrics(PixelSize(fontSize, scale), settings.Bold, settings.Italic);
    float baseline = 0.0f;
    float blockBottom = 0.0f;
    for (size_t li = 0; li < ranges.size(); ++li)
    {
        auto [first, end] = ranges[li];
        TextLineInfo line;
        line.FirstCharacter = first;
        line.CharacterCount = end - first;
        float ascender = 0.0f, descender = 0.0f, height = 0.0f;
        for (int j = first; j < end; ++j)
        {
            const TextCharacterInfo& c = chars[static_cast<size_t>(j)];
            FontLineMetrics m = font->GetLineMetrics(PixelSize(c.Size, scale));
            ascender = std::max(ascender, m.Ascender / scale);
            descender = std::min(descender, m.Descender / scale);
            height = std::max(height, m.LineHeight / scale);
        }
        // An empty line has no characters to measure, so it takes the metrics of the base style.
        if (end == first || height == 0.0f)
        {
            ascender = baseMetrics.Ascender / scale;
            descender = baseMetrics.Descender / scale;
            height = baseMetrics.LineHeight / scale;
        }
        // y points up, so baselines go negative. With ascender 11, descender -3, line height 16
        // and spacing 1, two lines sit at -11 and -27, the block ends at -30 and Extent.y is 30.
        // The distance uses the height of the lower line.
        baseline = li == 0 ? -ascender : baseline - height * settings.LineSpacing;
        line.Baseline = baseline;
        line.Ascender = ascender;
        line.Descender = descender;
        float x = 0.0f;
        float visibleWidth = 0.0f;
        for (int j = first; j < end; ++j)
        {
            TextCharacterInfo& c = chars[static_cast<size_t>(j)];
            c.Line = static_cast<int>(li);
            c.Origin = Vector2(x, baseline);
            x += c.Advance;
            // The width stops after the last character that isn't white space, so trailing spaces
            // affect neither the alignment nor the extent.
            if (!(c.Sprite < 0 && IsSpace(c.Character)))
                visibleWidth = x;
        }
        line.Width = visibleWidth;
        blockBottom = baseline + descender;
        layout.Lines.push_back(line);
        layout.Extent.x = std::max(layout.Extent.x, visibleWidth);
    }
    layout.Extent.y = -blockBottom;

    // Alignment and truncation.
    const float hf = HorizontalFraction(settings.Alignment);
    const float vf = VerticalFraction(settings.Alignment);
    // Position of the block's top edge. For a 30 unit block in a 100 unit rectangle with YMin 0, a
    // fraction of 0 gives 30, with the block's bottom at 0, and a fraction of 1 gives 100.
    const float top = rect.YMin() + layout.Extent.y + (rect.height - layout.Extent.y) * vf;
    for (size_t li = 0; li < layout.Lines.size(); ++li)
    {
        TextLineInfo& line = layout.Lines[li];
        line.Baseline += top;
        // Truncated characters are only hidden: they stay in the layout and still count in the
        // extent, so character counts and fit tests see the whole text.
        bool truncated =
            settings.TruncateVertically && li > 0 && line.Baseline + line.Descender < rect.YMin() - kFitSlack;
        float offsetX = rect.XMin() + (rect.width - line.Width) * hf;
        for (int j = line.FirstCharacter; j < line.FirstCharacter + line.CharacterCount; ++j)
        {
            TextCharacterInfo& c = chars[static_cast<size_t>(j)];
            c.Origin += Vector2(offsetX, top);
            if (truncated)
                c.IsVisible = false;
        }
    }
    // Read after the last glyph request, so a caller can tell from a changed value that the atlas
    // was wiped during this pass.
    layout.AtlasGeneration = font->AtlasGeneration();
    return layout;
}

TextLayout TextGenerator::Generate(std::string_view text, const TextSettings& settings, const Rect& rect)
{
    if (!settings.AutoSize)
    {
        uint64_t generation = settings.TextFont != nullptr ? settings.TextFont->AtlasGeneration() : 0;
        TextLayout layout = Layout(text, settings, settings.FontSize, rect, settings.Wrap);
        // A wiped atlas drops glyphs placed earlier in this very layout: place them again.
        if (layout.AtlasGeneration != generation)
            layout = Layout(text, settings, settings.FontSize, rect, settings.Wrap);
        return layout;
    }
    // Only whole sizes inside the range are tried: 10.5 to 20.7 searches 11 to 20. A range
    // containing no whole number collapses to the rounded-up minimum.
    int low = std::max(1, static_cast<int>(std::ceil(settings.MinSize)));
    int high = std::max(low, static_cast<int>(std::floor(settings.MaxSize)));
    auto fits = [&](const TextLayout& l)
    { return l.Extent.x <= rect.width + kFitSlack && l.Extent.y <= rect.height + kFitSlack; };
    // Largest size that fits; the minimum when none does.
    int best = low;
    // Binary search, relying on smaller sizes fitting whenever a larger one does. For 10 to 40 it
    // tries 25 first, then 33 if that fits or 17 if not.
    while (low <= high)
    {
        int mid = (low + high) / 2;
        if (fits(Layout(text, settings, static_cast<float>(mid), rect, settings.Wrap)))
        {
            best = mid;
            low = mid + 1;
        }
        else
            high = mid - 1;
    }
    // The search may have wiped the atlas: the final pass places every glyph it uses again if so.
    uint64_t generation = settings.TextFont->AtlasGeneration();
    TextLayout layout = Layout(text, settings, static_cast<float>(best), rect, settings.Wrap);
    if (layout.AtlasGeneration != generation)
        layout = Layout(text, settings, static_cast<float>(best), rect, settings.Wrap);
    return layout;
}

// Only Extent is used, and alignment and truncation don't change it, so a rectangle of zero height
// does no harm. Measures at FontSize even when auto size is on.
Vector2 TextGenerator::PreferredSize(std::string_view text, const TextSettings& settings, float wrapWidth)
{
    Rect unbounded{0.0f, 0.0f, 0.0f, 0.0f};
    TextLayout wide = Layout(text, settings, settings.FontSize, unbounded, false);
    if (wrapWidth <= 0.0f)
        return wide.Extent;
    TextLayout wrapped = Layout(text, settings, settings.FontSize, Rect{0.0f, 0.0f, wrapWidth, 0.0f}, true);
    return {wide.Extent.x, wrapped.Extent.y};
}

void TextGenerator::BuildMesh(const TextLayout& layout, const TextSettings& settings, int maxVisible, UiMesh& mesh)
{
    Font* font = settings.TextFont;
    if (font == nullptr)
        return;
    const auto& atlas = font->AtlasTexture();
    const float atlasW = static_cast<float>(atlas->Width());
    const float atlasH = static_cast<float>(atlas->Height());
    // Hidden characters and white space count towards the limit, so it is an index into the layout
    // and not a number of quads.
    const int count = maxVisible < 0 ? static_cast<int>(layout.Characters.size())
                                     : std::min(maxVisible, static_cast<int>(layout.Characters.size()));
    for (int i = 0; i < count; ++i)
    {
        const TextCharacterInfo& c = layout.Characters[static_cast<size_t>(i)];
        if (!c.IsVisible)
            continue;
        // Untagged characters take the colour from the settings and not from the layout, so
        // recolouring the label needs no new layout. A tag alpha of 0.5 under a label alpha of 0.5
        // draws at 0.25.
        Color tint = c.Tinted ? Color(c.Tint.r, c.Tint.g, c.Tint.b, c.Tint.a * settings.Tint.a) : settings.Tint;
        Vector2 min = c.Origin + c.Min;
        Vector2 max = c.Origin + c.Max;
        if (c.Sprite >= 0)
        {
            // Layout marks sprite characters visible even when the index has no sprite, so the
            // check is needed again before the lookup.
            if (c.Sprite >= static_cast<int>(settings.Sprites.size()) ||
                !settings.Sprites[static_cast<size_t>(c.Sprite)])
                continue;
            const Sprite& sprite = *settings.Sprites[static_cast<size_t>(c.Sprite)];
            Vector4 uv = sprite.OuterUV();
            mesh.BeginSection(sprite.Texture());
            // Sprites keep their own colours and take only the alpha, so they fade with the label.
            mesh.AddQuad(min, max, {uv.x, uv.y}, {uv.z, uv.w}, Color32::From(Color(1.0f, 1.0f, 1.0f, tint.a)));
            // Glyphs after the sprite sample the font atlas again, so their quads must not land in
            // the sprite's section.
            mesh.BeginMainSection();
            continue;
        }
        // Atlas positions are in pixels and are divided by the atlas size: AtlasX 64 in a 512 wide
        // atlas gives 0.125.
        Vector2 uvMin(static_cast<float>(c.Glyph.AtlasX) / atlasW, static_cast<float>(c.Glyph.AtlasY) / atlasH);
        Vector2 uvMax(static_cast<float>(c.Glyph.AtlasX + c.Glyph.Width) / atlasW,
                      static_cast<float>(c.Glyph.AtlasY + c.Glyph.Height) / atlasH);
        mesh.AddQuad(min, max, uvMin, uvMax, Color32::From(tint));
    }
}

} // namespace Engine
