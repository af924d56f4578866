#pragma once
// A UI label on a FreeType font: rich text, alignment, wrapping, truncation, line spacing, auto size,
// inline sprites and a visible-character limit for typewriter reveals (the layout stays that of the
// whole text). Reports its laid-out characters and preferred size. Main thread only.

#include "engine/serialization/Archive.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/layout/ILayoutElement.h"
#include "engine/ui/text/TextGenerator.h"

#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace Engine
{

class Font;
class Sprite;

enum class FontStyle
{
    Normal,
    Bold,
    Italic,
    BoldAndItalic,
};
std::span<const std::pair<FontStyle, const char*>> EnumNames(FontStyle);

enum class HorizontalWrapMode
{
    Wrap,
    Overflow,
};
std::span<const std::pair<HorizontalWrapMode, const char*>> EnumNames(HorizontalWrapMode);

enum class VerticalWrapMode
{
    Truncate,
    Overflow,
};
std::span<const std::pair<VerticalWrapMode, const char*>> EnumNames(VerticalWrapMode);

class Text : public Graphic, public ILayoutElement
{
public:
    const std::string& GetText() const { return _text; }
    void SetText(std::string text);

    // Null uses the UiSystem's default font.
    std::shared_ptr<Font> GetFont();
    void SetFont(std::shared_ptr<Font> font);
    float GetFontSize() const { return _fontSize; }
    void SetFontSize(float size);
    FontStyle GetFontStyle() const { return _fontStyle; }
    void SetFontStyle(FontStyle style);
    TextAnchor GetAlignment() const { return _alignment; }
    void SetAlignment(TextAnchor alignment);
    float GetLineSpacing() const { return _lineSpacing; }
    void SetLineSpacing(float spacing);
    bool GetRichText() const { return _richText; }
    void SetRichText(bool richText);
    HorizontalWrapMode GetHorizontalOverflow() const { return _horizontalOverflow; }
    void SetHorizontalOverflow(HorizontalWrapMode mode);
    VerticalWrapMode GetVerticalOverflow() const { return _verticalOverflow; }
    void SetVerticalOverflow(VerticalWrapMode mode);
    // Auto size: the largest whole size in [min, max] at which the text fits its rectangle.
    bool GetResizeTextForBestFit() const { return _bestFit; }
    void SetResizeTextForBestFit(bool bestFit);
    float GetResizeTextMinSize() const { return _minSize; }
    float GetResizeTextMaxSize() const { return _maxSize; }
    void SetResizeTextSizes(float minSize, float maxSize);
    // Displayed characters drawn (markup excluded); negative draws all.
    int GetMaxVisibleCharacters() const { return _maxVisibleCharacters; }
    void SetMaxVisibleCharacters(int count);
    // Sprites for <sprite=N>.
    void SetSprites(std::vector<std::shared_ptr<Sprite>> sprites);
    const std::vector<std::shared_ptr<Sprite>>& GetSprites();

    // Lays the text out now if anything changed ("immediate layout").
    void ForceMeshUpdate();
    const TextLayout& GetLayout();
    // Displayed characters of the whole text (markup excluded; spaces and line breaks count).
    int CharacterCount();
    // The laid-out character at `index`; an empty one (with a logged error) when out of range.
    TextCharacterInfo CharacterAt(int index);
    // The same two of the last layout, without laying out again: what the typewriter tween reads after
    // ForceMeshUpdate. GetCharacter gives 0 out of range.
    int GetCharacterCount() const { return static_cast<int>(_layout.Characters.size()); }
    char32_t GetCharacter(int index) const;
    // The size auto size chose, or the font size.
    float FontSizeUsed();

    std::shared_ptr<const UiTexture> MainTexture() const override;

    float PreferredWidth() override;
    float PreferredHeight() override;

    void Awake() override;
    void Serialize(Archive& archive) override;

protected:
    void OnPopulateMesh(UiMesh& mesh) override;
    bool MeshIsStale() const override;

private:
    TextSettings MakeSettings();
    void MarkLayoutDirty();
    void EnsureLayout();
    float CurrentScale() const;

    std::string _text;
    AssetPath _fontAsset;
    std::vector<AssetPath> _spriteAssets;
    float _fontSize = 14.0f;
    FontStyle _fontStyle = FontStyle::Normal;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    float _lineSpacing = 1.0f;
    bool _richText = true;
    HorizontalWrapMode _horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode _verticalOverflow = VerticalWrapMode::Overflow;
    bool _bestFit = false;
    float _minSize = 10.0f;
    float _maxSize = 40.0f;
    int _maxVisibleCharacters = -1;

    std::shared_ptr<Font> _font;
    bool _fontResolved = false;
    std::vector<std::shared_ptr<Sprite>> _sprites;
    bool _spritesResolved = false;
    TextLayout _layout;
    bool _layoutDirty = true;
    Rect _layoutRect{0.0f, 0.0f, -1.0f, -1.0f};
    float _layoutScale = 0.0f;
};

} // namespace Engine
