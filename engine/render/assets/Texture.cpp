#include "engine/render/assets/Texture.h"

#include "engine/render/GraphicsDevice.h"
#include "engine/render/gl/GlFormats.h"

#include <epoxy/gl.h>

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

uint32_t Texture::GlTarget() const
{
    switch (_dimension)
    {
    case TextureDimension::Tex2DArray:
        return GL_TEXTURE_2D_ARRAY;
    case TextureDimension::Cube:
        return GL_TEXTURE_CUBE_MAP;
    case TextureDimension::Tex2D:
        break;
    }
    return GL_TEXTURE_2D;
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
    GLuint handle = 0;
    glGenTextures(1, &handle);
    _handle = handle;
    _generation = GraphicsDevice::Current();
    _samplingDirty = true;
    return _handle;
}

void Texture::ReleaseHandle()
{
    if (HandleIsLive())
    {
        GLuint handle = _handle;
        glDeleteTextures(1, &handle);
    }
    _handle = 0;
    _generation = 0;
}

void Texture::ApplySampling()
{
    if (!_samplingDirty || !HandleIsLive())
        return;
    GLenum target = GlTarget();
    glBindTexture(target, _handle);
    bool mips = _mipCount > 1;
    GLint minFilter = _filter == FilterMode::Point      ? (mips ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST)
                      : _filter == FilterMode::Bilinear ? (mips ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR)
                                                        : (mips ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    GLint magFilter = _filter == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    // Float formats other than half are not filterable on every GL ES device.
    if (!GlFormats::IsFilterable(_format))
    {
        minFilter = mips ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST;
        magFilter = GL_NEAREST;
    }
    GLint wrap = _wrap == TextureWrapMode::Repeat  ? GL_REPEAT
                 : _wrap == TextureWrapMode::Clamp ? GL_CLAMP_TO_EDGE
                                                   : GL_MIRRORED_REPEAT;
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, magFilter);
    glTexParameteri(target, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(target, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(target, GL_TEXTURE_MAX_LEVEL, _mipCount - 1);
    _samplingDirty = false;
}

} // namespace Engine
