#include "engine/render/GraphicsDevice.h"

#include "engine/core/Log.h"

#include <epoxy/gl.h>

namespace Engine
{

namespace
{
uint64_t gNextGeneration = 0;
uint64_t gCurrent = 0;
GraphicsCapabilities gCapabilities;

const char* GlString(GLenum name)
{
    const GLubyte* text = glGetString(name);
    return text != nullptr ? reinterpret_cast<const char*>(text) : "";
}
} // namespace

uint64_t GraphicsDevice::ContextCreated()
{
    gCurrent = ++gNextGeneration;
    gCapabilities = {};
    gCapabilities.Version = GlString(GL_VERSION);
    gCapabilities.Renderer = GlString(GL_RENDERER);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &gCapabilities.MaxTextureSize);
    gCapabilities.Compute = epoxy_gl_version() >= 31;
    if (gCapabilities.Compute)
        glGetIntegerv(GL_MAX_COMPUTE_WORK_GROUP_INVOCATIONS, &gCapabilities.MaxComputeWorkGroupInvocations);
    while (glGetError() != GL_NO_ERROR)
    {
    }
    return gCurrent;
}

void GraphicsDevice::ContextDestroyed(uint64_t generation)
{
    if (generation == gCurrent)
    {
        gCurrent = 0;
        gCapabilities = {};
    }
}

uint64_t GraphicsDevice::Current()
{
    return gCurrent;
}

const GraphicsCapabilities& GraphicsDevice::Capabilities()
{
    return gCapabilities;
}

bool GraphicsDevice::SupportsRenderTextureFormat(TextureFormat format)
{
    if (!HasContext())
        return false;
    switch (format)
    {
    case TextureFormat::RGBA32:
    case TextureFormat::SRGBA32:
    case TextureFormat::R8:
    case TextureFormat::Alpha8:
        return true;
    case TextureFormat::RGBAHalf:
    case TextureFormat::RGBAFloat:
    case TextureFormat::RFloat:
    case TextureFormat::R11G11B10Float:
        // Float colour targets are an extension on GL ES.
        return epoxy_has_gl_extension("GL_EXT_color_buffer_float") ||
               (format == TextureFormat::RGBAHalf && epoxy_has_gl_extension("GL_EXT_color_buffer_half_float"));
    }
    return false;
}

void GraphicsDevice::Finish()
{
    if (HasContext())
        glFinish();
}

bool GraphicsDevice::CheckErrors(const char* where)
{
    if (!HasContext())
        return true;
    bool clean = true;
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError())
    {
        Log::Error("[GraphicsDevice] GL error 0x{:04x} in {}", static_cast<unsigned>(error), where);
        clean = false;
    }
    return clean;
}

} // namespace Engine
