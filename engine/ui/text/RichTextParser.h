#pragma once
// Splits UI text (UTF-8) into displayed characters with their style, reading the rich-text tags.
// Pure functions, any thread.

#include "engine/math/Color.h"

#include <string_view>
#include <vector>

namespace Engine
{

struct RichCharacter
{
    char32_t Code = 0;
    // Inline sprite index, or -1 for a text character.
    int Sprite = -1;
    // The innermost <color> tag's colour when Tinted; else the base colour.
    Color Tint = Color::White();
    bool Tinted = false;
    float Size = 0.0f;
    bool Bold = false;
    bool Italic = false;
    // Byte offset of the character (or sprite tag) in the source text.
    int SourceIndex = 0;
};

struct RichTextStyle
{
    Color Tint = Color::White();
    float Size = 14.0f;
    bool Bold = false;
    bool Italic = false;
};

// Tags: <color=#RRGGBB> / <color=#RRGGBBAA> ... </color>, <b> ... </b>, <i> ... </i>,
// <size=N> ... </size> (UI units, or N% of the current size), <sprite=N> (inline sprite N, one
// displayed character) and <noparse> ... </noparse> (shown as written, tags included). Closing tags pop the innermost
// open one of their kind; anything that is not a well-formed tag is shown as written; invalid UTF-8 bytes show as
// U+FFFD.
class RichTextParser
{
public:
    static std::vector<RichCharacter> Parse(std::string_view text, bool richText, const RichTextStyle& base);
    // The text without its tags (what Parse would display), as UTF-8.
    static std::string StripTags(std::string_view text);
    // Decodes one UTF-8 character at `offset`, advancing it; U+FFFD for invalid bytes.
    static char32_t DecodeUtf8(std::string_view text, size_t& offset);
    static void AppendUtf8(std::string& out, char32_t code);
    // Number of characters (code points) in UTF-8 text.
    static size_t CountCodePoints(std::string_view text);
};

} // namespace Engine
