#pragma once
// Lays UI text out in a rectangle (UI units, rect-local) and builds its mesh. Main thread only
// (fonts rasterise into their atlas on demand).

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/text/Font.h"

#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace Engine
{

class Sprite;
class UiMesh;

struct TextSettings
{
    Font* TextFont = nullptr;
    float FontSize = 14.0f;
    bool Bold = false;
    bool Italic = false;
    Color Tint = Color::White();
    TextAnchor Alignment = TextAnchor::UpperLeft;
    bool Wrap = true;
    // Lines that end below the rectangle are dropped (the first line always stays).
    bool TruncateVertically = false;
    // Multiplies the distance between baselines.
    float LineSpacing = 1.0f;
    bool RichText = true;
    bool AutoSize = false;
    float MinSize = 10.0f;
    float MaxSize = 72.0f;
    // Screen pixels per UI unit: glyphs rasterise at FontSize * Scale pixels.
    float Scale = 1.0f;
    // Sprites for <sprite=N>; a missing index reserves the space and draws nothing.
    std::span<const std::shared_ptr<Sprite>> Sprites;
};

struct TextCharacterInfo
{
    char32_t Character = 0;
    // Inline sprite index, or -1.
    int Sprite = -1;
    int SourceIndex = 0;
    int Line = 0;
    // Draws something: not white space, not truncated.
    bool IsVisible = false;
    // Pen position on the baseline and the advance, units.
    Vector2 Origin{0.0f};
    float Advance = 0.0f;
    // Quad corners, units.
    Vector2 Min{0.0f};
    Vector2 Max{0.0f};
    GlyphMetrics Glyph;
    // Colour of a <color> tag around the character (its alpha is multiplied by the label's), when Tinted.
    Color Tint = Color::White();
    bool Tinted = false;
    float Size = 0.0f;
};

struct TextLineInfo
{
    int FirstCharacter = 0;
    int CharacterCount = 0;
    // Without trailing white space, units.
    float Width = 0.0f;
    float Baseline = 0.0f;
    float Ascender = 0.0f;
    float Descender = 0.0f;
};

struct TextLayout
{
    std::vector<TextCharacterInfo> Characters;
    std::vector<TextLineInfo> Lines;
    // Widest line and total height, units.
    Vector2 Extent{0.0f};
    // The size used (differs from FontSize under auto size).
    float FontSize = 0.0f;
    uint64_t AtlasGeneration = 0;
};

// Rich-text characters take glyph advances at the canvas's pixel size; greedy word wrapping (a word
// longer than the line breaks between characters), explicit line breaks, line spacing, alignment,
// optional vertical truncation, and auto size (the largest whole size between min and max that
// fits). The mesh holds only the first maxVisible displayed characters.
class TextGenerator
{
public:
    static TextLayout Generate(std::string_view text, const TextSettings& settings, const Rect& rect);
    // Width of the widest line unwrapped, and the height when wrapped at `wrapWidth` (<= 0: unwrapped).
    static Vector2 PreferredSize(std::string_view text, const TextSettings& settings, float wrapWidth);
    // Quads of the first `maxVisible` characters (negative: all), untagged ones in settings.Tint.
    static void BuildMesh(const TextLayout& layout, const TextSettings& settings, int maxVisible, UiMesh& mesh);

private:
    static TextLayout Layout(std::string_view text, const TextSettings& settings, float fontSize, const Rect& rect,
                             bool wrap);
};

} // namespace Engine
