/*
 * Keeps a label's settings and caches the layout that TextGenerator makes from them. Setters that
 * change the layout mark it dirty, and nothing is laid out until something asks for the result:
 * EnsureLayout then compares the dirty flag, rectangle, canvas scale and font atlas generation
 * with those of the cached layout and regenerates on a difference. Mesh building, character
 * queries and the used font size read that one cache, while the preferred sizes are measured
 * afresh. Font and sprites come from their asset paths on first use, or are handed over directly,
 * which clears the paths.
 */
#include "engine/ui/text/Text.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTexture.h"
#include "engine/ui/text/Font.h"

#include <algorithm>

namespace Engine
{

BIRDTOWN_REGISTER_COMPONENT(Text)

std::span<const std::pair<FontStyle, const char*>> EnumNames(FontStyle)
{
    // Static storage matters: the returned span points into this array and outlives the call. The
    // same goes for the two tables below.
    static constexpr std::pair<FontStyle, const char*> names[] = {
        {FontStyle::Normal, "Normal"},
        {FontStyle::Bold, "Bold"},
        {FontStyle::Italic, "Italic"},
        {FontStyle::BoldAndItalic, "BoldAndItalic"},
    };
    return names;
}

std::span<const std::pair<HorizontalWrapMode, const char*>> EnumNames(HorizontalWrapMode)
{
    static constexpr std::pair<HorizontalWrapMode, const char*> names[] = {
        {HorizontalWrapMode::Wrap, "Wrap"},
        {HorizontalWrapMode::Overflow, "Overflow"},
    };
    return names;
}

std::span<const std::pair<VerticalWrapMode, const char*>> EnumNames(VerticalWrapMode)
{
    static constexpr std::pair<VerticalWrapMode, const char*> names[] = {
        {VerticalWrapMode::Truncate, "Truncate"},
        {VerticalWrapMode::Overflow, "Overflow"},
    };
    return names;
}

// The cached layout stays readable until the next EnsureLayout, so several setters in a row cost
// one layout pass.
void Text::MarkLayoutDirty()
{
    _layoutDirty = true;
    SetVerticesDirty();
}

void Text::SetText(std::string text)
{
    if (text == _text)
        return;
    _text = std::move(text);
    MarkLayoutDirty();
}

std::shared_ptr<Font> Text::GetFont()
{
    if (!_fontResolved)
    {
        // Set before loading, so whatever the load returns, null included, is kept and not
        // requested again on each call.
        _fontResolved = true;
        UiSystem& ui = UiSystem::Ensure(GetRuntime());
        _font = _fontAsset.Empty() ? ui.DefaultFont() : ui.LoadFont(_fontAsset.Path);
    }
    return _font;
}

void Text::SetFont(std::shared_ptr<Font> font)
{
    _font = std::move(font);
    // A null font leaves the label unresolved. With the asset path cleared as well, the next
    // GetFont falls back to the default font.
    _fontResolved = _font != nullptr;
    _fontAsset = {};
    MarkLayoutDirty();
}

void Text::SetFontSize(float size)
{
    // Clamped before the comparison, so asking for 0.5 when the size is already 1 changes nothing
    // and costs no layout.
    size = std::max(size, 1.0f);
    if (size != _fontSize)
    {
        _fontSize = size;
        MarkLayoutDirty();
    }
}

void Text::SetFontStyle(FontStyle style)
{
    if (style != _fontStyle)
    {
        _fontStyle = style;
        MarkLayoutDirty();
    }
}

void Text::SetAlignment(TextAnchor alignment)
{
    if (alignment != _alignment)
    {
        _alignment = alignment;
        MarkLayoutDirty();
    }
}

void Text::SetLineSpacing(float spacing)
{
    if (spacing != _lineSpacing)
    {
        _lineSpacing = spacing;
        MarkLayoutDirty();
    }
}

void Text::SetRichText(bool richText)
{
    if (richText != _richText)
    {
        _richText = richText;
        MarkLayoutDirty();
    }
}

void Text::SetHorizontalOverflow(HorizontalWrapMode mode)
{
    if (mode != _horizontalOverflow)
    {
        _horizontalOverflow = mode;
        MarkLayoutDirty();
    }
}

void Text::SetVerticalOverflow(VerticalWrapMode mode)
{
    if (mode != _verticalOverflow)
    {
        _verticalOverflow = mode;
        MarkLayoutDirty();
    }
}

void Text::SetResizeTextForBestFit(bool bestFit)
{
    if (bestFit != _bestFit)
    {
        _bestFit = bestFit;
        MarkLayoutDirty();
    }
}

void Text::SetResizeTextSizes(float minSize, float maxSize)
{
    // The minimum is settled first because the maximum is clamped against it: (0, 0.5) becomes (1,
    // 1) and (20, 10) becomes (20, 20).
    minSize = std::max(minSize, 1.0f);
    maxSize = std::max(maxSize, minSize);
    if (minSize != _minSize || maxSize != _maxSize)
    {
        _minSize = minSize;
        _maxSize = maxSize;
        MarkLayoutDirty();
    }
}

void Text::SetMaxVisibleCharacters(int count)
{
    if (count != _maxVisibleCharacters)
    {
        _maxVisibleCharacters = count;
        // Only the mesh changes: the layout is that of the whole text.
        SetVerticesDirty();
    }
}

void Text::SetSprites(std::vector<std::shared_ptr<Sprite>> sprites)
{
    _sprites = std::move(sprites);
    // Marks the list as final, so GetSprites does not replace it with one loaded from the asset
    // paths.
    _spritesResolved = true;
    _spriteAssets.clear();
    MarkLayoutDirty();
}

const std::vector<std::shared_ptr<Sprite>>& Text::GetSprites()
{
    if (!_spritesResolved)
    {
        _spritesResolved = true;
        _sprites.clear();
        UiSystem& ui = UiSystem::Ensure(GetRuntime());
        // An empty path still adds a null entry, so later sprites keep the index that their tags
        // refer to.
        for (const AssetPath& path : _spriteAssets)
            _sprites.push_back(path.Empty() ? nullptr : ui.LoadSprite(path.Path));
    }
    return _sprites;
}

// World-space canvases and labels without a canvas use one pixel per unit; otherwise a nested
// canvas takes the scale factor of its root.
float Text::CurrentScale() const
{
    if (Canvas* canvas = GetCanvas())
        return canvas->GetRenderMode() == CanvasRenderMode::WorldSpace ? 1.0f : canvas->RootCanvas().GetScaleFactor();
    return 1.0f;
}

// The result borrows from this label: a raw font pointer and a span over _sprites. Use it at once
// and don't keep it across SetFont or SetSprites.
TextSettings Text::MakeSettings()
{
    TextSettings s;
    s.TextFont = GetFont().get();
    s.FontSize = _fontSize;
    s.Bold = _fontStyle == FontStyle::Bold || _fontStyle == FontStyle::BoldAndItalic;
    s.Italic = _fontStyle == FontStyle::Italic || _fontStyle == FontStyle::BoldAndItalic;
    s.Tint = GetColor();
    s.Alignment = _alignment;
    s.Wrap = _horizontalOverflow == HorizontalWrapMode::Wrap;
    s.TruncateVertically = _verticalOverflow == VerticalWrapMode::Truncate;
    s.LineSpacing = _lineSpacing;
    s.RichText = _richText;
    s.AutoSize = _bestFit;
    s.MinSize = _minSize;
    s.MaxSize = _maxSize;
    // This is the scale of the last layout, or 1 before the first one. Callers that need the
    // current scale overwrite it.
    s.Scale = _layoutScale > 0.0f ? _layoutScale : 1.0f;
    s.Sprites = GetSprites();
    return s;
}

void Text::EnsureLayout()
{
    Rect rect = GetRectTransform().GetRect();
    float scale = CurrentScale();
    // A new generation means the glyph positions stored in the layout no longer match the atlas,
    // even though the label itself hasn't changed.
    bool atlasMoved = _font && _font->AtlasGeneration() != _layout.AtlasGeneration;
    if (!_layoutDirty && rect == _layoutRect && scale == _layoutScale && !atlasMoved)
        return;
    _layoutRect = rect;
    // Must be stored before MakeSettings runs, which reads it; otherwise the new layout would use
    // the previous scale.
    _layoutScale = scale;
    _layoutDirty = false;
    _layout = TextGenerator::Generate(_text, MakeSettings(), rect);
}

void Text::ForceMeshUpdate()
{
    EnsureLayout();
}

const TextLayout& Text::GetLayout()
{
    EnsureLayout();
    return _layout;
}

int Text::CharacterCount()
{
    return static_cast<int>(GetLayout().Characters.size());
}

char32_t Text::GetCharacter(int index) const
{
    if (index < 0 || index >= static_cast<int>(_layout.Characters.size()))
        return 0;
    return _layout.Characters[static_cast<size_t>(index)].Character;
}

TextCharacterInfo Text::CharacterAt(int index)
{
    const TextLayout& layout = GetLayout();
    if (index < 0 || index >= static_cast<int>(layout.Characters.size()))
    {
        Log::Error("[Text] Character {} asked of '{}', which has {} characters", index, GetGameObject().GetName(),
                   layout.Characters.size());
        return {};
    }
    // Returned by value, so the caller's copy survives the next layout.
    return layout.Characters[static_cast<size_t>(index)];
}

float Text::FontSizeUsed()
{
    return GetLayout().FontSize;
}

// Being const, this can't resolve the font as GetFont does, so it gives null until something else
// has resolved it.
std::shared_ptr<const UiTexture> Text::MainTexture() const
{
    return _font ? _font->AtlasTexture() : nullptr;
}

void Text::OnPopulateMesh(UiMesh& mesh)
{
    // Comes first so that MakeSettings picks up the scale of this layout and the glyph positions
    // match the current atlas.
    EnsureLayout();
    TextSettings settings = MakeSettings();
    TextGenerator::BuildMesh(_layout, settings, _maxVisibleCharacters, mesh);
}

// Looks only at the dirty flag and the atlas; rectangle and scale are compared in EnsureLayout.
bool Text::MeshIsStale() const
{
    return _layoutDirty || (_font && _font->AtlasGeneration() != _layout.AtlasGeneration);
}

float Text::PreferredWidth()
{
    TextSettings settings = MakeSettings();
    // Measuring doesn't go through EnsureLayout, so the stored scale may be out of date or still
    // unset.
    settings.Scale = CurrentScale();
    return TextGenerator::PreferredSize(_text, settings, 0.0f).x;
}

float Text::PreferredHeight()
{
    TextSettings settings = MakeSettings();
    settings.Scale = CurrentScale();
    // Height depends on the rectangle's current width when wrapping, so the width has to be
    // settled before this is asked. Zero means unwrapped.
    float width = _horizontalOverflow == HorizontalWrapMode::Wrap ? GetRectTransform().GetRect().width : 0.0f;
    return TextGenerator::PreferredSize(_text, settings, width).y;
}

void Text::Awake()
{
    Graphic::Awake();
    // Resolves the font early so that MainTexture has an atlas to return.
    GetFont();
}

void Text::Serialize(Archive& archive)
{
    Graphic::Serialize(archive);
    archive.Field("text", _text);
    archive.Field("font", _fontAsset);
    archive.Field("sprites", _spriteAssets);
    archive.Field("fontSize", _fontSize);
    archive.Field("fontStyle", _fontStyle);
    archive.Field("alignment", _alignment);
    archive.Field("lineSpacing", _lineSpacing);
    archive.Field("richText", _richText);
    archive.Field("horizontalOverflow", _horizontalOverflow);
    archive.Field("verticalOverflow", _verticalOverflow);
    archive.Field("resizeTextForBestFit", _bestFit);
    archive.Field("resizeTextMinSize", _minSize);
    archive.Field("resizeTextMaxSize", _maxSize);
    archive.Field("maxVisibleCharacters", _maxVisibleCharacters);
    // Reading writes the fields directly, past the setters, so their clamps are repeated here.
    // Clearing the resolved flags makes the next GetFont and GetSprites load from the paths just
    // read.
    if (archive.IsReading())
    {
        _fontSize = std::max(_fontSize, 1.0f);
        _minSize = std::max(_minSize, 1.0f);
        _maxSize = std::max(_maxSize, _minSize);
        _fontResolved = false;
        _spritesResolved = false;
        MarkLayoutDirty();
    }
}

} // namespace Engine
