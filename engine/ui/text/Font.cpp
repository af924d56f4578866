/*
 * Opens FreeType faces and turns characters into atlas bitmaps with their metrics. FromJson checks
 * the asset's names and folders, lets FromFiles open the style faces and settle how absent styles
 * are imitated, then adds the fallback face. GetGlyph answers from a cache keyed by character,
 * size and style; on a miss it sets up a face, renders the glyph and copies it into the atlas. The
 * faces are shared state: size and slant are set on them before each use, so nothing may rely on
 * what an earlier call left there.
 */
#include "engine/ui/text/Font.h"

#include "engine/core/Log.h"
#include "engine/ui/UiTexture.h"
#include "engine/ui/text/FontAtlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <filesystem>

namespace Engine
{

namespace
{
// The values are bit flags as well as array indices: Bold | Italic is 1 | 2 = 3, which is
// BoldItalic.
enum StyleIndex
{
    Regular = 0,
    Bold = 1,
    Italic = 2,
    BoldItalic = 3,
};

// Keeps asset data from naming files outside the system font folders.
bool SafeFontFile(const std::string& name)
{
    return !name.empty() && name.find('/') == std::string::npos && name.find("..") == std::string::npos &&
           name.find('\\') == std::string::npos;
}
} // namespace

struct Font::Impl
{
    // Owns the faces below; they are opened from it and must be closed before it.
    FT_Library Library = nullptr;
    // Null for a style without a file. Borrowing goes through Source and never copies a pointer
    // here, so the destructor closes each face once.
    FT_Face Faces[4] = {nullptr, nullptr, nullptr, nullptr};
    // Characters none of the faces has (the Chinese, Japanese and Korean scripts) come from here, in every style.
    FT_Face Fallback = nullptr;
    // A style without a face of its own is drawn from this one, with the synthetic changes below.
    int Source[4] = {Regular, Regular, Regular, Regular};
    // Thickening is applied per glyph in GetGlyph, while Slant is applied as a transform on the
    // face.
    bool Embolden[4] = {false, false, false, false};
    bool Slant[4] = {false, false, false, false};
    FontAtlas Atlas;
    // Holds atlas positions in pixels, so it must be emptied whenever the atlas is wiped.
    std::unordered_map<uint64_t, GlyphMetrics> Glyphs;

    ~Impl()
    {
        // Faces go first: FT_Done_FreeType also destroys the faces still open, and closing one
        // after that would touch freed memory.
        for (FT_Face face : Faces)
            if (face != nullptr)
                FT_Done_Face(face);
        if (Fallback != nullptr)
            FT_Done_Face(Fallback);
        if (Library != nullptr)
            FT_Done_FreeType(Library);
    }

    // Returns the face that draws the style, with size and slant set. Both are set on each call
    // because styles can share one face: without an italic file, regular and italic text alternate
    // on the same one.
    FT_Face Face(int style, int pixelSize)
    {
        FT_Face face = Faces[Source[style]];
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
        if (Slant[style])
        {
            // 16.16 fixed point, where 0x10000 is 1. The shear moves a point right by 0.2 of its
            // height, so 10 pixels above the baseline becomes 2 pixels to the right.
            FT_Matrix shear{0x10000, static_cast<FT_Fixed>(0.2 * 0x10000), 0, 0x10000};
            FT_Set_Transform(face, &shear, nullptr);
        }
        else
            FT_Set_Transform(face, nullptr, nullptr);
        return face;
    }

