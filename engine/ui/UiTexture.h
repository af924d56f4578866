#pragma once
// A texture as the UI sees it: CPU pixels (RGBA8 or a single alpha channel), a process-unique id
// and a version that moves on every pixel change, so the renderer knows when to upload again.
// Sprites and font atlases share them through shared_ptr. Main thread only.

#include "engine/math/Color.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Engine
{

enum class UiTextureFormat
{
    RGBA8,
    Alpha8,
};

class UiTexture
{
public:
    UiTexture(int width, int height, UiTextureFormat format = UiTextureFormat::RGBA8);

    int Width() const { return _width; }
    int Height() const { return _height; }
    UiTextureFormat Format() const { return _format; }
    uint64_t Id() const { return _id; }
    uint64_t Version() const { return _version; }
    int BytesPerPixel() const { return _format == UiTextureFormat::RGBA8 ? 4 : 1; }

    // Rows bottom first. Writers call MarkChanged() when done.
    std::span<uint8_t> Pixels() { return _pixels; }
    std::span<const uint8_t> Pixels() const { return _pixels; }
    void MarkChanged() { ++_version; }

    // Out-of-range coordinates clamp. Alpha8 reads as white with that alpha.
    void SetPixel(int x, int y, const Color& color);
    Color GetPixel(int x, int y) const;
    // Bilinear sample at texture coordinates (clamped to 0..1).
    Color GetPixelBilinear(float u, float v) const;
    void Fill(const Color& color);

    // Changes the size keeping the rows already there (bottom rows first); new pixels are clear.
    void Resize(int width, int height);

private:
    int _width;
    int _height;
    UiTextureFormat _format;
    uint64_t _id;
    uint64_t _version = 1;
    std::vector<uint8_t> _pixels;
};

} // namespace Engine
