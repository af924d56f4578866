#pragma once
// A 2D texture with its pixels on the CPU: set pixels, then Apply() uploads them. The pixel
// storage is allocated once at creation, so RawData() stays valid for the texture's life
// (decoders on worker threads may write into it; the owner calls Apply on the main thread).
// PNG images load through FromImage and LoadImage (PngDecoder), JPEG photos through LoadImage (JpegCodec).
// Main thread only unless noted.

#include "engine/math/Color.h"
#include "engine/render/assets/Texture.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace Engine
{

class Texture2D : public Texture
{
public:
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipChain = false,
              std::string name = "Texture2D");

    // Decodes a PNG file in memory into a new RGBA32 texture; null with `error` set when the bytes are
    // not a PNG file, or the image is empty, too large (PngDecoder's caps) or damaged. Already applied.
    static std::shared_ptr<Texture2D> FromImage(std::span<const uint8_t> bytes, std::string& error,
                                                std::string name = "Texture2D");
    // Replaces size and pixels (RGBA32) from a PNG or JPEG file; false (texture unchanged, logged) when decoding
    // fails.
    bool LoadImage(std::span<const uint8_t> bytes);
    // The pixels as a PNG file (RGBA32, SRGBA32, R8 and Alpha8 only).
    std::vector<uint8_t> EncodeToPNG() const;

    // Bottom row first, as GL expects. Out-of-range coordinates clamp.
    void SetPixel(int x, int y, const Color& color);
    Color GetPixel(int x, int y) const;
    // Bilinear sample at texture coordinates (0..1, clamped).
    Color GetPixelBilinear(float u, float v) const;
    void SetPixels(std::span<const Color> colors);
    std::vector<Color> GetPixels() const;
    void SetPixels32(std::span<const Color32> colors);
    std::vector<Color32> GetPixels32() const;
    // The raw pixel bytes (Width*Height*BytesPerPixel, rows bottom first); stable for the texture's life.
    uint8_t* RawData() { return _pixels.data(); }
    const uint8_t* RawData() const { return _pixels.data(); }
    size_t RawDataSize() const { return _pixels.size(); }
    // Copies bytes in the texture's format; false when the size does not match.
    bool LoadRawTextureData(std::span<const uint8_t> bytes);

    // Uploads the CPU pixels; `makeNoLongerReadable` frees them afterwards.
    void Apply(bool updateMipmaps = true, bool makeNoLongerReadable = false);
    bool IsReadable() const { return _readable; }

    uint32_t NativeHandle() override;

private:
    void Upload();
    void EncodeColor(const Color& color, uint8_t* out) const;
    Color DecodeColor(const uint8_t* in) const;

    std::vector<uint8_t> _pixels;
    bool _readable = true;
    bool _dirty = true;
    bool _updateMips = true;
};

} // namespace Engine