    // Needs a non-null Fallback. The one face serves all four styles, so the slant follows the
    // requested style and not the Slant table, which describes the font's own faces.
    FT_Face FallbackFace(int style, int pixelSize)
    {
        FT_Set_Pixel_Sizes(Fallback, 0, static_cast<FT_UInt>(pixelSize));
        if ((style & Italic) != 0)
        {
            FT_Matrix shear{0x10000, static_cast<FT_Fixed>(0.2 * 0x10000), 0, 0x10000};
            FT_Set_Transform(Fallback, &shear, nullptr);
        }
        else
            FT_Set_Transform(Fallback, nullptr, nullptr);
        return Fallback;
    }
};

Font::Font() : _impl(std::make_unique<Impl>()) {}

// Defined here because unique_ptr can only delete Impl where it is a complete type.
Font::~Font() = default;

std::shared_ptr<Font> Font::FromJson(const nlohmann::json& data, std::string& error)
{
    if (!data.is_object())
    {
        error = "a font asset must be a JSON object";
        return nullptr;
    }
    // A folder named by the asset stays under the system's font folders.
    auto readDirectory = [&](const char* key, std::string& directory)
    {
        auto it = data.find(key);
        // An absent key is no error: the caller's default folder stays in place.
        if (it == data.end())
            return true;
        if (!it->is_string())
        {
            error = std::string("\"") + key + "\" must be a string";
            return false;
        }
        // Resolving dots first makes the prefix test meaningful: "/usr/share/fonts/../../etc"
        // becomes "/usr/etc" and is refused. The slash ending the prefix also refuses a sibling
        // such as "/usr/share/fonts2".
        std::filesystem::path normal = std::filesystem::path(it->get<std::string>()).lexically_normal();
        if (normal.string().rfind("/usr/share/fonts/", 0) != 0)
        {
            error = std::string("\"") + key + "\" must be a folder under /usr/share/fonts";
            return false;
        }
        directory = normal.string();
        return true;
    };
    std::string directory = SystemFontDirectory;
    std::string fallbackDirectory = SystemFontDirectory;
    if (!readDirectory("directory", directory) || !readDirectory("fallbackDirectory", fallbackDirectory))
        return nullptr;
    std::string files[4];
    const char* keys[4] = {"regular", "bold", "italic", "boldItalic"};
    for (int i = 0; i < 4; ++i)
    {
        auto it = data.find(keys[i]);
        // The entry stays empty, which tells FromFiles to imitate the style.
        if (it == data.end())
            continue;
        if (!it->is_string() || !SafeFontFile(it->get<std::string>()))
        {
            error = std::string("\"") + keys[i] + "\" must be a plain font file name";
            return nullptr;
        }
        files[i] = directory + "/" + it->get<std::string>();
    }
    if (files[Regular].empty())
    {
        error = "a font asset needs a \"regular\" face";
        return nullptr;
    }
    std::string fallback;
    if (auto it = data.find("fallback"); it != data.end())
    {
        if (!it->is_string() || !SafeFontFile(it->get<std::string>()))
        {
            error = "\"fallback\" must be a plain font file name";
            return nullptr;
        }
        fallback = fallbackDirectory + "/" + it->get<std::string>();
    }
    std::shared_ptr<Font> font = FromFiles(files[0], files[1], files[2], files[3], error);
    if (font != nullptr && !fallback.empty())
    {
        // Without its fallback the font still draws every script its own faces have; the others show boxes.
        Impl& impl = *font->_impl;
        if (FT_New_Face(impl.Library, fallback.c_str(), 0, &impl.Fallback) != 0)
        {
            // Null is what GetGlyph and HasCharacter test before they use the fallback.
            impl.Fallback = nullptr;
            Log::Warning("[Font] Fallback face '{}' is missing or not a font; characters the font lacks show boxes",
                         fallback);
        }
    }
    return font;
}

std::shared_ptr<Font> Font::FromFiles(const std::string& regular, const std::string& bold, const std::string& italic,
                                      const std::string& boldItalic, std::string& error)
{
    // make_shared cannot reach the private constructor. From here on an early return destroys the
    // font, which closes whatever was opened so far.
    std::shared_ptr<Font> font(new Font());
    Impl& impl = *font->_impl;
    if (FT_Init_FreeType(&impl.Library) != 0)
    {
        error = "FreeType did not start";
        return nullptr;
    }
    const std::string* paths[4] = {&regular, &bold, &italic, &boldItalic};
    for (int i = 0; i < 4; ++i)
    {
        if (paths[i]->empty())
            continue;
        if (FT_New_Face(impl.Library, paths[i]->c_str(), 0, &impl.Faces[i]) != 0)
        {
            impl.Faces[i] = nullptr;
            error = "'" + *paths[i] + "' is missing or not a font file";
            return nullptr;
        }
        impl.Source[i] = i;
    }
    // Missing styles come from the nearest face there is.
    if (impl.Faces[Bold] == nullptr)
        impl.Embolden[Bold] = true;
    if (impl.Faces[Italic] == nullptr)
        impl.Slant[Italic] = true;
    // With regular and bold files, bold italic is the bold face slanted; with regular and italic,
    // the italic face thickened; with regular alone, that face gets both changes.
    if (impl.Faces[BoldItalic] == nullptr)
    {
        if (impl.Faces[Bold] != nullptr)
        {
            impl.Source[BoldItalic] = Bold;
            impl.Slant[BoldItalic] = true;
        }
        else if (impl.Faces[Italic] != nullptr)
        {
            impl.Source[BoldItalic] = Italic;
            impl.Embolden[BoldItalic] = true;
        }
        else
        {
            impl.Embolden[BoldItalic] = true;
            impl.Slant[BoldItalic] = true;
        }
    }
    return font;
}

GlyphMetrics Font::GetGlyph(char32_t codepoint, int pixelSize, bool bold, bool italic)
{
    Impl& impl = *_impl;
    pixelSize = std::clamp(pixelSize, 1, 512);
    int style = (bold ? Bold : Regular) | (italic ? Italic : Regular);
    // The style takes bits 0 and 1 and the size starts at bit 2. The clamp keeps size and style at
    // or below 512 * 4 + 3 = 2051, well under bit 16 where the character starts, so keys never
    // collide. 'A' (65) at 16 pixels in bold gives 4259840 + 64 + 1 = 4259905.
    uint64_t key = (static_cast<uint64_t>(codepoint) << 16) | (static_cast<uint64_t>(pixelSize) << 2) |
                   static_cast<uint64_t>(style);
    if (auto it = impl.Glyphs.find(key); it != impl.Glyphs.end())
        return it->second;

    GlyphMetrics metrics;
    FT_Face face = impl.Face(style, pixelSize);
    FT_UInt index = FT_Get_Char_Index(face, codepoint);
    bool embolden = impl.Embolden[style];
    // Index 0 is the face's missing-glyph box. It is kept when the fallback lacks the character
    // too, so the box gets drawn and Found is false.
    if (index == 0 && impl.Fallback != nullptr)
    {
        if (FT_UInt fallbackIndex = FT_Get_Char_Index(impl.Fallback, codepoint); fallbackIndex != 0)
        {
            face = impl.FallbackFace(style, pixelSize);
            index = fallbackIndex;
            // The table entry belongs to the style's own face. A font with a real bold file does
            // not thicken its own glyphs, but a bold character from the fallback still has to be.
            embolden = (style & Bold) != 0;
        }
    }
    metrics.Found = index != 0;
    // On failure the metrics keep zero size and advance, and they are cached like any others.
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT) == 0)
    {
        FT_GlyphSlot slot = face->glyph;
        // Must come before rendering, which turns the outline into a bitmap. At 32 pixels the
        // strength is 64 units, one whole pixel, and the advance below grows by the same 32 / 32 =
        // 1.
        if (embolden && slot->format == FT_GLYPH_FORMAT_OUTLINE)
            FT_Outline_Embolden(&slot->outline, static_cast<FT_Pos>(pixelSize) * 2); // 1/32 of the size, in 26.6
        FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL);
        const FT_Bitmap& bitmap = slot->bitmap;
        metrics.Advance = static_cast<float>(slot->advance.x) / 64.0f;
        if (embolden)
            metrics.Advance += static_cast<float>(pixelSize) / 32.0f;
        metrics.BearingX = static_cast<float>(slot->bitmap_left);
        metrics.BearingY = static_cast<float>(slot->bitmap_top);
        metrics.Width = static_cast<int>(bitmap.width);
        metrics.Height = static_cast<int>(bitmap.rows);
        // A space has no bitmap but keeps its advance, so it moves the pen without taking atlas
        // room.
        if (metrics.Width > 0 && metrics.Height > 0 && bitmap.pixel_mode == FT_PIXEL_MODE_GRAY)
        {
            FontAtlas::Placement place = impl.Atlas.Place(metrics.Width, metrics.Height);
            // The cached positions now point at erased texels. Clearing comes before the insertion
            // at the end, so the new glyph survives.
            if (place.Wiped)
                impl.Glyphs.clear();
            if (place.Fits)
            {
                metrics.AtlasX = place.X;
                metrics.AtlasY = place.Y;
                impl.Atlas.Write(place.X, place.Y, metrics.Width, metrics.Height, bitmap.buffer, bitmap.pitch);
            }
            else
                metrics.Width = metrics.Height = 0;
        }
        else
            metrics.Width = metrics.Height = 0;
    }
    return impl.Glyphs.emplace(key, metrics).first->second;
}

