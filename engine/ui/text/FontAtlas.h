#pragma once
// The single-channel texture a font rasterises its glyphs into, packed in shelves (rows of glyphs
// of similar height). Grows taller when full (up to 4096 pixels); when even that is full it is
// wiped and restarted. Either change moves glyphs' texture coordinates, so the generation number
// changes and texts rebuild their meshes. Owned by its Font; main thread only.

#include <cstdint>
#include <memory>

namespace Engine
{

class UiTexture;

class FontAtlas
{
public:
    FontAtlas(int width = 1024, int height = 256);

    // Finds room for a w x h bitmap. Wiped: the atlas had to be cleared first, so every glyph placed
    // before is gone (the caller forgets them). Fits false: the bitmap can never fit.
    struct Placement
    {
        int X = 0;
        int Y = 0;
        bool Wiped = false;
        bool Fits = true;
    };
    Placement Place(int width, int height);
    // Copies rows of a glyph bitmap (top row first, as rasterisers give them) into the texture.
    void Write(int x, int y, int width, int height, const uint8_t* rows, int pitch);

    const std::shared_ptr<UiTexture>& Texture() const { return _texture; }
    uint64_t Generation() const { return _generation; }
    int Width() const;
    int Height() const;

    static constexpr int MaxHeight = 4096;

private:
    void Reset();

    std::shared_ptr<UiTexture> _texture;
    int _shelfY = 0;      // bottom of the current shelf
    int _shelfHeight = 0; // tallest glyph in it
    int _cursorX = 0;
    uint64_t _generation = 1;
};

} // namespace Engine
