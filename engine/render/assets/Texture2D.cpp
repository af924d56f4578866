/*
 * Keeps a texture's pixels in CPU memory, bottom row first, and copies them to the GPU. Pixel
 * writes change only the CPU buffer and set a dirty flag; Apply uploads at once, while
 * NativeHandle uploads when the flag is set or the handle is no longer live. Both go through
 * Upload, which clears the flag only after sending the pixels, so work done without a context
 * waits for a later call. Once Apply has dropped the CPU copy, pixel reads return defaults or
 * nothing.
 */
#include "engine/render/assets/Texture2D.h"

#include "engine/render/assets/JpegCodec.h"

#include "engine/core/Log.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/assets/PngDecoder.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Engine
{

namespace
{
// Rebiases the exponent from 127 to 15 and cuts the low 13 mantissa bits, so it truncates instead
// of rounding. 1.0f has exponent 127, which becomes 15 and gives 0x3C00.
uint16_t FloatToHalf(float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, 4);
    uint32_t sign = (bits >> 16) & 0x8000u;
    int32_t exponent = static_cast<int32_t>((bits >> 23) & 0xffu) - 127 + 15;
    uint32_t mantissa = bits & 0x7fffffu;
    // Infinity and NaN. Bit 0x200 keeps a NaN from turning into infinity when its mantissa is
    // dropped.
    if (((bits >> 23) & 0xffu) == 0xffu)
        return static_cast<uint16_t>(sign | 0x7c00u | (mantissa != 0 ? 0x200u : 0u));
    // Magnitudes below 2^-14, the smallest normal half, become zero with the sign kept.
    if (exponent <= 0)
        return static_cast<uint16_t>(sign);
    // Magnitudes from 65536 up do not fit and become infinity.
    if (exponent >= 31)
        return static_cast<uint16_t>(sign | 0x7c00u);
    return static_cast<uint16_t>(sign | (static_cast<uint32_t>(exponent) << 10) | (mantissa >> 13));
}

float HalfToFloat(uint16_t half)
{
    uint32_t sign = (half & 0x8000u) << 16;
    uint32_t exponent = (half >> 10) & 0x1fu;
    uint32_t mantissa = half & 0x3ffu;
    uint32_t bits = 0;
    // Zero and subnormal halves have no implicit leading 1, so the value is mantissa * 2^-24.
    if (exponent == 0)
    {
        float f = std::ldexp(static_cast<float>(mantissa), -24);
        return sign != 0 ? -f : f;
    }
    // Exponent 31 is infinity or NaN. Others gain 112, the bias difference 127 - 15, so 0x3C00
    // goes from 15 to 127 and reads as 1.0f.
    if (exponent == 31)
        bits = sign | 0x7f800000u | (mantissa << 13);
    else
        bits = sign | ((exponent + 112) << 23) | (mantissa << 13);
    float f = 0.0f;
    std::memcpy(&f, &bits, 4);
    return f;
}

// Clamps first, so values outside 0..1 saturate instead of wrapping; 0.5 gives 127.5, which rounds
// to 128.
uint8_t ToByte(float v)
{
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Write callback for stb; `context` is the output vector, and appending keeps the data whole if it
// arrives in several pieces.
void AppendBytes(void* context, void* data, int size)
{
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    auto* bytes = static_cast<uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}
} // namespace

Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipChain, std::string name)
    : Texture(std::move(name), std::max(1, width), std::max(1, height), format)
{
    _pixels.assign(static_cast<size_t>(_width) * static_cast<size_t>(_height) * BytesPerPixel(format), 0);
    // One level per halving of the longer side down to 1: 256x64 gives 1 + 8 = 9. The CPU buffer
    // holds the base level only.
    if (mipChain)
        _mipCount = 1 + static_cast<int>(std::floor(std::log2(static_cast<float>(std::max(_width, _height)))));
}

std::shared_ptr<Texture2D> Texture2D::FromImage(std::span<const uint8_t> bytes, std::string& error, std::string name)
{
    std::optional<DecodedImage> image = PngDecoder::Decode(bytes, error);
    if (!image)
        return nullptr;
    auto texture =
        std::make_shared<Texture2D>(image->Width, image->Height, TextureFormat::RGBA32, false, std::move(name));
    texture->_pixels = std::move(image->Pixels);
    // Without a context this uploads nothing, but the texture stays dirty and NativeHandle tries
    // again.
    texture->Apply(false);
    return texture;
}

