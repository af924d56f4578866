/*
 * Packs glyph bitmaps left to right on shelves stacked upwards in one texture. Place only reserves
 * room, and Write then copies the bitmap to the position it returned. The cursor, shelf and
 * generation change together, so a position stays good until a later Place reports a wipe.
 */
#include "engine/ui/text/FontAtlas.h"

#include "engine/ui/UiTexture.h"

#include <algorithm>

namespace Engine
{

namespace
{
// Empty texels between glyphs so bilinear filtering never bleeds a neighbour in.
constexpr int kPadding = 1;
} // namespace

FontAtlas::FontAtlas(int width, int height)
    : _texture(std::make_shared<UiTexture>(width, height, UiTextureFormat::Alpha8))
{
    // One opaque texel at the origin lets untextured quads (underlines, boxes) use the atlas.
    _texture->Pixels()[0] = 255;
    _cursorX = 1 + kPadding;
    _shelfHeight = 1;
}

int FontAtlas::Width() const
{
    return _texture->Width();
}

int FontAtlas::Height() const
{
    return _texture->Height();
}

void FontAtlas::Reset()
{
    std::fill(_texture->Pixels().begin(), _texture->Pixels().end(), 0);
    _texture->Pixels()[0] = 255;
    _texture->MarkChanged();
    _shelfY = 0;
    _shelfHeight = 1;
    _cursorX = 1 + kPadding;
    ++_generation;
}

FontAtlas::Placement FontAtlas::Place(int width, int height)
{
    Placement placement;
    const int w = width + kPadding;
    const int h = height + kPadding;
    // The width is fixed, so it is tested as it is; the height can still grow, so it is tested
    // against the limit.
    if (w > Width() || h > MaxHeight)
    {
        placement.Fits = false;
        return placement;
    }
    if (_cursorX + w > Width())
    {
        _shelfY += _shelfHeight + kPadding;
        _shelfHeight = 0;
        _cursorX = 0;
    }
    while (_shelfY + h > Height())
    {
        // Growing leaves Wiped false: cached pixel positions stay in use and only the generation
        // tells meshes to rebuild.
        if (Height() * 2 <= MaxHeight)
        {
            _texture->Resize(Width(), Height() * 2);
            ++_generation;
            continue;
        }
        Reset();
        placement.Wiped = true;
        _cursorX = 1 + kPadding;
        break;
    }
    // After a wipe the cursor stands right of the opaque texel. In a 1024 wide atlas a 1022 wide
    // glyph needs 2 + 1023 = 1025, so it moves up to a shelf at Y 2.
    if (_cursorX + w > Width())
    {
        _shelfY += _shelfHeight + kPadding;
        _shelfHeight = 0;
        _cursorX = 0;
    }
    placement.X = _cursorX;
    placement.Y = _shelfY;
    _cursorX += w;
    _shelfHeight = std::max(_shelfHeight, height);
    return placement;
}

void FontAtlas::Write(int x, int y, int width, int height, const uint8_t* rows, int pitch)
{
    auto pixels = _texture->Pixels();
    const int atlasWidth = Width();
    for (int row = 0; row < height; ++row)
    {
        // Our rows run bottom first: the bitmap's top row lands highest.
        int targetY = y + height - 1 - row;
        // The pitch may exceed the width, so the source steps by pitch while only width bytes are
        // copied.
        const uint8_t* source = rows + static_cast<std::ptrdiff_t>(row) * pitch;
        std::copy_n(source, width, pixels.begin() + static_cast<std::ptrdiff_t>(targetY) * atlasWidth + x);
    }
    _texture->MarkChanged();
}

} // namespace Engine
