#pragma once
// Texture formats in GL terms (internal format, pixel format, pixel type) for the renderer's
// own sources. Not part of the public API; main thread.

#include "engine/render/assets/Texture.h"

#include <cstdint>

namespace Engine
{

struct GlFormat
{
    uint32_t Internal;
    uint32_t Format;
    uint32_t Type;
};

class GlFormats
{
public:
    GlFormats() = delete;
    static GlFormat Of(TextureFormat format);
    // The texture target a texture of that shape binds to.
    static uint32_t Target(TextureDimension dimension);
    static bool IsFilterable(TextureFormat format);
    static bool IsColorRenderable(TextureFormat format);
};

} // namespace Engine