FontLineMetrics Font::GetLineMetrics(int pixelSize, bool bold, bool italic)
{
    pixelSize = std::clamp(pixelSize, 1, 512);
    int style = (bold ? Bold : Regular) | (italic ? Italic : Regular);
    // Only the call's side effect of setting the size makes the metrics read below match
    // pixelSize; they are in 1/64 pixel.
    FT_Face face = _impl->Face(style, pixelSize);
    FontLineMetrics metrics;
    metrics.Ascender = static_cast<float>(face->size->metrics.ascender) / 64.0f;
    metrics.Descender = static_cast<float>(face->size->metrics.descender) / 64.0f;
    metrics.LineHeight = static_cast<float>(face->size->metrics.height) / 64.0f;
    return metrics;
}

bool Font::HasCharacter(char32_t codepoint) const
{
    // Judges by the regular face and the fallback, whatever style the text will be drawn in.
    return FT_Get_Char_Index(_impl->Faces[Regular], codepoint) != 0 ||
           (_impl->Fallback != nullptr && FT_Get_Char_Index(_impl->Fallback, codepoint) != 0);
}

const std::shared_ptr<UiTexture>& Font::AtlasTexture() const
{
    return _impl->Atlas.Texture();
}

uint64_t Font::AtlasGeneration() const
{
    return _impl->Atlas.Generation();
}

} // namespace Engine