bool Texture2D::LoadImage(std::span<const uint8_t> bytes)
{
    std::string error;
    std::optional<DecodedImage> image =
        JpegCodec::IsJpeg(bytes) ? JpegCodec::Decode(bytes, error) : PngDecoder::Decode(bytes, error);
    if (!image)
    {
        Log::Error("[Texture2D] '{}': the image cannot be loaded: {}", GetName(), error);
        return false;
    }
    _width = image->Width;
    _height = image->Height;
    _format = TextureFormat::RGBA32;
    _pixels = std::move(image->Pixels);
    // Size and format may have changed, so the old GPU texture is dropped and Apply creates
    // another.
    ReleaseHandle();
    _readable = true;
    Apply(_mipCount > 1);
    return true;
}

std::vector<uint8_t> Texture2D::EncodeToPNG() const
{
    std::vector<uint8_t> out;
    if (!_readable)
    {
        Log::Error("[Texture2D] '{}' is not readable", GetName());
        return out;
    }
    int components = 0;
    if (_format == TextureFormat::RGBA32 || _format == TextureFormat::SRGBA32)
        components = 4;
    else if (_format == TextureFormat::R8 || _format == TextureFormat::Alpha8)
        components = 1;
    else
    {
        Log::Error("[Texture2D] '{}': PNG needs an 8-bit format", GetName());
        return out;
    }
    int stride = _width * components;
    // Our rows run bottom first; PNG rows top first.
    const uint8_t* lastRow = _pixels.data() + static_cast<size_t>(_height - 1) * static_cast<size_t>(stride);
    // Starting at the last row with a negative stride flips the image without a copy: 4x3 RGBA has
    // stride 16 and is read at offsets 32, 16, 0.
    stbi_write_png_to_func(&AppendBytes, &out, _width, _height, components, lastRow, -stride);
    return out;
}

// `out` needs room for BytesPerPixel(_format) bytes. SRGBA32 is stored like RGBA32, with no sRGB
// conversion, and one-channel formats drop the other channels.
void Texture2D::EncodeColor(const Color& c, uint8_t* out) const
{
    switch (_format)
    {
    case TextureFormat::RGBA32:
    case TextureFormat::SRGBA32:
        out[0] = ToByte(c.r);
        out[1] = ToByte(c.g);
        out[2] = ToByte(c.b);
        out[3] = ToByte(c.a);
        break;
    case TextureFormat::R8:
        out[0] = ToByte(c.r);
        break;
    case TextureFormat::Alpha8:
        out[0] = ToByte(c.a);
        break;
    case TextureFormat::RGBAHalf:
    {
        uint16_t h[4] = {FloatToHalf(c.r), FloatToHalf(c.g), FloatToHalf(c.b), FloatToHalf(c.a)};
        std::memcpy(out, h, 8);
        break;
    }
    case TextureFormat::RGBAFloat:
    {
        float f[4] = {c.r, c.g, c.b, c.a};
        std::memcpy(out, f, 16);
        break;
    }
    case TextureFormat::RFloat:
        std::memcpy(out, &c.r, 4);
        break;
    case TextureFormat::R11G11B10Float:
        std::memset(out, 0, 4);
        break;
    }
}

// Channels the format does not store get fixed values: R8 and RFloat read as opaque with no green
// or blue, Alpha8 as black. Byte formats lose precision, so 0.5 written comes back as 128/255.
Color Texture2D::DecodeColor(const uint8_t* in) const
{
    switch (_format)
    {
    case TextureFormat::RGBA32:
    case TextureFormat::SRGBA32:
        return {in[0] / 255.0f, in[1] / 255.0f, in[2] / 255.0f, in[3] / 255.0f};
    case TextureFormat::R8:
        return {in[0] / 255.0f, 0.0f, 0.0f, 1.0f};
    case TextureFormat::Alpha8:
        return {0.0f, 0.0f, 0.0f, in[0] / 255.0f};
    case TextureFormat::RGBAHalf:
    {
        uint16_t h[4];
        std::memcpy(h, in, 8);
        return {HalfToFloat(h[0]), HalfToFloat(h[1]), HalfToFloat(h[2]), HalfToFloat(h[3])};
    }
    case TextureFormat::RGBAFloat:
    {
        float f[4];
        std::memcpy(f, in, 16);
        return {f[0], f[1], f[2], f[3]};
    }
    case TextureFormat::RFloat:
    {
        float f = 0.0f;
        std::memcpy(&f, in, 4);
        return {f, 0.0f, 0.0f, 1.0f};
    }
    case TextureFormat::R11G11B10Float:
        break;
    }
    return {};
}

// Coordinates outside the image land on the nearest edge pixel, so x = -1 writes column 0. On an
// unreadable texture the call does nothing.
void Texture2D::SetPixel(int x, int y, const Color& color)
{
    if (!_readable)
        return;
    x = std::clamp(x, 0, _width - 1);
    y = std::clamp(y, 0, _height - 1);
    EncodeColor(color, _pixels.data() + (static_cast<size_t>(y) * _width + x) * BytesPerPixel(_format));
    _dirty = true;
}

