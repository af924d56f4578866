#pragma once
// A typeface for UI text on FreeType: regular, bold, italic and bold italic faces, glyphs rasterised
// on first use at whole pixel sizes into one shared atlas, and line metrics per size. Loaded by the
// UiSystem from a font asset and shared through shared_ptr; main thread only.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

namespace Engine
{

class FontAtlas;
class UiTexture;

struct GlyphMetrics
{
    // Place in the atlas, pixels (rows bottom first); zero size for blanks.
    int AtlasX = 0;
    int AtlasY = 0;
    int Width = 0;
    int Height = 0;
    // Offset of the bitmap's left edge and top edge from the pen on the baseline, pixels (up is +).
    float BearingX = 0.0f;
    float BearingY = 0.0f;
    float Advance = 0.0f;
    // False when the face has no glyph for the character (the placeholder box is drawn).
    bool Found = true;
};

struct FontLineMetrics
{
    // Pixels above (positive) and below (negative) the baseline, and baseline-to-baseline distance.
    float Ascender = 0.0f;
    float Descender = 0.0f;
    float LineHeight = 0.0f;
};

// Missing styles are made from the regular face by emboldening or slanting.
// Font asset (content/fonts/Name.json): {"regular": "DejaVuSans.ttf", "bold": ..., "italic": ...,
// "boldItalic": ...}: file names in the system's DejaVu folder (or "directory": another folder
// under /usr/share/fonts). "fallback" (in "fallbackDirectory") names a face for the characters the
// others lack, drawn in every style; a missing fallback is warned about and left out.
class Font
{
public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    static constexpr const char* SystemFontDirectory = "/usr/share/fonts/truetype/dejavu";

    // Null with `error` set when a named file is missing or not a font.
    static std::shared_ptr<Font> FromJson(const nlohmann::json& data, std::string& error);
    static std::shared_ptr<Font> FromFiles(const std::string& regular, const std::string& bold,
                                           const std::string& italic, const std::string& boldItalic,
                                           std::string& error);

    // The glyph at `pixelSize` (clamped to 1..512), rasterised on first use.
    GlyphMetrics GetGlyph(char32_t codepoint, int pixelSize, bool bold, bool italic);
    FontLineMetrics GetLineMetrics(int pixelSize, bool bold = false, bool italic = false);
    bool HasCharacter(char32_t codepoint) const;

    const std::shared_ptr<UiTexture>& AtlasTexture() const;
    // Changes whenever glyphs moved in the atlas (it grew or was wiped): meshes built before are stale.
    uint64_t AtlasGeneration() const;

private:
    struct Impl;
    Font();
    std::unique_ptr<Impl> _impl;
};

} // namespace Engine
