/*
 * Stores pixels in one tightly packed byte array, bottom row first, and reads or writes them as
 * colors. Single-pixel access clamps its coordinates, which bilinear sampling relies on at the
 * borders. Fill and Resize bump the version themselves; SetPixel does not, so its callers finish a
 * batch with MarkChanged.
 */
#include "engine/ui/UiTexture.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace Engine
{

namespace
{
// Counting starts at 1, so no texture is given id 0.
std::atomic<uint64_t> gNextTextureId{1};
}

UiTexture::UiTexture(int width, int height, UiTextureFormat format)
    : _width(std::max(width, 1)), _height(std::max(height, 1)), _format(format), _id(gNextTextureId++)
{
    // Uses the clamped members, not the arguments: a 0 x 5 request yields 1 x 5 pixels.
    _pixels.assign(static_cast<size_t>(_width) * static_cast<size_t>(_height) * static_cast<size_t>(BytesPerPixel()),
                   0);
}

void UiTexture::SetPixel(int x, int y, const Color& color)
{
    x = std::clamp(x, 0, _width - 1);
    y = std::clamp(y, 0, _height - 1);
    // Byte offset of the pixel: in an RGBA8 texture 4 wide, (2, 1) gives (1 * 4 + 2) * 4 = 24.
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)) *
               static_cast<size_t>(BytesPerPixel());
    Color32 c = Color32::From(color);
    if (_format == UiTextureFormat::RGBA8)
    {
        _pixels[i] = c.r;
        _pixels[i + 1] = c.g;
        _pixels[i + 2] = c.b;
        _pixels[i + 3] = c.a;
    }
    else
        _pixels[i] = c.a;
}

Color UiTexture::GetPixel(int x, int y) const
{
    x = std::clamp(x, 0, _width - 1);
    y = std::clamp(y, 0, _height - 1);
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)) *
               static_cast<size_t>(BytesPerPixel());
    if (_format == UiTextureFormat::RGBA8)
        return Color32{_pixels[i], _pixels[i + 1], _pixels[i + 2], _pixels[i + 3]}.ToColor();
    return {1.0f, 1.0f, 1.0f, _pixels[i] / 255.0f};
}

Color UiTexture::GetPixelBilinear(float u, float v) const
{
    // Pixel centers lie at half coordinates, hence the 0.5. With width 4, u = 0.5 gives fx = 1.5,
    // an even blend of columns 1 and 2.
    float fx = std::clamp(u, 0.0f, 1.0f) * static_cast<float>(_width) - 0.5f;
    float fy = std::clamp(v, 0.0f, 1.0f) * static_cast<float>(_height) - 0.5f;
    // At u = 0, fx is -0.5 and floor gives -1; GetPixel clamps that to column 0. A plain cast
    // would give 0 and a negative weight.
    int x0 = static_cast<int>(std::floor(fx));
    int y0 = static_cast<int>(std::floor(fy));
    float tx = fx - static_cast<float>(x0);
    float ty = fy - static_cast<float>(y0);
    Color bottom = Color::Lerp(GetPixel(x0, y0), GetPixel(x0 + 1, y0), tx);
    Color top = Color::Lerp(GetPixel(x0, y0 + 1), GetPixel(x0 + 1, y0 + 1), tx);
    return Color::Lerp(bottom, top, ty);
}

void UiTexture::Fill(const Color& color)
{
    for (int y = 0; y < _height; ++y)
        for (int x = 0; x < _width; ++x)
            SetPixel(x, y, color);
    MarkChanged();
}

void UiTexture::Resize(int width, int height)
{
    width = std::max(width, 1);
    height = std::max(height, 1);
    size_t bpp = static_cast<size_t>(BytesPerPixel());
    // A new width moves the start of every row, so rows are copied one by one into a fresh buffer;
    // columns beyond the smaller width are dropped.
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * bpp, 0);
    int rows = std::min(height, _height);
    size_t rowBytes = static_cast<size_t>(std::min(width, _width)) * bpp;
    for (int y = 0; y < rows; ++y)
        std::copy_n(
            _pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * static_cast<size_t>(_width) * bpp),
            rowBytes,
            pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * static_cast<size_t>(width) * bpp));
    _pixels = std::move(pixels);
    _width = width;
    _height = height;
    MarkChanged();
}

} // namespace Engine
