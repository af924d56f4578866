/*
 * Translates texture formats and shapes into the constants GL calls take, and tells which formats
 * may be filtered. It holds no state, so calls may come in any order.
 */
#include "engine/render/gl/GlFormats.h"

#include <epoxy/gl.h>

namespace Engine
{

GlFormat GlFormats::Of(TextureFormat format)
{
    switch (format)
    {
    case TextureFormat::RGBA32:
        return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE};
    case TextureFormat::SRGBA32:
        return {GL_SRGB8_ALPHA8, GL_RGBA, GL_UNSIGNED_BYTE};
    case TextureFormat::R8:
        return {GL_R8, GL_RED, GL_UNSIGNED_BYTE};
    // Alpha is stored in the red channel, exactly like R8; RenderBackend::UploadTexture2D sets a
    // swizzle that moves it back to alpha for shaders.
    case TextureFormat::Alpha8:
        return {GL_R8, GL_RED, GL_UNSIGNED_BYTE};
    case TextureFormat::RGBAHalf:
        return {GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT};
    case TextureFormat::RGBAFloat:
        return {GL_RGBA32F, GL_RGBA, GL_FLOAT};
    case TextureFormat::RFloat:
        return {GL_R32F, GL_RED, GL_FLOAT};
    case TextureFormat::R11G11B10Float:
        return {GL_R11F_G11F_B10F, GL_RGB, GL_UNSIGNED_INT_10F_11F_11F_REV};
    }
    // Reached only by a value outside the cases above.
    return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE};
}

uint32_t GlFormats::Target(TextureDimension dimension)
{
    switch (dimension)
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

bool GlFormats::IsFilterable(TextureFormat format)
{
    // Only the 32-bit float formats are excluded; RenderBackend::SetSampling falls back to nearest
    // filtering for them.
    return format != TextureFormat::RGBAFloat && format != TextureFormat::RFloat;
}

bool GlFormats::IsColorRenderable(TextureFormat format)
{
    // Float targets need EXT_color_buffer_float, which Mesa offers; half and 11/11/10 too.
    (void)format;
    return true;
}

} // namespace Engine
