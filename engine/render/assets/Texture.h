#pragma once
// Base of GPU textures: size, format, filtering and wrapping, and the GPU texture behind it.
// Texture2D holds CPU pixels and uploads them on Apply; RenderTexture is drawn into.
// Owned through shared_ptr by materials and whoever made them; main thread only.

#include "engine/core/Object.h"

#include <cstdint>

namespace Engine
{

enum class TextureFormat
{
    RGBA32,   // 8 bits per channel, linear
    SRGBA32,  // 8 bits per channel, sRGB-encoded (reads linear in shaders)
    R8,       // one 8-bit channel
    Alpha8,   // one 8-bit channel read as alpha
    RGBAHalf, // 16-bit floats per channel
    RGBAFloat,
    RFloat,
    R11G11B10Float,
};

enum class FilterMode
{
    Point,
    Bilinear,
    Trilinear,
};

enum class TextureWrapMode
{
    Repeat,
    Clamp,
    Mirror,
};

enum class TextureDimension
{
    Tex2D,
    Tex2DArray,
    Cube,
};

// Bytes per pixel of a format as stored on the CPU.
int BytesPerPixel(TextureFormat format);

class Texture : public Object
{
public:
    ~Texture() override;

    int Width() const { return _width; }
    int Height() const { return _height; }
    TextureFormat Format() const { return _format; }
    TextureDimension Dimension() const { return _dimension; }
    int MipCount() const { return _mipCount; }
    FilterMode GetFilterMode() const { return _filter; }
    void SetFilterMode(FilterMode mode);
    TextureWrapMode GetWrapMode() const { return _wrap; }
    void SetWrapMode(TextureWrapMode mode);

    // The backend's texture, made (and filled) on demand; 0 without a context.
    virtual uint32_t NativeHandle() = 0;

protected:
    Texture(std::string name, int width, int height, TextureFormat format);
    // Creates the GPU object when missing and the context allows; returns it.
    uint32_t EnsureHandle();
    void ReleaseHandle();
    void ApplySampling();
    bool HandleIsLive() const;

    int _width = 0;
    int _height = 0;
    int _depth = 1; // array slices
    TextureFormat _format = TextureFormat::RGBA32;
    TextureDimension _dimension = TextureDimension::Tex2D;
    int _mipCount = 1;
    FilterMode _filter = FilterMode::Bilinear;
    TextureWrapMode _wrap = TextureWrapMode::Repeat;
    uint32_t _handle = 0;
    uint64_t _generation = 0;
    bool _samplingDirty = true;
};

} // namespace Engine
