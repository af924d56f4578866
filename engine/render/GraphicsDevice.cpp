/*
 * Keeps one process-wide record of the live GL context: a generation number and the capabilities
 * read when the context was reported. Creating a context replaces both and destroying it clears
 * them. The format query, the wait and the error check ask for a live context before they reach
 * the backend.
 */
#include "engine/render/GraphicsDevice.h"

#include "engine/core/Log.h"
#include "engine/render/RenderBackend.h"

#include <cstdlib>

namespace Engine
{

namespace
{
// Counts up and is never reset, so a resource made in an earlier context cannot match a later one.
uint64_t gNextGeneration = 0;
uint64_t gCurrent = 0;
GraphicsCapabilities gCapabilities;
} // namespace

// The static initialiser runs once, so later calls leave the environment alone.
void GraphicsDevice::RequestThreadedDriver()
{
    // Mesa reads its options from the environment when the display opens; a value already set is kept.
    static const bool requested = [] { return setenv("mesa_glthread", "true", 0) == 0; }();
    (void)requested;
}

uint64_t GraphicsDevice::ContextCreated()
{
    gCurrent = ++gNextGeneration;
    gCapabilities = RenderBackend::ContextCreated();
    return gCurrent;
}

void GraphicsDevice::ContextDestroyed(uint64_t generation)
{
    // If contexts 1 and 2 were created in turn, a late report that 1 is gone leaves 2 and its
    // capabilities in place.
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
        return RenderBackend::HasExtension("GL_EXT_color_buffer_float") ||
               (format == TextureFormat::RGBAHalf && RenderBackend::HasExtension("GL_EXT_color_buffer_half_float"));
    }
    return false;
}

void GraphicsDevice::Finish()
{
    if (HasContext())
        RenderBackend::Finish();
}

bool GraphicsDevice::CheckErrors(const char* where)
{
    if (!HasContext())
        return true;
    bool clean = true;
    // GL can hold several errors and returns one per call, so it is read until 0.
    for (uint32_t error = RenderBackend::NextError(); error != 0; error = RenderBackend::NextError())
    {
        Log::Error("[GraphicsDevice] GL error 0x{:04x} in {}", static_cast<unsigned>(error), where);
        clean = false;
    }
    return clean;
}

} // namespace Engine