Color Texture2D::GetPixel(int x, int y) const
{
    if (!_readable)
        return {};
    x = std::clamp(x, 0, _width - 1);
    y = std::clamp(y, 0, _height - 1);
    return DecodeColor(_pixels.data() + (static_cast<size_t>(y) * _width + x) * BytesPerPixel(_format));
}

Color Texture2D::GetPixelBilinear(float u, float v) const
{
    // Pixel centres lie at half positions, hence the -0.5. With width 4, u = 0.5 gives x = 1.5, an
    // even mix of columns 1 and 2; u = 0 gives -0.5, where GetPixel clamps both columns to 0.
    float x = std::clamp(u, 0.0f, 1.0f) * _width - 0.5f;
    float y = std::clamp(v, 0.0f, 1.0f) * _height - 0.5f;
    int x0 = static_cast<int>(std::floor(x));
    int y0 = static_cast<int>(std::floor(y));
    float fx = x - x0;
    float fy = y - y0;
    Color bottom = Color::Lerp(GetPixel(x0, y0), GetPixel(x0 + 1, y0), fx);
    Color top = Color::Lerp(GetPixel(x0, y0 + 1), GetPixel(x0 + 1, y0 + 1), fx);
    return Color::Lerp(bottom, top, fy);
}

// Colour i goes to x = i % width, y = i / width. A wrong count is rejected before anything is
// written.
void Texture2D::SetPixels(std::span<const Color> colors)
{
    size_t count = static_cast<size_t>(_width) * _height;
    if (!_readable || colors.size() != count)
    {
        Log::Error("[Texture2D] '{}': SetPixels needs {} colours, got {}", GetName(), count, colors.size());
        return;
    }
    int bpp = BytesPerPixel(_format);
    for (size_t i = 0; i < count; ++i)
        EncodeColor(colors[i], _pixels.data() + i * bpp);
    _dirty = true;
}

std::vector<Color> Texture2D::GetPixels() const
{
    std::vector<Color> out;
    if (!_readable)
        return out;
    size_t count = static_cast<size_t>(_width) * _height;
    out.reserve(count);
    int bpp = BytesPerPixel(_format);
    for (size_t i = 0; i < count; ++i)
        out.push_back(DecodeColor(_pixels.data() + i * bpp));
    return out;
}

void Texture2D::SetPixels32(std::span<const Color32> colors)
{
    std::vector<Color> converted;
    converted.reserve(colors.size());
    for (const Color32& c : colors)
        converted.push_back(c.ToColor());
    // SetPixels checks the count and readability, so a bad call still changes nothing.
    SetPixels(converted);
}

std::vector<Color32> Texture2D::GetPixels32() const
{
    std::vector<Color32> out;
    for (const Color& c : GetPixels())
        out.push_back(Color32::From(c));
    return out;
}

// Copies the bytes as they are, so they must already be in this format and row order. The GPU sees
// them at the next Apply or NativeHandle.
bool Texture2D::LoadRawTextureData(std::span<const uint8_t> bytes)
{
    if (bytes.size() != _pixels.size())
    {
        Log::Error("[Texture2D] '{}': raw data of {} bytes does not fit {} bytes", GetName(), bytes.size(),
                   _pixels.size());
        return false;
    }
    _readable = true;
    std::memcpy(_pixels.data(), bytes.data(), bytes.size());
    _dirty = true;
    return true;
}

void Texture2D::Apply(bool updateMipmaps, bool makeNoLongerReadable)
{
    _dirty = true;
    // Remembered so that an upload put off for lack of a context still follows this choice.
    _updateMips = updateMipmaps;
    Upload();
    // The CPU pixels are freed only once a live GPU texture exists; without one they would be the
    // sole copy.
    if (makeNoLongerReadable && HandleIsLive())
    {
        _pixels.clear();
        _pixels.shrink_to_fit();
        _readable = false;
    }
}

void Texture2D::Upload()
{
    // Must be read before EnsureHandle, which makes the handle live and would hide that the
    // texture is new.
    bool fresh = !HandleIsLive();
    if (EnsureHandle() == 0)
        return;
    if (!_dirty && !fresh)
        return;
    if (_pixels.empty())
        return; // made unreadable and already on the GPU in an earlier context
    // A new GPU texture has no smaller levels yet, so they are built even when Apply did not ask
    // for them.
    RenderBackend::UploadTexture2D(_handle, _format, _width, _height, _pixels.data(),
                                   _mipCount > 1 && (_updateMips || fresh));
    _samplingDirty = true;
    ApplySampling();
    _dirty = false;
}

uint32_t Texture2D::NativeHandle()
{
    if (!HandleIsLive() || _dirty)
        Upload();
    // Sends filter or wrap changes made since the last upload, which do not mark the pixels dirty.
    ApplySampling();
    return HandleIsLive() ? _handle : 0;
}

} // namespace Engine
