/*
 * Manages the lifetime of a GPU texture that is created on demand and can be outlived by its
 * context. Each handle is stored with the device generation it was made in and counts only while
 * that generation is alive. Filter and wrap changes are just recorded; ApplySampling sends them
 * once a live handle exists.
 */
#include "engine/render/assets/Texture.h"

#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderBackend.h"

namespace Engine
{

int BytesPerPixel(TextureFormat format)
{
    switch (format)
    {
    case TextureFormat::R8:
    case TextureFormat::Alpha8:
        return 1;
    case TextureFormat::RGBAHalf:
        return 8;
    case TextureFormat::RGBAFloat:
        return 16;
    case TextureFormat::RFloat:
    case TextureFormat::R11G11B10Float:
    case TextureFormat::RGBA32:
    case TextureFormat::SRGBA32:
        return 4;
    }
    return 4;
}

Texture::Texture(std::string name, int width, int height, TextureFormat format)
    : Object(std::move(name)), _width(width), _height(height), _format(format)
{
}

Texture::~Texture()
{
    ReleaseHandle();
}

void Texture::SetFilterMode(FilterMode mode)
{
    _filter = mode;
    _samplingDirty = true;
}

void Texture::SetWrapMode(TextureWrapMode mode)
{
    _wrap = mode;
    _samplingDirty = true;
}

bool Texture::HandleIsLive() const
{
    return _handle != 0 && GraphicsDevice::IsAlive(_generation);
}

uint32_t Texture::EnsureHandle()
{
    if (HandleIsLive())
        return _handle;
    _handle = 0;
    if (!GraphicsDevice::HasContext())
        return 0;
    _handle = RenderBackend::CreateTexture();
    _generation = GraphicsDevice::Current();
    // A new backend texture has none of the recorded settings yet, so they must be sent again.
    _samplingDirty = true;
    return _handle;
}

void Texture::ReleaseHandle()
{
    if (HandleIsLive())
        RenderBackend::DestroyTexture(_handle);
    _handle = 0;
    _generation = 0;
}

void Texture::ApplySampling()
{
    // Without a live handle the flag stays set, so settings chosen before creation are not lost.
    if (!_samplingDirty || !HandleIsLive())
        return;
    RenderBackend::SetSampling(_handle, _dimension, _format, _filter, _wrap, _mipCount);
    _samplingDirty = false;
}

} // namespace Engine
